/*
 * Checks naturalCompare, which orders names with runs of digits compared as numbers, first through
 * sorted lists and then pair by pair for the rules a sort depends on.
 */
#include "platform/files/NaturalOrder.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

using PosixFiles::naturalCompare;

namespace {

// Takes its own copy to sort. std::sort needs a consistent strict order, which the pairwise test
// below checks.
QStringList sorted(QStringList names)
{
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return naturalCompare(a, b) < 0; });
    return names;
}

TEST(NaturalOrder, NumbersByValueCaseIgnoredTiesByExactName)
{
    EXPECT_EQ(sorted({ "img10.jpg", "IMG2.jpg", "img1.jpg" }),
        QStringList({ "img1.jpg", "IMG2.jpg", "img10.jpg" }));
    EXPECT_EQ(sorted({ "b.png", "App.app", ".x.png", "sub", "notes.txt" }),
        QStringList({ ".x.png", "App.app", "b.png", "notes.txt", "sub" }));
    // Equal but for case or leading zeros: the exact name decides, so the order is total.
    EXPECT_EQ(sorted({ "a.jpg", "A.jpg", "photo01", "photo1", "photo001" }),
        QStringList({ "A.jpg", "a.jpg", "photo001", "photo01", "photo1" }));
    // Numbers longer than any integer still compare by value.
    EXPECT_EQ(sorted({ "x123456789012345678901234567890", "x99999999999999999999999999999" }),
        QStringList({ "x99999999999999999999999999999", "x123456789012345678901234567890" }));
    // The number decides before the text after it: 2 is less than 10, so "shot 2 b" comes before
    // "shot 10" despite being longer.
    EXPECT_EQ(sorted({ "shot 2 b", "shot 2", "shot 10", "shot" }),
        QStringList({ "shot", "shot 2", "shot 2 b", "shot 10" }));
}

TEST(NaturalOrder, IsAnOrder)
{
    const QStringList names { "", "a", "A", "a1", "a01", "a2", "a10", "b", "É", "é", "z9z" };
    for (const QString& x : names) {
        EXPECT_EQ(naturalCompare(x, x), 0) << x.toStdString();
        for (const QString& y : names) {
            // Swapping the names must give the exact negative, so the size of the result has to
            // match too, not just its sign.
            EXPECT_EQ(naturalCompare(x, y), -naturalCompare(y, x))
                << x.toStdString() << " " << y.toStdString();
            if (x != y) {
                // Different names never compare equal, not even a1 and a01, so a sorted list has
                // only one possible order.
                EXPECT_NE(naturalCompare(x, y), 0) << x.toStdString() << " " << y.toStdString();
            }
        }
    }
}

} // namespace
