#include "foundation/ColorPicker.h"

#include "support/RecordingUi.h"

#include <gtest/gtest.h>

namespace {

// The picker starts at the colour given and shows the prompt; a cancel leaves the colour
// alone, a choice replaces it without its alpha.
TEST(SelectColor, CancelKeepsTheColourAndAChoiceLosesItsAlpha)
{
    RecordingUi ui;
    QColor colour(10, 20, 30);
    EXPECT_FALSE(GlobalMethods::SelectColor(colour, QStringLiteral("Choose a Background Color")));
    EXPECT_EQ(colour, QColor(10, 20, 30));
    ASSERT_EQ(ui.colorRequests.size(), 1);
    EXPECT_EQ(ui.colorRequests[0].start, QColor(10, 20, 30));
    EXPECT_EQ(ui.colorRequests[0].prompt, QStringLiteral("Choose a Background Color"));

    ui.colorAnswers.push_back(QColor(200, 100, 50, 40));
    EXPECT_TRUE(GlobalMethods::SelectColor(colour, QStringLiteral("p")));
    EXPECT_EQ(colour, QColor(200, 100, 50));
    EXPECT_EQ(colour.alpha(), 255);

    // An invalid answer is what the desktop's dialog gives on cancel.
    ui.colorAnswers.push_back(QColor());
    EXPECT_FALSE(GlobalMethods::SelectColor(colour, QStringLiteral("p")));
    EXPECT_EQ(colour, QColor(200, 100, 50));
}

} // namespace
