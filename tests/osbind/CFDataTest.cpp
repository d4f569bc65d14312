/*
 * Checks reading and editing of byte data, mainly at the edges of the range. Tables of cases run
 * against the same ten digits, so each expected result can be read off by position. Ranges that
 * start inside the data are shortened to what is there, while negative or outside starts give
 * nothing on a read and change nothing on an edit. The last test empties the wrappers and checks
 * which method name the error carries.
 */
#include "LiveObjects.h"

#include "osbind/CFData.h"
#include "osbind/CFMutableData.h"

#include "platform/cf/Data.h"

#include <memory>

namespace {

using CFDataTest = LiveObjects;

QByteArray tenBytes()
{
    return QByteArray("0123456789");
}

TEST_F(CFDataTest, ReadsStayInsideTheData)
{
    const CFData data(tenBytes());
    struct Case {
        std::int32_t start;
        std::int32_t length;
        QByteArray expected;
    };
    // A length of 0 means everything from the start position on, so 5, 0 gives 56789. A length of
    // 10 from position 5 is cut to the five bytes left. A start at or past 10 gives nothing.
    const Case cases[] = {
        { 0, 0, tenBytes() },
        { 0, 4, "0123" },
        { 0, 20, tenBytes() },
        { 5, 10, "56789" },
        { 5, 0, "56789" },
        { 10, 1, "" },
        { 12, 1, "" },
        { -1, 3, "" },
        { 2, -1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.length);
        EXPECT_EQ(data.Value(c.start, c.length), c.expected);
    }
    EXPECT_EQ(data.Value(), tenBytes());
    EXPECT_EQ(data.Length(), 10);
    EXPECT_EQ(CFData(tenBytes(), 4).Value(), "0123");
    EXPECT_EQ(CFData(tenBytes(), 40).Length(), 10);
}

TEST_F(CFDataTest, EveryByteValuePassesThroughText)
{
    // Includes the zero byte and all values above 127, so a conversion that stops at zero or
    // alters high bytes would show.
    QByteArray all;
    for (int i = 0; i < 256; ++i) {
        all.append(static_cast<char>(i));
    }
    CFData data;
    EXPECT_EQ(data.Length(), 0);
    data = all;
    EXPECT_EQ(static_cast<QByteArray>(data), all);
}

TEST_F(CFDataTest, EditsOfMutableDataAreShortenedToTheDataAndTheBlock)
{
    const QByteArray five("abcde");
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the block is
        // passed in, and some edits ignore it.
        void (*edit)(CFMutableData&, const QByteArray&);
        QByteArray expected;
    };
    // Replacing three bytes from position 2 takes out 234. From position 8 only 89 is left to
    // replace, so nine is cut to two and the whole block follows 01234567. Results that end in
    // zero bytes are given an explicit size, as a plain literal would end at the first zero.
    const Case cases[] = {
        { "replace with none",
            [](CFMutableData& d, const QByteArray&) { d.ReplaceBytes(2, 3, nullptr); }, "0156789" },
        { "replace with five",
            [](CFMutableData& d, const QByteArray& b) { d.ReplaceBytes(2, 3, &b); },
            "01abcde56789" },
        { "replace past the end",
            [](CFMutableData& d, const QByteArray& b) { d.ReplaceBytes(8, 9, &b); },
            "01234567abcde" },
        { "replace outside",
            [](CFMutableData& d, const QByteArray& b) { d.ReplaceBytes(11, 1, &b); },
            "0123456789" },
        { "delete past the end", [](CFMutableData& d, const QByteArray&) { d.Delete(7, 100); },
            "0123456" },
        { "delete outside", [](CFMutableData& d, const QByteArray&) { d.Delete(-2, 4); },
            "0123456789" },
        { "append more than the block",
            [](CFMutableData& d, const QByteArray& b) { d.Append(b, 50); }, "0123456789abcde" },
        { "append part", [](CFMutableData& d, const QByteArray& b) { d.Append(b, 2); },
            "0123456789ab" },
        { "grow", [](CFMutableData& d, const QByteArray&) { d.Length(12); },
            QByteArray("0123456789\0\0", 12) },
        { "cut", [](CFMutableData& d, const QByteArray&) { d.Length(3); }, "012" },
        { "negative length", [](CFMutableData& d, const QByteArray&) { d.Length(-1); },
            "0123456789" },
        { "increase", [](CFMutableData& d, const QByteArray&) { d.IncreaseLength(1); },
            QByteArray("0123456789\0", 11) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each edit starts from fresh data, so the cases do not depend on their order.
        CFMutableData data(tenBytes());
        c.edit(data, five);
        EXPECT_EQ(data.Value(), c.expected);
    }
}

TEST_F(CFDataTest, EmptyAndCopiedDataAreMutable)
{
    CFMutableData empty;
    empty.Append(QByteArray("xy"));
    EXPECT_EQ(empty.Value(), "xy");

    const CFData fixed(tenBytes());
    const std::unique_ptr<CFMutableData> copy = fixed.GetMutableCopy();
    ASSERT_NE(copy, nullptr);
    // Deleting nine of the ten bytes in the copy leaves the last one, and the source keeps its
    // full length.
    copy->Delete(0, 9);
    EXPECT_EQ(copy->Value(), "9");
    EXPECT_EQ(fixed.Length(), 10);
}

TEST_F(CFDataTest, AnEmptyWrapperNamesTheRead)
{
    CFData data(tenBytes());
    data.Destructor();
    // Reading a range reports GetBytes, not Value, as the method.
    EXPECT_EQ(nilCheckOf([&] { (void)data.Value(1, 2); }),
        Names(QStringLiteral("GetBytes"), QStringLiteral("CFData")));
    CFMutableData mutableData;
    mutableData.Destructor();
    EXPECT_EQ(nilCheckOf([&] { mutableData.ReplaceBytes(0, 1, nullptr); }),
        Names(QStringLiteral("ReplaceBytes"), QStringLiteral("CFMutableData")));
}

} // namespace
