#include "moviebuild/SlideshowBuild.h"

#include "EngineTestDoubles.h"
#include "SlideshowBuildFixture.h"
#include "moviebuild/BuildObserver.h"
#include "platform/media/AudioFixtures.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

using buildtest::SlideSpec;
using Clock = std::chrono::steady_clock;

// Answers "cancelled" once cancel() was called, and counts how often it was asked after.
// It also lets a test wait until the build has started a given row.
class CancelObserver : public BuildObserver {
public:
    void buildStatus(const QString& text) override
    {
        {
            const std::lock_guard lock(mutex_);
            statuses_ << text;
        }
        statusShown_.notify_all();
    }
    // Waits until the build has shown text as its status, at most for limit.
    [[nodiscard]] bool waitForStatus(const QString& text, std::chrono::seconds limit)
    {
        std::unique_lock lock(mutex_);
        return statusShown_.wait_for(lock, limit, [&] { return statuses_.contains(text); });
    }

    void cancel()
    {
        cancelledAt_ = Clock::now();
        cancelled_ = true;
    }
    bool buildCancelled() override
    {
        if (!cancelled_) {
            return false;
        }
        ++pollsAfterCancel;
        return true;
    }
    [[nodiscard]] double secondsSinceCancel() const
    {
        return std::chrono::duration<double>(Clock::now() - cancelledAt_).count();
    }
    int pollsAfterCancel = 0;

private:
    std::atomic<bool> cancelled_ { false };
    Clock::time_point cancelledAt_;
    std::mutex mutex_;
    std::condition_variable statusShown_;
    QStringList statuses_;
};

class SlideshowBuildSoundTest : public ::testing::Test {
protected:
    TempDir pictures;
    TempDir temporary;
    TempDir output;
    buildtest::TemporaryFolderScope temporaryScope { temporary.path() };

    QString destination() const { return output.file(QStringLiteral("show.mov")); }

    void expectNothingLeftBehind(bool destinationWritten)
    {
        EXPECT_EQ(buildtest::filesIn(temporary.path()), QStringList());
        EXPECT_EQ(buildtest::filesIn(output.path()),
            destinationWritten ? QStringList { QStringLiteral("show.mov") } : QStringList());
    }
};

} // namespace

// A slide sound and a background that are a FIFO, a device, a link to one or a folder
// are sounds that cannot be read: the build reports them with the usual texts and
// finishes the movie instead of waiting for ever.
TEST_F(SlideshowBuildSoundTest, SoundsThatAreNoRegularFilesAreReportedNotWaitedFor)
{
    const TempDir hostileFolder;
    const HostileFiles hostile(hostileFolder.path());
    ASSERT_TRUE(hostile.isValid());
    for (const HostileFiles::Entry& entry : hostile.all()) {
        SCOPED_TRACE(entry.kind);
        const QString name = QLatin1Char('"') + QFileInfo(entry.path).fileName() + QLatin1Char('"');
        ProjectModel project = buildtest::makeProject(pictures,
            { SlideSpec { QStringLiteral("A"), Qt::red, 0.5, 0, 0.0, false, entry.path } });
        project.BackTrackFile = QFileInfo(entry.path);
        project.BackTrackLoops = true;
        runWithinTimeLimit(entry.kind, std::chrono::seconds(60), [&] {
            SlideshowBuild build(std::move(project));
            ASSERT_EQ(build.prepareDestination(QFileInfo(destination())), 0);
            ASSERT_TRUE(build.createTrack());
            EXPECT_TRUE(build.run(nullptr));
            EXPECT_EQ(build.errors(),
                (QStringList { name + QStringLiteral(" is not QuickTime compatible."),
                    QStringLiteral("Audio file for \"A\" could not be read."),
                    name + QStringLiteral(" is not QuickTime compatible."),
                    QStringLiteral("Background audio track file could not be read.") }));
            EXPECT_EQ(build.deleteTemporaryMovie(), 0);
        });
        expectNothingLeftBehind(true);
    }
}

// Cancel given while an hour-long slide sound, or an hour-long background laid ahead
// of the pictures, is being converted ends the build at once: the conversions stop,
// nothing is written and no file is left. A slide with a FIFO for a sound holds
// nothing up.
TEST_F(SlideshowBuildSoundTest, CancelEndsABuildInTheMiddleOfLongConversions)
{
    const TempDir hostileFolder;
    const HostileFiles hostile(hostileFolder.path());
    ASSERT_TRUE(hostile.isValid());
    const QString hour = pictures.file(QStringLiteral("hour.wav"));
    ASSERT_TRUE(audiofixtures::writeLongSilentWave(hour, 3600.0));
    const struct {
        const char* what;
        QString longSlideSound;
    } cases[] = { { "slide sound and background", hour }, { "background alone", QString() } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectModel project = buildtest::makeProject(pictures,
            { SlideSpec { QStringLiteral("Piped"), Qt::red, 0.5, 0, 0.0, false, hostile.fifo() },
                SlideSpec {
                    QStringLiteral("Long"), Qt::blue, 3600.0, 0, 0.0, false, c.longSlideSound } });
        project.BackTrackFile = QFileInfo(hour);
        project.BackTrackLoops = false;

        TestExporters mpeg4("mpg4", "appl");
        const int conversions = c.longSlideSound.isEmpty() ? 1 : 2;
        SlideshowBuildOptions options;
        options.sound.exporters = mpeg4.registry.get();
        CancelObserver observer;
        bool written = true;
        QStringList errors;
        double secondsAfterCancel = 0.0;
        runWithinTimeLimit(c.what, std::chrono::seconds(120), [&] {
            SlideshowBuild build(std::move(project), options);
            ASSERT_EQ(build.prepareDestination(QFileInfo(destination())), 0);
            ASSERT_TRUE(build.createTrack());
            // Cancel comes once the build is past the piped slide and every long
            // conversion is under way, however slowly the build got there.
            std::thread canceller([&observer, &mpeg4, conversions] {
                EXPECT_TRUE(observer.waitForStatus(
                    QStringLiteral("Slides built: 1"), std::chrono::seconds(60)));
                EXPECT_TRUE(
                    mpeg4.exporter->waitForStartedExports(conversions, std::chrono::seconds(60)));
                observer.cancel();
            });
            written = build.run(&observer);
            canceller.join();
            errors = build.errors();
            EXPECT_EQ(build.deleteTemporaryMovie(), 0);
            secondsAfterCancel = observer.secondsSinceCancel();
        });
        EXPECT_FALSE(written);
        EXPECT_EQ(errors,
            (QStringList { QStringLiteral("\"fifo.jpg\" is not QuickTime compatible."),
                QStringLiteral("Audio file for \"Piped\" could not be read.") }));
        EXPECT_LE(observer.pollsAfterCancel, 2) << "the build stopped when first told";
        const std::vector<int> stopped(static_cast<std::size_t>(conversions), AVERROR_EXIT);
        EXPECT_EQ(mpeg4.exporter->lastErrors, stopped) << "no conversion ran to its end";
        std::printf("%s: the build ended %.3f s after Cancel\n", c.what, secondsAfterCancel);
        expectNothingLeftBehind(false);
    }
}
