#include "platform/media/GroupedVideoEncoder.h"

#include "MovieProbe.h"
#include "platform/media/CompressionSettings.h"
#include "platform/media/PictureConverter.h"
#include "platform/media/PictureTrackWriter.h"
#include "platform/media/VideoCodecCatalog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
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
    bool madeLater = false; // appended as a picture the writer makes when it wants it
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
        writer.setJobRunner(jobs, runsAtOnce, 4, 4);
    }
    const QSize size = pictures.front().image.size();
    if (!writer.createTrack(path, size.width(), size.height(), 30.0)) {
        return false;
    }
    const std::shared_ptr<PictureConverter> converter = writer.pictureConverter();
    for (const Picture& picture : pictures) {
        writer.setFrameDuration(picture.seconds);
        const bool added = picture.madeLater
            ? writer.addDeferredPicture(
                [converter, image = picture.image] { return converter->convert(image); })
            : writer.addPicture(picture.image);
        if (!added) {
            return false;
        }
    }
    return writer.closeTrack();
}

void expectSameSamples(const QString& path, const QString& expectedPath)
{
    const ProbedMovie expected = probeMovie(expectedPath);
    const ProbedMovie written = probeMovie(path);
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

        expectSameSamples(atOnce, alone);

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

// Pictures made when their encoder wants them give the movie the same pictures appended
// ready give, mixed as they come: the same samples, times, durations, key frames and
// pictures, in runs at once and with one encoder. Where the codec can time it, one made
// later lasts longer than a sample can, so it is written as two samples of one picture.
TEST(GroupedVideoEncoder, PicturesMadeLaterMakeTheMovieReadyOnesMake)
{
    struct Case {
        const char* code;
        int runsAtOnce; // 0: one encoder, no job runner
        bool longPicture;
    };
    for (const Case& c : { Case { "mp4v", 3, false }, Case { "mp4v", 0, false },
             Case { "png ", 2, true }, Case { "avc1", 2, false }, Case { "raw ", 0, true } }) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.runsAtOnce));
        if (!codecWorksAtSize(code, 96, 64)) {
            continue;
        }
        std::vector<Picture> pictures = showPictures(96, 64);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            pictures[i].madeLater = i % 3 != 1;
        }
        if (c.longPicture) {
            // At 30 pictures a second a tick is 1/3000 s: beyond 2^31 ticks.
            pictures.push_back({ testPicture(96, 64, 3), 800000.0, true });
        }
        pictures.push_back({ testPicture(96, 64, 4), 1.0 / 30.0, true });
        std::vector<Picture> ready = pictures;
        for (Picture& picture : ready) {
            picture.madeLater = false;
        }

        TempDir dir;
        const QString readyPath = dir.file(QStringLiteral("ready.mov"));
        const QString mixedPath = dir.file(QStringLiteral("mixed.mov"));
        {
            ThreadJobs jobs;
            const JobRunner runner = c.runsAtOnce > 0 ? jobs.runner() : JobRunner();
            ASSERT_TRUE(writeMovie(readyPath, code, ready, runner, c.runsAtOnce));
            ASSERT_TRUE(writeMovie(mixedPath, code, pictures, runner, c.runsAtOnce));
        }
        expectSameSamples(mixedPath, readyPath);
        const std::vector<QImage> expected = decodePictures(readyPath);
        const std::vector<QImage> written = decodePictures(mixedPath);
        ASSERT_GE(written.size(), pictures.size());
        ASSERT_EQ(written.size(), expected.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(maxChannelDifference(written[i], expected[i]), 0) << i;
        }
    }
}

