/*
 * Checks how the array wrappers treat indices, ownership and bad references. Most tests start from
 * a mutable array of five strings and compare raw handles, which shows the identity and order of
 * the elements directly. Reads, insertions and settings are clamped to the array, removals and
 * exchanges outside it do nothing, and values that name no object raise an exception carrying the
 * method's name. Retain counts show when the array takes and gives up its elements.
 */
#include "osbind/CFArray.h"
#include "osbind/CFMutableArray.h"
#include "osbind/CFNilObjectException.h"
#include "osbind/CFString.h"
#include "osbind/NilObjectException.h"

#include "platform/cf/ObjectTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Five strings "0".."4" in a mutable array.
class FiveElements : public ::testing::Test {
protected:
    // Growing the vector may move the wrappers, so the address given to Append is good only for
    // that call. The array goes by the handle, which stays the same.
    FiveElements()
    {
        for (int i = 0; i < 5; ++i) {
            strings.emplace_back(QString::number(i));
            array.Append(&strings.back());
        }
    }
    [[nodiscard]] std::int32_t ref(int i) const
    {
        return strings[static_cast<std::size_t>(i)].Handle();
    }

    std::vector<CFString> strings;
    CFMutableArray array;
};

TEST_F(FiveElements, RawValuesKeepToTheArray)
{
    // The start is raised to 0 before the count applies, so two elements come back; counting two
    // on from -5 would give none.
    EXPECT_EQ(array.RawValues(-5, 2), QList<std::int32_t>({ ref(0), ref(1) }));
    // Only two elements remain from index 3, so a count of 10 is cut to 2.
    EXPECT_EQ(array.RawValues(3, 10), QList<std::int32_t>({ ref(3), ref(4) }));
    EXPECT_TRUE(array.RawValues(5, 1).isEmpty());
    EXPECT_TRUE(array.RawValues(0, 0).isEmpty());
    EXPECT_EQ(array.RawValue(5), 0);
    EXPECT_EQ(array.RawValue(-1), 0);
}

