/*
 * Covers text going into and out of the string wrappers, and the encodings used on the way.
 * Immutable strings are checked for length, conversion, substrings and comparison, mutable ones
 * for edits in place and for copies that later edits leave alone. Positions outside the text are
 * fitted to it instead of raising, while an emptied wrapper does raise.
 */
#include "osbind/CFString.h"
#include "osbind/CFMutableString.h"
#include "osbind/CFNilObjectException.h"

#include "platform/cf/String.h"

#include <gtest/gtest.h>

namespace {

TEST(CFString, TextCrossesAsUtf16)
{
    const QString face = QString::fromUcs4(U"\U0001F600");
    const CFString emoji(face);
    // Length counts UTF-16 units, and a character above U+FFFF takes two.
    EXPECT_EQ(emoji.Length(), 2);
    EXPECT_EQ(emoji.Value(), face);

    const CFString etude(QStringLiteral("étude"));
    // Five units of two bytes each make 10, so no byte order mark is added. In UTF-8 the accented
    // letter takes two bytes, giving 6, and ASCII puts a question mark in its place.
    EXPECT_EQ(etude.Value(std::nullopt).size(), 10);
    EXPECT_EQ(etude.Value(std::nullopt), encodeText(QStringLiteral("étude"), TextEncoding::UTF16));
    EXPECT_EQ(etude.UTF8String().size(), 6);
    EXPECT_EQ(etude.ASCIIString(), QByteArray("?tude"));

    const CFString empty(QString {});
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_TRUE(empty.Value().isEmpty());
}

TEST(CFString, CharactersCountFromOneAndSubstringsFromZero)
{
    const CFString abc(QStringLiteral("abcdef"));
    // The same pair (2, 3) gives "bcd" here but "cde" from the constructor, whose start is an
    // offset from zero.
    EXPECT_EQ(abc.Characters(2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(CFString(abc, 2, 3).Value(), QStringLiteral("cde"));
    // Outside the text: what lies outside is left out.
    EXPECT_EQ(abc.Characters(0, 2), QStringLiteral("ab"));
    // Only two characters remain from the fifth on; from the ninth there are none and the result
    // is empty.
    EXPECT_EQ(abc.Characters(5, 10), QStringLiteral("ef"));
    EXPECT_EQ(abc.Characters(9, 1), QString());
    EXPECT_EQ(CFString(abc, 4, 10).Value(), QStringLiteral("ef"));
    // A start before the text moves to its beginning and keeps the length, so two characters come
    // back.
    EXPECT_EQ(CFString(abc, -3, 2).Value(), QStringLiteral("ab"));
    // A character above U+FFFF is one character.
    const CFString mixed(
        QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b"));
    // Counted in UTF-16 units "b" would be the fourth; counted in characters it is the third.
    EXPECT_EQ(mixed.Characters(3, 1), QStringLiteral("b"));
}

TEST(CFString, Comparisons)
{
    const CFString upper(QStringLiteral("ABC"));
    const CFString lower(QStringLiteral("abc"));
    EXPECT_NE(upper.Compare(lower, 0), 0);
    EXPECT_EQ(upper.Compare(lower, cf::kCompareCaseInsensitive), 0);
    // A null argument gives -1 and does not raise.
    EXPECT_EQ(upper.Operator_Compare(nullptr), -1);
    EXPECT_TRUE(upper == QStringLiteral("ABC"));
    EXPECT_TRUE(upper < lower);
    EXPECT_EQ(upper + QStringLiteral("!"), QStringLiteral("ABC!"));
    EXPECT_EQ(QStringLiteral("!") + upper, QStringLiteral("!ABC"));
}

TEST(CFMutableString, EditsInPlace)
{
    CFMutableString text(QString {});
    text.Append(CFString(QStringLiteral("def")));
    // A negative position inserts at the front.
    text.Insert(-4, CFString(QStringLiteral("abc")));
    EXPECT_EQ(text.Value(), QStringLiteral("abcdef"));
    text.Truncate(text.Length());
    EXPECT_EQ(text.Value(), QStringLiteral("abcdef"));
    // Deleting 99 from offset 4 stops at the end of the text and leaves "abcd".
    text.Delete(4, 99);
    text.ToUppercase();
    EXPECT_EQ(text.Value(), QStringLiteral("ABCD"));
    // Padding to 6 adds two characters. The pad index 5 lies beyond the one-character pad string,
    // yet the fill is still that character.
    text.Pad(6, CFString(QStringLiteral("-")), 5);
    EXPECT_EQ(text.Value(), QStringLiteral("ABCD--"));
    text.Truncate(0);
    EXPECT_TRUE(text.Value().isEmpty());
}

TEST(CFMutableString, CopiesAreIndependentAndChecksNameTheirOperation)
{
    CFMutableString text(QStringLiteral("abc"));
    const CFString copy = text.Copy();
    text.Append(CFString(QStringLiteral("d")));
    EXPECT_EQ(copy.Value(), QStringLiteral("abc"));
    const auto mutableCopy = copy.GetMutableCopy();
    ASSERT_NE(mutableCopy, nullptr);
    mutableCopy->ToUppercase();
    EXPECT_EQ(copy.Value(), QStringLiteral("abc"));

    text.Destructor();
    try {
        text.ToUppercase();
        FAIL() << "no exception";
    } catch (const CFNilObjectException& e) {
        EXPECT_EQ(e.MethodName, QStringLiteral("ToUppercase"));
        EXPECT_EQ(e.ClassName, QStringLiteral("CFMutableString"));
    }
    try {
        text.Truncate(1);
        FAIL() << "no exception";
    } catch (const CFNilObjectException& e) {
        // Truncate fails under the names of the length query, not under its own.
        EXPECT_EQ(e.MethodName, QStringLiteral("Length"));
        EXPECT_EQ(e.ClassName, QStringLiteral("CFString"));
    }
}

TEST(TextEncoding, MacRomanRoundTrips)
{
    const QString text = QStringLiteral("Caf\u00e9 \u2122\u2020");
    const QByteArray bytes = encodeText(text, TextEncoding::MacRoman);
    // Seven characters become seven bytes, one for each.
    EXPECT_EQ(bytes, QByteArray("Caf\x8e \xaa\xa0"));
    EXPECT_EQ(decodeText(bytes, TextEncoding::MacRoman), text);
    EXPECT_EQ(encodeText(QStringLiteral("\u4e2d"), TextEncoding::MacRoman), QByteArray("?"));
    // The explicit size keeps the zero bytes, at which a plain C string would end.
    EXPECT_EQ(decodeText(QByteArray("t\0c\0", 4), TextEncoding::MacRoman).size(), 4);
}

} // namespace
