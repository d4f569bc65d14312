#include "platform/media/GroupedVideoEncoder.h"

#include "MovieProbe.h"
#include "platform/media/CompressionSettings.h"
#include "platform/media/PictureTrackWriter.h"
#include "platform/media/VideoCodecCatalog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <chrono>
#include <future>
#include <mutex>
#include <utility>

using namespace media;
using namespace media::testing;

namespace {

// Runs each job on a thread of its own; going away, waits (with a limit) for them all.
class ThreadJobs {
public:
    ThreadJobs() = default;
    ThreadJobs(const ThreadJobs&) = delete;
    ThreadJobs& operator=(const ThreadJobs&) = delete;
    ~ThreadJobs() { EXPECT_TRUE(allEnded(std::chrono::seconds(20))); }

    JobRunner runner()
    {
        return [this](std::function<void()> job) {
            const std::lock_guard lock(mutex_);
            running_.push_back(std::async(std::launch::async, std::move(job)));
        };
    }

    [[nodiscard]] bool allEnded(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        const std::lock_guard lock(mutex_);
        for (auto& job : running_) {
            if (job.wait_until(deadline) != std::future_status::ready) {
                return false;
            }
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<std::future<void>> running_;
};

// Held pictures and a moving part between them, with durations from a frame to seconds,
// so runs end inside transitions and between slides.
struct Picture {
    QImage image;
    double seconds;
};

std::vector<Picture> showPictures(int width, int height)
{
    std::vector<Picture> pictures;
    for (int slide = 0; slide < 3; ++slide) {
        pictures.push_back({ testPicture(width, height, slide), 2.5 });
        for (int k = 0; k < 9; ++k) {
            QImage moving = testPicture(width, height, slide);
            QPainter painter(&moving);
            painter.fillRect(k * width / 10, 0, width / 10, height, QColor(40, 90, 200));
            pictures.push_back({ moving, 1.0 / 30.0 });
        }
    }
    return pictures;
}

bool writeMovie(const QString& path, const QString& code, const std::vector<Picture>& pictures,
    const JobRunner& jobs, int runsAtOnce)
{
    PictureTrackWriter writer;
    writer.setSettings({ code, quality::High, depth::CodecDefault });
    if (jobs) {
        writer.setJobRunner(jobs, runsAtOnce, 4);
    }
    const QSize size = pictures.front().image.size();
    if (!writer.createTrack(path, size.width(), size.height(), 30.0)) {
        return false;
    }
    for (const Picture& picture : pictures) {
        writer.setFrameDuration(picture.seconds);
        if (!writer.addPicture(picture.image)) {
            return false;
        }
    }
    return writer.closeTrack();
}

// Runs encoded at once make the movie one encoder makes, for every codec the writer
// offers: the same samples, durations and key frames, and the same pictures (to the bit
// where the codec is lossless; MPEG-4's motion search may pick other vectors in a run
// that starts afresh, so there within its quantiser's noise).
TEST(GroupedVideoEncoder, RunsEncodedAtOnceMakeTheMovieOneEncoderMakes)
{
    const std::vector<Picture> pictures = showPictures(96, 64);
    for (const VideoCodecInfo& codec : videoCodecs()) {
        SCOPED_TRACE(codec.code.toStdString());
        if (!codecWorksAtSize(codec.code, 96, 64)) {
            continue;
        }
        TempDir dir;
        const QString alone = dir.file(QStringLiteral("alone.mov"));
        const QString atOnce = dir.file(QStringLiteral("at-once.mov"));
        ASSERT_TRUE(writeMovie(alone, codec.code, pictures, {}, 1));
        {
            ThreadJobs jobs;
            ASSERT_TRUE(writeMovie(atOnce, codec.code, pictures, jobs.runner(), 3));
        }

        const ProbedMovie expected = probeMovie(alone);
        const ProbedMovie written = probeMovie(atOnce);
        ASSERT_EQ(written.streams.size(), 1U);
        ASSERT_EQ(expected.streams.size(), 1U);
        const auto& expectedSamples = expected.streams[0].samples;
        const auto& writtenSamples = written.streams[0].samples;
        ASSERT_EQ(writtenSamples.size(), expectedSamples.size());
        for (std::size_t i = 0; i < writtenSamples.size(); ++i) {
            EXPECT_DOUBLE_EQ(writtenSamples[i].startSeconds, expectedSamples[i].startSeconds);
            EXPECT_DOUBLE_EQ(writtenSamples[i].durationSeconds, expectedSamples[i].durationSeconds);
            EXPECT_EQ(writtenSamples[i].keyFrame, expectedSamples[i].keyFrame) << i;
        }

        const std::vector<QImage> expectedPictures = decodePictures(alone);
        const std::vector<QImage> writtenPictures = decodePictures(atOnce);
        ASSERT_EQ(writtenPictures.size(), expectedPictures.size());
        const bool exact = codec.codecId != AV_CODEC_ID_MPEG4;
        for (std::size_t i = 0; i < writtenPictures.size(); ++i) {
            if (exact) {
                EXPECT_EQ(maxChannelDifference(writtenPictures[i], expectedPictures[i]), 0) << i;
            } else {
                EXPECT_LE(meanChannelDifference(writtenPictures[i], expectedPictures[i]), 1.5) << i;
            }
        }
    }
}

// Key frames fall at the fixed interval, whatever the pictures do.
TEST(GroupedVideoEncoder, Mpeg4KeyFramesFallAtTheIntervalOnly)
{
    std::vector<Picture> pictures;
    for (int i = 0; i < 30; ++i) {
        // Every picture another scene.
        pictures.push_back({ testPicture(96, 64, i % 4), 1.0 / 30.0 });
    }
    TempDir dir;
    const QString path = dir.file(QStringLiteral("m.mov"));
    ThreadJobs jobs;
    ASSERT_TRUE(writeMovie(path, QStringLiteral("mp4v"), pictures, jobs.runner(), 2));
    const ProbedMovie movie = probeMovie(path);
    ASSERT_EQ(movie.streams.size(), 1U);
    ASSERT_EQ(movie.streams[0].samples.size(), 30U);
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(movie.streams[0].samples[i].keyFrame, i % kMpeg4KeyFrameInterval == 0) << i;
    }
}

// Keeps the jobs handed to it until the test runs them.
class HeldJobs {
public:
    JobRunner runner()
    {
        return [this](std::function<void()> job) {
            const std::lock_guard lock(mutex_);
            held_.push_back(std::move(job));
        };
    }