TEST_F(FiveElements, InsertionAndSettingAreClamped)
{
    const CFString front(QStringLiteral("front"));
    const CFString end(QStringLiteral("end"));
    array.Insert(-3, &front);
    // The first insertion made six elements, so 99 is clamped to index 6, the end.
    array.Insert(99, &end);
    EXPECT_EQ(array.RawValue(0), front.Handle());
    EXPECT_EQ(array.RawValue(6), end.Handle());

    CFMutableArray three;
    for (int i = 0; i < 3; ++i) {
        three.Append(&strings[static_cast<std::size_t>(i)]);
    }
    // Setting past the end replaces the last element, here index 2, and does not append.
    three.SetValue(99, &end);
    EXPECT_EQ(three.RawValues(0, 3), QList<std::int32_t>({ ref(0), ref(1), end.Handle() }));

    CFMutableArray empty;
    // An empty array has no last element to fall back on, so nothing is stored.
    empty.SetRawValue(0, front.Handle());
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(FiveElements, OutOfRangeIndicesTouchNothing)
{
    array.Remove(-1);
    // The count is one past the last valid index.
    array.Remove(array.Count());
    array.Exchange(0, 5);
    array.Exchange(-1, 2);
    EXPECT_EQ(
        array.RawValues(0, 5), QList<std::int32_t>({ ref(0), ref(1), ref(2), ref(3), ref(4) }));
    // The exchange gives 4 1 2 3 0 and the removal takes out the 1, leaving four elements.
    array.Exchange(0, 4);
    array.Remove(1);
    EXPECT_EQ(array.RawValues(0, 5), QList<std::int32_t>({ ref(4), ref(2), ref(3), ref(0) }));
}

TEST_F(FiveElements, TheArrayHoldsItsElements)
{
    // One reference belongs to the wrapper and one to the array.
    EXPECT_EQ(strings[0].GetRetainCount(), 2);
    array.RemoveAll();
    EXPECT_EQ(strings[0].GetRetainCount(), 1);
}

TEST_F(FiveElements, MissingValuesAreRefusedAndNothingChanges)
{
    // Gives the method name carried by the exception. When nothing is thrown the result is an
    // empty string, which equals no expected name, so the comparison fails.
    const auto refusal = [this](auto call) -> QString {
        try {
            call();
        } catch (const CFNilObjectException& e) {
            EXPECT_EQ(e.ClassName, QStringLiteral("CFMutableArray"));
            return e.MethodName;
        }
        return {};
    };
    CFString released(QStringLiteral("gone"));
    // The number has to be copied before Destructor empties the wrapper; afterwards it names an
    // object that is gone.
    const std::int32_t stale = released.Handle();
    released.Destructor();
    QByteArray block(4, '\0');
    std::memcpy(block.data(), &stale, 4);

    EXPECT_EQ(refusal([&] { array.Append(nullptr); }), QStringLiteral("Append"));
    EXPECT_EQ(refusal([&] { array.Append(&released); }), QStringLiteral("Append"));
    EXPECT_EQ(refusal([&] { array.RawAppend(0); }), QStringLiteral("RawAppend:Integer"));
    EXPECT_EQ(refusal([&] { array.RawAppend(stale); }), QStringLiteral("RawAppend:Integer"));
    EXPECT_EQ(refusal([&] { array.RawAppend(1234); }), QStringLiteral("RawAppend:Integer"));
    EXPECT_EQ(refusal([&] { array.RawAppend(block); }), QStringLiteral("RawAppend:MemoryBlock"));
    EXPECT_EQ(refusal([&] { array.Insert(0, nullptr); }), QStringLiteral("Insert"));
    EXPECT_EQ(refusal([&] { array.RawInsert(0, block); }), QStringLiteral("RawInsert:MemoryBlock"));
    EXPECT_EQ(refusal([&] { array.RawInsert(0, 7); }), QStringLiteral("RawInsert:Integer"));
    EXPECT_EQ(refusal([&] { array.SetValue(0, nullptr); }), QStringLiteral("Value"));
    EXPECT_EQ(
        refusal([&] { array.SetRawValue(0, block); }), QStringLiteral("RawValue:MemoryBlock"));
    EXPECT_EQ(refusal([&] { array.SetRawValue(0, 7); }), QStringLiteral("RawValue:Integer"));
    EXPECT_EQ(array.Count(), 5);

    // A raw value that names a live object is taken.
    array.RawAppend(ref(2));
    EXPECT_EQ(array.RawValue(5), ref(2));

    // The array's own check comes first and names the same operation.
    CFMutableArray releasedArray;
    releasedArray.Destructor();
    EXPECT_EQ(refusal([&] { releasedArray.RawInsert(0, block); }),
        QStringLiteral("RawInsert:MemoryBlock"));
}

TEST(CFArray, MadeFromWrappersOrABlock)
{
    const CFString a(QStringLiteral("a"));
    const CFString b(QStringLiteral("b"));
    {
        const CFArray list({ &a, &b });
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(a.GetRetainCount(), 2);

        QByteArray block(8, '\0');
        // A zero inside a block is kept as an element, although RawAppend refuses a zero
        // reference.
        const std::int32_t refs[2] = { a.Handle(), 0 };
        std::memcpy(block.data(), refs, 8);
        const CFArray fromBlock(block, 2);
        EXPECT_EQ(fromBlock.RawValues(0, 2), QList<std::int32_t>({ a.Handle(), 0 }));
        // Eight bytes hold two references of four bytes each; three would need twelve.
        EXPECT_THROW(CFArray(block, 3), CFNilObjectException);
        EXPECT_THROW(CFArray(block, -1), CFNilObjectException);
        const std::int32_t forged[2] = { 99, 0 };
        std::memcpy(block.data(), forged, 8);
        EXPECT_THROW(CFArray(block, 2), CFNilObjectException);
        EXPECT_THROW(CFArray({ &a, nullptr }), NilObjectException);
        EXPECT_EQ(CFArray(QList<const CFObject*> {}).Count(), 0);

        const auto copy = list.GetMutableCopy();
        ASSERT_NE(copy, nullptr);
        copy->Append(&b);
        EXPECT_EQ(copy->Count(), 3);
        EXPECT_EQ(list.Count(), 2);
    }
    // The arrays of the inner scope are gone, and the constructions that threw have left no
    // reference behind.
    EXPECT_EQ(a.GetRetainCount(), 1);
    EXPECT_EQ(b.GetRetainCount(), 1);
}

} // namespace
