/*
 * Exercises the number and date wrappers against the platform objects they hold. The number tests
 * follow a requested type code to the storage it selects, then compare, replace and empty numbers,
 * with the platform's live-object count showing when an old one goes. The date tests turn local
 * times into seconds from the start of 2001 and back. In both halves a wrapper emptied by
 * Destructor raises a check that names an operation and a class.
 */
#include "LiveObjects.h"

#include "osbind/CFDate.h"
#include "osbind/CFNumber.h"
#include "osbind/NilObjectException.h"

#include "platform/cf/Date.h"

#include <cmath>
#include <limits>

namespace {

using CFNumberTest = LiveObjects;
using CFDateTest = LiveObjects;

TEST_F(CFNumberTest, TypeCodesChooseTheStorage)
{
    // `code` is what the caller asks for, `type` what the number then reports; the two differ
    // whenever several codes share one storage.
    struct Case {
        double value;
        std::int32_t code;
        std::int32_t type;
        std::int32_t bytes;
        double readBack;
    };
    const double huge = 1e12;
    // Integer storage drops the fraction toward zero, so -7.9 becomes -7. Four bytes clamp 1e12 to
    // the largest value and turn NaN into 0, while one and two bytes wrap: 300 - 256 = 44 and
    // 40000 - 65536 = -25536. Codes 4, 12, 13 and -3 all end as an eight-byte double.
    const Case cases[] = {
        { 200.0, 3, 3, 4, 200.0 },
        { -7.9, 9, 3, 4, -7.0 },
        { huge, 10, 3, 4, 2147483647.0 },
        { std::nan(""), 14, 3, 4, 0.0 },
        { 300.0, 1, 1, 1, 44.0 }, // the low byte of 300
        { -2.5, 7, 1, 1, -2.0 },
        { 40000.0, 2, 2, 2, -25536.0 },
        { 0.5, 5, 5, 4, 0.5 },
        { 3.0, 4, 6, 8, 3.0 },
        { 3.0, 12, 6, 8, 3.0 },
        { 1.25, 13, 6, 8, 1.25 },
        { 1.25, -3, 6, 8, 1.25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CFNumber number(c.value, c.code);
        EXPECT_EQ(number.Type(), c.type);
        EXPECT_EQ(number.GetType(), c.type);
        EXPECT_EQ(number.ByteSize(), c.bytes);
        EXPECT_EQ(number.IsFloatType(), c.type == 5 || c.type == 6);
        EXPECT_DOUBLE_EQ(number.Value(), c.readBack);
        EXPECT_DOUBLE_EQ(static_cast<double>(number), c.readBack);
    }
}

TEST_F(CFNumberTest, ReplacingReleasesTheOldNumberAtOnce)
{
    const std::int64_t live = cf::liveObjectCount();
    CFNumber number(5.0, 3);
    // The raw handle is kept because the wrapper's own handle changes with the replacement.
    const std::int32_t first = number.Handle();
    // Without a code the new number is a double, type 6, whatever the old type was; assignment
    // does the same.
    number.Value(2.5);
    EXPECT_FALSE(cf::isLive(first));
    EXPECT_EQ(number.Type(), 6);
    number.SetValue(9.0, 2);
    EXPECT_EQ(number.Type(), 2);
    number = 4.0;
    EXPECT_EQ(number.Type(), 6);
    // Three replacements later only one object more than at the start is alive.
    EXPECT_EQ(cf::liveObjectCount(), live + 1);
}

TEST_F(CFNumberTest, ComparesByValueAcrossTypes)
{
    const CFNumber three(3.0, 3);
    const CFNumber threeDouble(3.0, 6);
    const CFNumber four(4.0, 5);
    EXPECT_EQ(three.Compare(&threeDouble), 0);
    EXPECT_FALSE(three.GreaterThan(&threeDouble));
    EXPECT_FALSE(three.LessThan(&threeDouble));
    EXPECT_TRUE(three.Equals(threeDouble));
    EXPECT_EQ(three.Compare(&four), -1);
    EXPECT_TRUE(four.GreaterThan(&three));
    EXPECT_THROW((void)three.Compare(nullptr), NilObjectException);
}

TEST_F(CFNumberTest, AnEmptiedNumberNamesTheOperation)
{
    CFNumber number(1.0, 3);
    const CFNumber other(2.0, 3);
    number.Destructor();
    // The check carries the name IsFloat, not that of the method called.
    EXPECT_EQ(nilCheckOf([&] { (void)number.IsFloatType(); }),
        Names(QStringLiteral("IsFloat"), QStringLiteral("CFNumber")));
    EXPECT_EQ(nilCheckOf([&] { (void)number.Value(); }),
        Names(QStringLiteral("Value"), QStringLiteral("CFNumber")));
    EXPECT_EQ(nilCheckOf([&] { (void)number.Compare(&other); }),
        Names(QStringLiteral("Compare"), QStringLiteral("CFNumber")));
    // The argument is checked like the receiver, under the same names.
    EXPECT_EQ(nilCheckOf([&] { (void)other.Compare(&number); }),
        Names(QStringLiteral("Compare"), QStringLiteral("CFNumber")));
}

TEST_F(CFDateTest, CountsSecondsFrom2001LocalAndBack)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::LocalTime);
    struct Case {
        QDateTime date;
        double absolute;
    };
    // A day and 500 ms make 24 * 3600 + 0.5 = 86400.5; times before the reference are negative.
    const Case cases[] = {
        { reference, 0.0 },
        { QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::LocalTime), 60.0 },
        { QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59), Qt::LocalTime), -1.0 },
        { QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), Qt::LocalTime), 86400.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODateWithMs).toStdString());
        const CFDate date(c.date);
        EXPECT_DOUBLE_EQ(*cf::dateGetAbsoluteTime(date.Handle()), c.absolute);
        EXPECT_EQ(date.Operator_Convert(), c.date);
        // Passing false hands the created reference to the temporary wrapper, so nothing is
        // released here.
        EXPECT_EQ(static_cast<QDateTime>(CFDate(cf::dateCreate(c.absolute), false)), c.date);
    }
}

TEST_F(CFDateTest, RefusesAnInvalidDateAndAnEmptyWrapper)
{
    // Braces are needed: with parentheses the line would declare a function.
    EXPECT_EQ(nilCheckOf([] { CFDate date { QDateTime() }; }),
        Names(QStringLiteral("Constructor"), QStringLiteral("CFDate")));
    CFDate date(QDateTime::currentDateTime());
    date.Destructor();
    EXPECT_EQ(nilCheckOf([&] { (void)date.Operator_Convert(); }),
        Names(QStringLiteral("Operator_Convert"), QStringLiteral("CFDate")));
}

} // namespace
