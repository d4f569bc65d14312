/*
 * Builds the same slideshow twice, with overlapBackground off and then on, and takes the first
 * result as the expected one for the second. The fixture's build() runs the steps in order,
 * prepareDestination, createTrack, run and deleteTemporaryMovie, and gathers what came out into an
 * Outcome. SettingsObserver records the sound settings handed back and can also cancel at a chosen
 * poll, which the last test uses on an hour-long show.
 */
#include "moviebuild/SlideshowBuild.h"

#include "SlideshowBuildFixture.h"
#include "moviebuild/BuildObserver.h"
#include "platform/media/AudioFixtures.h"
#include "support/TempDir.h"

#include <QFile>

#include <utility>

#include <gtest/gtest.h>

namespace {

using buildtest::SlideSpec;

class SettingsObserver : public BuildObserver {
public:
    QList<QByteArray> settings;
    int cancelAtPoll = -1;
    int polls = 0;
    // With cancelAtPoll at 1 the first poll compares 0 and lets the build go on, the second
    // compares 1 and cancels, as does each later one. At the default of -1 the check stops at its
    // first half, so polls is not counted.
    bool buildCancelled() override { return cancelAtPoll >= 0 && polls++ >= cancelAtPoll; }
    void soundSettingsChanged(const QByteArray& bytes) override { settings << bytes; }
};

struct Outcome {
    bool written = false;
    QByteArray movie;
    QStringList errors;
    QList<QByteArray> settings;
};

class SlideshowBuildOverlapTest : public ::testing::Test {
protected:
    TempDir pictures;
    TempDir temporary;
    TempDir output;
    // Declared after temporary because members are built in order and destroyed in reverse: the
    // folder exists before TMPDIR names it, and TMPDIR is restored before the folder goes.
    buildtest::TemporaryFolderScope temporaryScope { temporary.path() };

    Outcome build(ProjectModel project, bool overlap, const QString& name)
    {
        SlideshowBuildOptions options;
        options.overlapBackground = overlap;
        SlideshowBuild build(std::move(project), options);
        const QString destination = output.file(name);
        Outcome outcome;
        EXPECT_EQ(build.prepareDestination(QFileInfo(destination)), 0);
        EXPECT_TRUE(build.createTrack());
        SettingsObserver observer;
        outcome.written = build.run(&observer);
        outcome.errors = build.errors();
        outcome.settings = observer.settings;
        EXPECT_EQ(build.deleteTemporaryMovie(), 0);
        QFile movie(destination);
        // A movie that cannot be opened leaves outcome.movie empty, so a caller has to rule that
        // out before two equal movies mean anything.
        if (movie.open(QIODevice::ReadOnly)) {
            outcome.movie = movie.readAll();
        }
        return outcome;
    }
};

} // namespace

// Laying the background while the pictures are made gives the very movie, errors and
// handed-back settings of laying it after them, whether the planned length holds or
// the pictures end elsewhere and the step is run again.
TEST_F(SlideshowBuildOverlapTest, SameMovieAsLayingTheBackgroundLast)
{
    const QString back = pictures.file(QStringLiteral("back.wav"));
    const QString tone = pictures.file(QStringLiteral("tone.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(back, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.7, 500));
    ASSERT_TRUE(audiofixtures::writeTone(tone, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.4, 900));
    const QString missingBack = pictures.file(QStringLiteral("gone.wav"));

    struct Case {
        const char* what;
        std::vector<SlideSpec> slides;
        QString background;
        bool loops;
        int expectedErrors;
    };
    // In the third case the slide durations alone plan for 2.5 s, but leaving out Lost brings them
    // down to 1.5 s, so a background laid ahead has the wrong length. Its two errors come from one
    // slide: A's transition leads into Lost, and then Lost fails as a row of its own.
    const std::vector<Case> cases {
        { "every picture made, looped background",
            { { "A", Qt::red, 1.2345, -1, 0.2, false, tone }, { "B", Qt::green, 0.7, 1, 0.1 },
                { "C", Qt::blue, 0.333, -1, 0.15 } },
            back, true, 0 },
        { "background played once, zero-length row",
            { { "A", Qt::red, 0.9 }, { "Z", Qt::yellow, 0.0, -1, 0.3 },
                { "B", Qt::blue, 0.45, -1, 0.1 } },
            back, false, 0 },
        { "a missing picture shortens the movie",
            { { "A", Qt::red, 1.0, -1, 0.1 }, { "Lost", Qt::green, 1.0, -1, 0.1, true },
                { "C", Qt::blue, 0.5 } },
            back, true, 2 },
        { "background file gone, after the slide errors",
            { { "A", Qt::red, 0.5 }, { "Lost", Qt::green, 0.5, 0, 0.0, true } }, missingBack, true,
            2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slide numbers start again with each project, so in a shared folder a slide-2.png from an
        // earlier case would supply the picture that Lost must lack.
        const TempDir slidePictures; // pictures are named by slide number
        const auto project = [&] {
            ProjectModel made = buildtest::makeProject(slidePictures, c.slides);
            made.BackTrackFile = QFileInfo(c.background);
            made.BackTrackLoops = c.loops;
            return made;
        };
        const Outcome last = build(project(), false, QStringLiteral("last.mov"));
        const Outcome overlapped = build(project(), true, QStringLiteral("overlapped.mov"));
        ASSERT_TRUE(last.written);
        ASSERT_TRUE(overlapped.written);
        EXPECT_FALSE(last.movie.isEmpty());
        EXPECT_TRUE(overlapped.movie == last.movie);
        EXPECT_EQ(overlapped.errors, last.errors);
        // The fixed count keeps two builds that both lose the same error from passing as equal.
        EXPECT_EQ(overlapped.errors.size(), c.expectedErrors);
        EXPECT_EQ(overlapped.settings, last.settings);
    }
    EXPECT_EQ(buildtest::filesIn(temporary.path()), QStringList());
}

// Cancelling a long show at its first row does not wait for its background to be laid
// over the whole movie, and leaves no file behind.
TEST_F(SlideshowBuildOverlapTest, CancelDoesNotWaitForTheBackground)
{
    const QString back = pictures.file(QStringLiteral("back.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(back, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.5, 500));
    // Two slides of 1800 s make 3600 s, which the 0.5 s tone would have to fill 7200 times.
    ProjectModel project
        = buildtest::makeProject(pictures, { { "A", Qt::red, 1800.0 }, { "B", Qt::blue, 1800.0 } });
    project.BackTrackFile = QFileInfo(back);
    project.BackTrackLoops = true;

    SlideshowBuild build(std::move(project));
    ASSERT_EQ(build.prepareDestination(QFileInfo(output.file(QStringLiteral("show.mov")))), 0);
    ASSERT_TRUE(build.createTrack());
    SettingsObserver observer;
    observer.cancelAtPoll = 1;
    EXPECT_FALSE(build.run(&observer));
    EXPECT_EQ(build.deleteTemporaryMovie(), 0);
    EXPECT_EQ(buildtest::filesIn(temporary.path()), QStringList());
    EXPECT_EQ(buildtest::filesIn(output.path()), QStringList());
}
