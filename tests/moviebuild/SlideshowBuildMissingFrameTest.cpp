// Every way a row can be without a frame, as the row itself and as the picture the
// transition before it leads into. None of them may hold up the build: each runs
// under a time limit, so a wait that nobody answers fails instead of blocking.
#include "moviebuild/SlideshowBuild.h"
#include "moviebuild/SlideshowBuildFrames.h"

#include "SlideshowBuildFixture.h"
#include "platform/media/MovieProbe.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using buildtest::SlideSpec;
using namespace std::chrono_literals;

constexpr double kFrame = 1.0 / 30.0;

std::vector<double> videoSampleDurations(const QString& path)
{
    std::vector<double> durations;
    const auto movie = media::testing::probeMovie(path);
    if (const auto* video = movie.firstOfType(AVMEDIA_TYPE_VIDEO)) {
        for (const auto& sample : video->samples) {
            durations.push_back(sample.durationSeconds);
        }
    }
    return durations;
}

struct LackingFrame {
    const char* what;
    // Spoils the middle slide, whose picture the first slide's transition leads into.
    std::function<void(QRLSlide&)> spoil;
    QStringList errors;
    std::vector<double> durations;
};

QStringList named(int times)
{
    return QStringList(times, QStringLiteral("Failed to include slide: Middle"));
}

} // namespace

TEST(SlideshowBuildMissingFrame, NoRowWithoutAFrameHoldsUpTheBuild)
{
    const std::vector<double> withoutMiddle { 1.0, 1.0 };
    const std::vector<double> intoMiddle { 1.0, kFrame, kFrame, kFrame, kFrame, 1.0 };
    const std::vector<LackingFrame> cases {
        { "missing picture", [](QRLSlide& slide) { QFile::remove(slide.mFile.filePath()); },
            named(2), withoutMiddle },
        { "unreadable picture",
            [](QRLSlide& slide) {
                QFile file(slide.mFile.filePath());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("\x89PNG\r\n\x1a\n but nothing a picture is made of");
            },
            named(2), withoutMiddle },
        { "not a picture slide", [](QRLSlide& slide) { slide.Kind = 1; }, named(2), withoutMiddle },
        { "zero duration, picture missing",
            [](QRLSlide& slide) {
                slide.Duration = 0.0;
                QFile::remove(slide.mFile.filePath());
            },
            named(1), withoutMiddle },
        { "zero duration", [](QRLSlide& slide) { slide.Duration = 0.0; }, {}, intoMiddle },
    };
    for (const LackingFrame& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir pictures;
        TempDir output;
        ProjectModel project = buildtest::makeProject(pictures,
            { SlideSpec { QStringLiteral("First"), Qt::red, 1.0, -1, 0.1 },
                SlideSpec { QStringLiteral("Middle"), Qt::green, 1.0, -1, 0.1 },
                SlideSpec { QStringLiteral("Last"), Qt::blue, 1.0 } });
        c.spoil(*project.slideOfRow(1));
        const QString movie = output.file(QStringLiteral("movie.mov"));
        SlideshowBuild build(std::move(project));
        ASSERT_EQ(build.prepareDestination(QFileInfo(movie)), 0);
        ASSERT_TRUE(build.createTrack());

        bool written = false;
        runWithinTimeLimit(c.what, 60s, [&] { written = build.run(nullptr); });
        EXPECT_TRUE(written);
        EXPECT_EQ(build.errors(), c.errors);
        const std::vector<double> durations = videoSampleDurations(movie);
        ASSERT_EQ(durations.size(), c.durations.size());
        for (std::size_t i = 0; i < durations.size(); ++i) {
            EXPECT_NEAR(durations[i], c.durations[i], 0.0011) << "sample " << i;
        }
        EXPECT_EQ(build.deleteTemporaryMovie(), 0);
    }
}

// A row without a slide, asked for as the picture a transition leads into or for
// itself, gives no frame at once; the rows around it still come.
TEST(SlideshowBuildMissingFrame, ARowWithoutASlideGivesNoFrameAtOnce)
{
    auto slide = std::make_shared<QRLSlide>();
    std::vector<SlideshowBuildFrames::Row> rows(3);
    rows[0] = { slide, true };
    rows[1] = { nullptr, true };
    rows[2] = { slide, true };
    const auto renderer = [](const QRLSlide&, std::int32_t width, std::int32_t height) {
        return std::optional<QImage>(QImage(width, height, QImage::Format_ARGB32));
    };
    runWithinTimeLimit("frames around a row without a slide", 60s, [&] {
        SlideshowBuildFrames frames(rows, 8, 6, 2, renderer);
        EXPECT_TRUE(frames.frame(0).has_value());
        EXPECT_FALSE(frames.frame(1).has_value());
        frames.dropBefore(1);
        EXPECT_FALSE(frames.frame(1).has_value());
        EXPECT_TRUE(frames.frame(2).has_value());
    });
}
