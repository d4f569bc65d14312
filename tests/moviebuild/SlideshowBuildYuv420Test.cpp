// A build whose encoder takes 8-bit 4:2:0 composes its transitions straight in that form
// from the slides' converted frames.
#include "moviebuild/SlideshowBuild.h"

#include "SlideshowBuildFixture.h"
#include "moviebuild/transitions/TransitionEffect.h"
#include "platform/media/MovieProbe.h"
#include "support/TempDir.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using buildtest::SlideSpec;
using media::testing::decodePictures;
using media::testing::meanChannelDifference;

QImage solid(QColor colour)
{
    QImage image(buildtest::kWidth, buildtest::kHeight, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Each decoded transition picture is the one the 32-bit composition gives for its
// progress, within what the lossy codec changes: a picture off by one step of the
// clock's hand (60 degrees here) or taken from the wrong slide is tens of levels away
// on average. The slides after a transition show their own pictures, so the frame
// converted for a transition's incoming side is the one that slide is shown with.
TEST(SlideshowBuildYuv420, TransitionPicturesAreTheCompositionsOfTheSlidesPictures)
{
    TempDir pictures;
    TempDir temporary;
    TempDir output;
    const buildtest::TemporaryFolderScope temporaryScope(temporary.path());
    const QString movie = output.file(QStringLiteral("show.mov"));
    const QColor colours[] = { QColor(220, 40, 40), QColor(40, 190, 60), QColor(40, 60, 210) };
    // A clock wipe of n = 6 into the second slide, a fade of n = 3 into the third.
    ProjectModel project = buildtest::makeProject(pictures,
        { SlideSpec { QStringLiteral("A"), colours[0], 0.5, 201, 0.2 },
            SlideSpec { QStringLiteral("B"), colours[1], 0.5, -1, 0.1 },
            SlideSpec { QStringLiteral("C"), colours[2], 0.5 } },
        30.0, QStringLiteral("mp4v"));
    SlideshowBuild build(std::move(project), {});
    ASSERT_EQ(build.prepareDestination(QFileInfo(movie)), 0);
    ASSERT_TRUE(build.createTrack()) << build.trackError();
    ASSERT_TRUE(build.run(nullptr));
    EXPECT_EQ(build.errors(), QStringList());

    struct Transition {
        int firstPicture;
        int code;
        int frameCount;
        int from;
    };
    const std::vector<QImage> shown = decodePictures(movie);
    ASSERT_EQ(shown.size(), 1U + 7U + 1U + 4U + 1U);
    const QSize size(buildtest::kWidth, buildtest::kHeight);
    for (const Transition transition :
        { Transition { 1, 201, 6, 0 }, Transition { 9, -1, 3, 1 } }) {
        const auto effect = transitions::TransitionEffect::prepare(transition.code, size);
        ASSERT_TRUE(effect.has_value());
        for (int k = 0; k <= transition.frameCount; ++k) {
            const QImage expected = effect->picture(solid(colours[transition.from]),
                solid(colours[transition.from + 1]),
                static_cast<double>(k) / transition.frameCount);
            EXPECT_LT(meanChannelDifference(
                          shown[static_cast<std::size_t>(transition.firstPicture + k)], expected),
                4.0)
                << "code " << transition.code << " picture " << k;
        }
    }
    for (const auto& [picture, colour] : { std::pair(0, 0), std::pair(8, 1), std::pair(13, 2) }) {
        EXPECT_LT(
            meanChannelDifference(shown[static_cast<std::size_t>(picture)], solid(colours[colour])),
            2.0)
            << "slide picture " << picture;
    }
}

} // namespace