// A picture its maker cannot make fails the track with the reason, in runs at once
// (reported by a later append or by closing) and with one encoder (at once), and no run
// is left waiting.
TEST(GroupedVideoEncoder, APictureNotMadeFailsTheTrack)
{
    struct Case {
        const char* what;
        std::function<FramePtr()> make;
        int error;
    };
    const std::vector<Case> cases {
        { "none", [] { return FramePtr(); }, AVERROR(ENOMEM) },
        { "another size",
            [] {
                FramePtr frame = makeFrame();
                frame->format = AV_PIX_FMT_YUV420P;
                frame->width = 16;
                frame->height = 16;
                EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
                return frame;
            },
            AVERROR(EINVAL) },
    };
    for (const Case& c : cases) {
        for (const int runsAtOnce : { 2, 0 }) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(runsAtOnce));
            TempDir dir;
            ThreadJobs jobs;
            PictureTrackWriter writer;
            writer.setSettings({ QStringLiteral("mp4v"), quality::High, depth::CodecDefault });
            if (runsAtOnce > 0) {
                writer.setJobRunner(jobs.runner(), runsAtOnce, 2, 2);
            }
            ASSERT_TRUE(writer.createTrack(dir.file(QStringLiteral("m.mov")), 96, 64, 30.0));
            writer.setFrameDuration(1.0 / 30.0);
            const std::shared_ptr<PictureConverter> converter = writer.pictureConverter();
            bool failed = false;
            for (int i = 0; i < 3 * kMpeg4KeyFrameInterval && !failed; ++i) {
                const QImage image = testPicture(96, 64, i % 3);
                failed = i == kMpeg4KeyFrameInterval + 2
                    ? !writer.addDeferredPicture(c.make)
                    : !writer.addDeferredPicture(
                        [converter, image] { return converter->convert(image); });
            }
            if (!failed) {
                EXPECT_FALSE(writer.closeTrack());
            }
            EXPECT_EQ(writer.lastError(), c.error);
            writer.close();
            EXPECT_TRUE(jobs.allEnded(std::chrono::seconds(20)));
        }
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
    writer.setJobRunner(jobs.runner(), 2, 2 * kMpeg4KeyFrameInterval, 1);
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

namespace {

// Lets a test hold a picture's maker while it is making its picture.
class Gate {
public:
    void enter()
    {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        EXPECT_TRUE(changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; }));
    }
    [[nodiscard]] bool waitUntilEntered()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return entered_; });
    }
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

// Closing a track whose pictures are made later neither waits for a maker under way nor
// calls those not started: the one making its picture finishes it, both runs' jobs end
// and nothing the makers held is kept.
TEST(GroupedVideoEncoder, ClosingCallsNoMakerNotStarted)
{
    HeldJobs jobs;
    TempDir dir;
    PictureTrackWriter writer;
    writer.setSettings({ QStringLiteral("mp4v"), quality::High, depth::CodecDefault });
    writer.setJobRunner(jobs.runner(), 2, 1, 2 * kMpeg4KeyFrameInterval);
    ASSERT_TRUE(writer.createTrack(dir.file(QStringLiteral("m.mov")), 96, 64, 30.0));
    writer.setFrameDuration(1.0 / 30.0);
    const std::shared_ptr<PictureConverter> converter = writer.pictureConverter();
    const auto held = std::make_shared<int>(0); // what every maker holds
    std::atomic<int> made { 0 };
    Gate gate;
    for (int i = 0; i < kMpeg4KeyFrameInterval + 5; ++i) {
        ASSERT_TRUE(writer.addDeferredPicture([converter, held, &made, &gate, i] {
            ++made;
            if (i == kMpeg4KeyFrameInterval) {
                gate.enter();
            }
            return converter->convert(testPicture(96, 64, i % 3));
        }));
    }
    std::vector<std::function<void()>> runs = jobs.take();
    ASSERT_EQ(runs.size(), 2U);
    auto making = std::async(std::launch::async, std::move(runs[1]));
    ASSERT_TRUE(gate.waitUntilEntered());

    auto closing = std::async(std::launch::async, [&writer] { writer.close(); });
    EXPECT_EQ(closing.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    gate.open();
    EXPECT_EQ(making.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    auto unstarted = std::async(std::launch::async, std::move(runs[0]));
    EXPECT_EQ(unstarted.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(made.load(), 1);
    runs.clear();
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace
