/*
 * Checks the placing of a slide title by plain arithmetic, without drawing text or loading a font.
 * One test covers the reading of a position name into an anchor. The others hand layoutTitle a
 * line height, an ascent and a text width together with an anchor, a backdrop flag and a frame
 * size, and compare the box, baseline, margin and shortened flag it returns. The expected numbers
 * are whole pixels with fractions cut off.
 */
#include "moviebuild/TitleLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(TitleAnchorFromText, MatchesTheNinePositionsInAnyLetterCase)
{
    const struct {
        const char* text;
        TitleAnchor anchor;
    } cases[] = {
        { "Top-Left", TitleAnchor::TopLeft },
        { "Top-Center", TitleAnchor::TopCenter },
        { "Top-Right", TitleAnchor::TopRight },
        { "Middle-Left", TitleAnchor::MiddleLeft },
        { "Middle-Center", TitleAnchor::MiddleCenter },
        { "Middle-Right", TitleAnchor::MiddleRight },
        { "Bottom-Left", TitleAnchor::BottomLeft },
        { "Bottom-Center", TitleAnchor::BottomCenter },
        { "Bottom-Right", TitleAnchor::BottomRight },
        { "bottom-center", TitleAnchor::BottomCenter },
        { "BOTTOM-CENTER", TitleAnchor::BottomCenter },
        { "mIdDlE-rIgHt", TitleAnchor::MiddleRight },
        // Anything else is the top-left corner.
        { "", TitleAnchor::TopLeft },
        { "Bottom Center", TitleAnchor::TopLeft },
        { " Bottom-Center", TitleAnchor::TopLeft },
        { "Bottom-Centre", TitleAnchor::TopLeft },
    };
    // Letter case is ignored but nothing else is: a leading space, a missing hyphen or another
    // spelling falls back to the top-left corner instead of failing.
    for (const auto& c : cases) {
        EXPECT_EQ(titleAnchorFromText(QString::fromUtf8(c.text)), c.anchor) << c.text;
    }
}

TEST(LayoutTitle, PlacesTheBoxAndTextByTheTable)
{
    // A 320 x 240 frame; a line 17 pixels high with ascent 13, so the backdrop margin is 8.
    const QSize frame(320, 240);
    // With a backdrop the box gains the margin of 8 on the left and right but half of it, 4, above
    // and below: 100.5 + 16 gives 116 wide and 17 + 8 gives 25 high. For middle-center, x is (320
    // - 116.5) / 2 = 101.75, cut to 101, and y is 107.5, cut to 107. The baseline is then 101 + 8
    // = 109 across and 107 + 4 + 13 = 124 down.
    const struct {
        const char* what;
        TitleAnchor anchor;
        bool backdrop;
        double textWidth;
        QRect box;
        QPoint baseline;
        bool shortened;
    } cases[] = {
        { "no backdrop, flush bottom-right", TitleAnchor::BottomRight, false, 100.5,
            QRect(219, 223, 100, 17), QPoint(219, 236), false },
        { "no backdrop, top-left", TitleAnchor::TopLeft, false, 100.5, QRect(0, 0, 100, 17),
            QPoint(0, 13), false },
        { "backdrop, top-left", TitleAnchor::TopLeft, true, 100.5, QRect(0, 0, 116, 25),
            QPoint(8, 17), false },
        { "backdrop, top-center", TitleAnchor::TopCenter, true, 100.5, QRect(101, 0, 116, 25),
            QPoint(109, 17), false },
        { "backdrop, top-right", TitleAnchor::TopRight, true, 100.5, QRect(203, 0, 116, 25),
            QPoint(211, 17), false },
        { "backdrop, middle-left", TitleAnchor::MiddleLeft, true, 100.5, QRect(0, 107, 116, 25),
            QPoint(8, 124), false },
        { "backdrop, middle-center", TitleAnchor::MiddleCenter, true, 100.5,
            QRect(101, 107, 116, 25), QPoint(109, 124), false },
        { "backdrop, bottom-left", TitleAnchor::BottomLeft, true, 100.5, QRect(0, 215, 116, 25),
            QPoint(8, 232), false },
        { "backdrop, bottom-center", TitleAnchor::BottomCenter, true, 100.5,
            QRect(101, 215, 116, 25), QPoint(109, 232), false },
        { "backdrop, bottom-right", TitleAnchor::BottomRight, true, 100.5, QRect(203, 215, 116, 25),
            QPoint(211, 232), false },
        { "empty title still has its box", TitleAnchor::BottomCenter, true, 0.0,
            QRect(152, 215, 16, 25), QPoint(160, 232), false },
        // Wider than the frame allows: limited to W - 2m, box across the whole width from 0.
        { "too wide, centre", TitleAnchor::MiddleCenter, true, 500.25, QRect(0, 107, 320, 25),
            QPoint(8, 124), true },
        { "too wide, right", TitleAnchor::BottomRight, true, 500.25, QRect(0, 215, 320, 25),
            QPoint(8, 232), true },
        { "too wide, no backdrop", TitleAnchor::TopRight, false, 320.5, QRect(0, 0, 320, 17),
            QPoint(0, 13), true },
    };
    // The too-wide rows show the limit: with a backdrop the text may take 320 - 16 = 304 pixels,
    // without one the full 320, so 320.5 is already shortened.
    for (const auto& c : cases) {
        const TitleLayout layout
            = layoutTitle({ 17, 13, c.textWidth }, c.anchor, c.backdrop, frame);
        EXPECT_EQ(layout.box, c.box) << c.what;
        EXPECT_EQ(layout.baseline, c.baseline) << c.what;
        EXPECT_EQ(layout.shortened, c.shortened) << c.what;
        // Without a backdrop the margin is 0, which lets the text touch the frame's edge.
        EXPECT_EQ(layout.marginPixels, c.backdrop ? 8 : 0) << c.what;
    }
}

TEST(LayoutTitle, ClampsOnlyAtTheTopAndLeft)
{
    // A line taller than the frame: middle and bottom titles stay at y = 0 and run off below.
    for (const TitleAnchor anchor : { TitleAnchor::MiddleLeft, TitleAnchor::BottomRight }) {
        // The margin is half of 300, so 150, and the box is 300 + 150 = 450 high. Centred it would
        // start at -105 and at the bottom at -210; both are held at 0 so that the start of the
        // title stays in view. The baseline lies 75 + 240 below the top.
        const TitleLayout layout = layoutTitle({ 300, 240, 50.0 }, anchor, true, QSize(320, 240));
        EXPECT_EQ(layout.box.top(), 0);
        EXPECT_EQ(layout.box.height(), 450);
        EXPECT_EQ(layout.baseline.y(), 75 + 240);
    }
}

TEST(LayoutTitle, FrameNarrowerThanTheMarginsLeavesNoRoomForText)
{
    const TitleLayout layout
        = layoutTitle({ 40, 30, 80.0 }, TitleAnchor::TopLeft, true, QSize(30, 200));
    EXPECT_EQ(layout.marginPixels, 20);
    EXPECT_LE(layout.widthLimitPixels, 0);
    EXPECT_TRUE(layout.shortened);
}

} // namespace
