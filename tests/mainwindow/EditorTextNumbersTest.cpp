/*
 * Checks three conversions from typed text to numbers, each against a table of texts and results.
 * All three read from the left, keep what they could read and give 0 when no number leads.
 */
#include "mainwindow/EditorTextNumbers.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Counting starts at the hours, so 01:30 is 5400 seconds. A fourth field is ignored: 1:2:3:4 is
// 3600 + 120 + 3 = 3723.
TEST(EditorTextNumbers, DurationsCountTheFieldsFromTheLeft)
{
    const struct {
        const char* text;
        double seconds;
    } cases[] = { { "00:01:30.25", 90.25 }, { "01:02:03.04", 3723.04 }, { "00:00:00.00", 0.0 },
        { "00:00:05.00", 5.0 }, { "01:30", 5400.0 }, { "00:00:01.5", 1.5 }, { "00:00:01.05", 1.05 },
        { "", 0.0 }, { "ab:cd", 0.0 }, { "00:00:02.50.9", 2.5 }, { "1:2:3:4", 3723.0 } };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EditorTextNumbers::durationSeconds(QString::fromLatin1(c.text)), c.seconds)
            << c.text;
    }
}

// The lowest value is written as a subtraction because 2147483648 does not fit an int.
TEST(EditorTextNumbers, TitleSizesAreWholeAndSaturated)
{
    const struct {
        const char* text;
        std::int32_t size;
    } cases[] = { { "24", 24 }, { "100", 100 }, { "", 0 }, { "12.7", 12 }, { "3", 3 }, { "36", 36 },
        { "99999999999", 2147483647 }, { "-99999999999", -2147483647 - 1 }, { "x12", 0 },
        { "18pt", 18 } };
    for (const auto& c : cases) {
        EXPECT_EQ(EditorTextNumbers::titleSize(QString::fromLatin1(c.text)), c.size) << c.text;
    }
}

// A point is the separator whatever the user's locale.
TEST(EditorTextNumbers, TransitionLengthsReadTheLeadingNumberWithAPoint)
{
    const QLocale previous;
    // German writes a decimal comma, yet "1,5" must stop at the comma and give 1.0. The default
    // locale belongs to the whole process, so it is put back at the end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* text;
        double seconds;
    } cases[] = { { "2.", 2.0 }, { ".5", 0.5 }, { "", 0.0 }, { "1.3", 1.3 }, { "2.0", 2.0 },
        { "999.9", 999.9 }, { "1,5", 1.0 }, { "  4", 4.0 } };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(
            EditorTextNumbers::transitionSeconds(QString::fromLatin1(c.text)), c.seconds)
            << c.text;
    }
    QLocale::setDefault(previous);
}

} // namespace
