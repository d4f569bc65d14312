/*
 * Checks the four lines of text a slide's row shows: title, kind with duration, size and
 * transition. One test takes a nearly default slide, the other changes one property after another.
 */
#include "mainwindow/SlideRowTexts.h"

#include "model/QRLSlide.h"

#include <gtest/gtest.h>

namespace {

// Sets the name and size alone; the first test shows what the defaults give for the rest.
QRLSlide pictureSlide()
{
    QRLSlide slide;
    slide.sName = QStringLiteral("b.png");
    slide.Width = 640;
    slide.Height = 480;
    return slide;
}

} // namespace

TEST(SlideRowTexts, DefaultPictureSlide)
{
    const SlideRowTexts expected { QStringLiteral("b.png"), QStringLiteral("Picture, 00:00:05.00"),
        QStringLiteral("Dimensions: 640x480"), QStringLiteral("Transition: Crossfade, 2 sec") };
    EXPECT_EQ(slideRowTexts(pictureSlide()), expected);
}

TEST(SlideRowTexts, EachLineFollowsItsProperty)
{
    // The changes add up on this one slide, so the order of the steps matters.
    QRLSlide slide = pictureSlide();
    slide.Transition = 0;
    slide.TransitionDuration = 3.5;
    // Without a transition the line leaves out the length, although 3.5 is set.
    EXPECT_EQ(slideRowTexts(slide).transition, QStringLiteral("Transition: None"));
    slide.Transition = 409;
    EXPECT_EQ(
        slideRowTexts(slide).transition, QStringLiteral("Transition: Random Effect, 3.5 sec"));
    slide.Transition = 12345; // no name
    EXPECT_EQ(slideRowTexts(slide).transition, QStringLiteral("Transition: , 3.5 sec"));

    slide.sName.clear();
    EXPECT_EQ(slideRowTexts(slide).title, QStringLiteral("untitled slide"));

    const struct {
        std::int32_t kind;
        // 90.25 seconds is 1 minute and 30.25 seconds. Kinds other than 0 and 1 have no word and
        // no comma.
        const char* line;
    } kinds[] = { { 0, "Picture, 00:01:30.25" }, { 1, "Movie, 00:01:30.25" }, { 7, "00:01:30.25" },
        { -1, "00:01:30.25" } };
    slide.Duration = 90.25;
    for (const auto& k : kinds) {
        slide.Kind = k.kind;
        EXPECT_EQ(slideRowTexts(slide).kind, QString::fromLatin1(k.line)) << k.kind;
    }

    // The numbers are shown as they are, even zero or negative ones.
    slide.Width = 0;
    slide.Height = -3;
    EXPECT_EQ(slideRowTexts(slide).size, QStringLiteral("Dimensions: 0x-3"));
}