    [[nodiscard]] std::vector<std::function<void()>> take()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(held_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> held_;
};

// A track given up half way stops its runs without waiting for them: close() returns
// while one run's job has not started and another waits for pictures, and both end.
TEST(GroupedVideoEncoder, ATrackGivenUpStopsItsRuns)
{
    HeldJobs jobs;
    TempDir dir;
    PictureTrackWriter writer;
    writer.setSettings({ QStringLiteral("mp4v"), quality::High, depth::CodecDefault });
    writer.setJobRunner(jobs.runner(), 2, 2 * kMpeg4KeyFrameInterval);
    ASSERT_TRUE(writer.createTrack(dir.file(QStringLiteral("m.mov")), 320, 240, 30.0));
    writer.setFrameDuration(1.0 / 30.0);
    for (int i = 0; i < kMpeg4KeyFrameInterval + 5; ++i) {
        ASSERT_TRUE(writer.addPicture(testPicture(320, 240, i % 3)));
    }
    std::vector<std::function<void()>> runs = jobs.take();
    ASSERT_EQ(runs.size(), 2U);
    // The second run encodes its five pictures, then waits for more.
    auto waiting = std::async(std::launch::async, std::move(runs[1]));
    ASSERT_EQ(waiting.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);

    auto closing = std::async(std::launch::async, [&writer] { writer.close(); });
    ASSERT_EQ(closing.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(waiting.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    auto unstarted = std::async(std::launch::async, std::move(runs[0]));
    EXPECT_EQ(unstarted.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

} // namespace
