/*
 * Checks the string and array objects behind cf handles: their contents, who may change them, and
 * how ranges are treated. The tests build immutable objects, take mutable copies and edit those,
 * then read the result back as Qt values. Edits of immutable objects and ranges that do not fit
 * must leave the contents alone. Handles from create calls are owned by the test and released at
 * its end.
 */
#include "platform/cf/Array.h"
#include "platform/cf/String.h"

#include <gtest/gtest.h>

#include <array>

namespace {

QString textOf(cf::Ref string)
{
    return cf::stringText(string).value_or(QStringLiteral("<none>"));
}

TEST(CfString, KeepsUtf16UnitsAndChangesOnlyMutableStrings)
{
    // This character lies outside the 16-bit range and takes a surrogate pair, so the length in
    // UTF-16 units is 2 for one visible character.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const cf::Ref s = cf::stringCreateWithCharacters(face);
    EXPECT_EQ(cf::stringLength(s), 2);
    EXPECT_EQ(textOf(s), face);

    const cf::Ref tail = cf::stringCreateWithCharacters(u"!");
    const std::int64_t misuses = cf::misuseCount();
    // The string was not created mutable: the append is counted as a misuse and the text stays.
    cf::stringAppend(s, tail);
    EXPECT_EQ(cf::misuseCount(), misuses + 1);
    EXPECT_EQ(textOf(s), face);

    const cf::Ref m = cf::stringCreateMutableCopy(s);
    cf::stringAppend(m, tail);
    EXPECT_EQ(textOf(m), face + QStringLiteral("!"));
    const cf::Ref sameText = cf::stringCreateWithCharacters(u"!");
    // Two separate objects with the same text: equality goes by contents, not by handle.
    EXPECT_TRUE(cf::equal(tail, sameText));
    for (const cf::Ref r : { s, tail, m, sameText }) {
        cf::release(r);
    }
}

TEST(CfString, RangesOutsideTheStringTouchNothing)
{
    const cf::Ref s = cf::stringCreateWithCharacters(u"abcdef");
    // A range is a start and a length: { 2, 3 } takes the units 2 to 4, "cde". Below, { 4, 3 }
    // would end at 7 in a string of 6 and is refused, not shortened.
    const cf::Ref cde = cf::stringCreateWithSubstring(s, { 2, 3 });
    EXPECT_EQ(textOf(cde), QStringLiteral("cde"));
    EXPECT_EQ(cf::stringCreateWithSubstring(s, { 4, 3 }), 0);
    EXPECT_EQ(cf::stringCreateWithSubstring(s, { -1, 2 }), 0);

    const cf::Ref m = cf::stringCreateMutableCopy(s);
    // Both edits miss by one: the deletion would end at 7, and 7 is past the last insert position,
    // 6.
    cf::stringDelete(m, { 5, 2 });
    cf::stringInsert(m, 7, cde);
    EXPECT_EQ(textOf(m), QStringLiteral("abcdef"));
    // Inserting at the length itself is allowed and appends: "abcdefcde", which loses its first
    // unit in the next step.
    cf::stringInsert(m, 6, cde);
    cf::stringDelete(m, { 0, 1 });
    EXPECT_EQ(textOf(m), QStringLiteral("bcdefcde"));
    for (const cf::Ref r : { s, cde, m }) {
        cf::release(r);
    }
}

TEST(CfString, EditsOfMutableStrings)
{
    const cf::Ref m = cf::stringCreateMutable();
    // Replaces the whole text of the same object, so the edits below work on one handle
    // throughout.
    const auto set = [m](const QString& text) {
        cf::stringDelete(m, { 0, cf::stringLength(m) });
        const cf::Ref t = cf::stringCreateWithCharacters(text);
        cf::stringAppend(m, t);
        cf::release(t);
    };
    set(QStringLiteral("hello wORLD 2nd"));
    // The rest of a word is lowered as well, and a word that starts with a digit keeps its small
    // letters.
    cf::stringCapitalize(m);
    EXPECT_EQ(textOf(m), QStringLiteral("Hello World 2nd"));

    set(QStringLiteral("xyxyabcxy"));
    const cf::Ref xy = cf::stringCreateWithCharacters(u"xy");
    // The trim string is matched as a whole and repeatedly: two "xy" go at the front and one at
    // the end.
    cf::stringTrim(m, xy);
    EXPECT_EQ(textOf(m), QStringLiteral("abc"));

    const cf::Ref dots = cf::stringCreateWithCharacters(u".:");
    // Pads to 7 units, starting at index 1 of the pad string: ":", ".", ":", "." follow "abc". A
    // target length below the current one cuts the string instead, as the next call shows.
    cf::stringPad(m, dots, 7, 1);
    EXPECT_EQ(textOf(m), QStringLiteral("abc:.:."));
    cf::stringPad(m, dots, 2, 0);
    EXPECT_EQ(textOf(m), QStringLiteral("ab"));

    set(QStringLiteral(" \t a b \n"));
    cf::stringTrimWhitespace(m);
    EXPECT_EQ(textOf(m), QStringLiteral("a b"));
    for (const cf::Ref r : { m, xy, dots }) {
        cf::release(r);
    }
}

TEST(CfString, ComparesWithAndWithoutCase)
{
    const cf::Ref upper = cf::stringCreateWithCharacters(u"ABC");
    const cf::Ref lower = cf::stringCreateWithCharacters(u"abc");
    // Without the flag the code units decide: "A" is 0x41 and "a" is 0x61, so upper case sorts
    // first.
    EXPECT_EQ(cf::stringCompare(upper, lower, 0), -1);
    EXPECT_EQ(cf::stringCompare(lower, upper, 0), 1);
    EXPECT_EQ(cf::stringCompare(upper, lower, cf::kCompareCaseInsensitive), 0);
    cf::release(upper);
    cf::release(lower);
}

TEST(CfArray, RetainsItsObjectsWhileTheyAreIn)
{
    const cf::Ref a = cf::stringCreateWithCharacters(u"a");
    const cf::Ref b = cf::stringCreateWithCharacters(u"b");
    // The null in the middle keeps its place: the count is 3 and index 1 reads 0.
    const std::array<cf::Ref, 3> values { a, 0, b };
    const cf::Ref array = cf::arrayCreate(values, &cf::typeArrayCallBacks());
    EXPECT_EQ(cf::retainCount(a), 2);
    EXPECT_EQ(cf::arrayCount(array), 3);
    EXPECT_EQ(cf::arrayValueAt(array, 1), 0);

    const cf::Ref copy = cf::arrayCreateMutableCopy(array);
    EXPECT_EQ(cf::retainCount(a), 3);
    EXPECT_TRUE(cf::equal(array, copy));
    // The copy goes from { a, 0, b } to { 0, b } and then to { 0, a }. The replaced b loses the
    // copy's reference, from 3 to 2; the original array is untouched.
    cf::arrayRemoveValueAt(copy, 0);
    cf::arraySetValueAt(copy, 1, a);
    EXPECT_EQ(cf::retainCount(b), 2);
    EXPECT_EQ(cf::arrayValues(copy, { 0, 2 }), QList<cf::Ref>({ 0, a }));
    EXPECT_FALSE(cf::equal(array, copy));

    cf::release(array);
    cf::release(copy);
    EXPECT_EQ(cf::retainCount(a), 1);
    EXPECT_EQ(cf::retainCount(b), 1);
    cf::release(a);
    cf::release(b);
}

TEST(CfArray, OutOfRangeAndImmutableChangesTouchNothing)
{
    const std::array<cf::Ref, 2> numbers { 5, 6 };
    // With no callbacks the elements are plain numbers that are neither retained nor released, so
    // 5 and 6 need not be handles.
    const cf::Ref fixed = cf::arrayCreate(numbers, nullptr);
    const std::int64_t misuses = cf::misuseCount();
    cf::arrayAppendValue(fixed, 7);
    EXPECT_EQ(cf::arrayValueAt(fixed, 2), 0);
    EXPECT_TRUE(cf::arrayValues(fixed, { 1, 2 }).isEmpty());
    // One each for the append to an immutable array, the read at index 2 and the range that ends
    // at 3.
    EXPECT_EQ(cf::misuseCount(), misuses + 3);

    const cf::Ref m = cf::arrayCreateMutableCopy(fixed);
    // None of these four fits an array of two; a partly done exchange would show in the check that
    // follows.
    cf::arrayInsertValueAt(m, 3, 9);
    cf::arraySetValueAt(m, -1, 9);
    cf::arrayRemoveValueAt(m, 2);
    cf::arrayExchangeValues(m, 0, 2);
    EXPECT_EQ(cf::arrayValues(m, { 0, 2 }), QList<cf::Ref>({ 5, 6 }));
    // Index 2 equals the count, so this insert appends: { 5, 6, 9 }, and the exchange makes it {
    // 9, 6, 5 }.
    cf::arrayInsertValueAt(m, 2, 9);
    cf::arrayExchangeValues(m, 0, 2);
    EXPECT_EQ(cf::arrayValues(m, { 0, 3 }), QList<cf::Ref>({ 9, 6, 5 }));
    cf::release(fixed);
    cf::release(m);
}

} // namespace
