#include "platform/media/AudioEncoderSink.h"

#include "platform/media/AudioExporterRegistry.h"
#include "platform/media/AudioFixtures.h"
#include "support/TempDir.h"

#include <chrono>
#include <cmath>
#include <future>
#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace media;

namespace {

constexpr int kRate = 44100;
constexpr double kToneHz = 440.0;
constexpr double kToneLevel = 0.5;
// Where the sink cuts an AAC track: every 256 frames of 1024 samples.
constexpr int64_t kPieceSamples = 256 * 1024;

// A track of a steady tone, handed to the sink in blocks of blockSamples.
std::optional<audiofixtures::DecodedSound> writeTone(const QString& path,
    const AudioEncoding& encoding, int64_t samples, int blockSamples,
    const ParallelEncoding& parallel = {})
{
    if (!audiofixtures::writeBytes(path, {})) {
        return std::nullopt;
    }
    int status = 0;
    auto sink = AudioEncoderSink::open(path, "mov", encoding, status, parallel);
    if (!sink) {
        ADD_FAILURE() << "cannot open: " << errorText(status);
        return std::nullopt;
    }
    EXPECT_EQ(sink->sampleFormat(), AV_SAMPLE_FMT_FLTP);
    std::vector<std::vector<float>> planes(
        static_cast<size_t>(encoding.channelCount), std::vector<float>(blockSamples));
    for (int64_t done = 0; done < samples; done += blockSamples) {
        const int count = static_cast<int>(std::min<int64_t>(blockSamples, samples - done));
        void* pointers[AV_NUM_DATA_POINTERS] = {};
        for (size_t c = 0; c < planes.size(); ++c) {
            for (int i = 0; i < count; ++i) {
                planes[c][static_cast<size_t>(i)] = static_cast<float>(kToneLevel
                    * std::sin(
                        2.0 * std::numbers::pi * kToneHz * static_cast<double>(done + i) / kRate));
            }
            pointers[c] = planes[c].data();
        }
        status = sink->write(pointers, count);
        if (status < 0) {
            ADD_FAILURE() << "cannot write: " << errorText(status);
            return std::nullopt;
        }
    }
    status = sink->finish();
    if (status < 0) {
        ADD_FAILURE() << "cannot finish: " << errorText(status);
        return std::nullopt;
    }
    return audiofixtures::decodeSound(path);
}

// The largest step between neighbouring samples of the first channel in [from, to).
double largestStep(const audiofixtures::DecodedSound& sound, int64_t from, int64_t to)
{
    double largest = 0.0;
    const int64_t end = std::min(to, sound.frameCount());
    for (int64_t i = std::max<int64_t>(from, 1); i < end; ++i) {
        const auto at = [&](int64_t n) {
            return static_cast<double>(sound.samples[static_cast<size_t>(n * sound.channels)]);
        };
        largest = std::max(largest, std::abs(at(i) - at(i - 1)));
    }
    return largest;
}

} // namespace

// A long AAC track encoded in pieces on several threads plays a steady tone through
// every join without a click or a gap, as long as one encoder's track and as close to
// it as the encoder is to the tone itself, whatever blocks the sound came in.
TEST(AudioEncoderSink, AacPiecesJoinWithoutClickOrGap)
{
    TempDir dir;
    const AudioEncoding aac { AV_CODEC_ID_AAC, kRate, 2, 128000 };
    // More pieces than the sink has encoders, so that an encoder takes a piece after
    // skipping those between, and a tail that is shared among them at the end.
    const int64_t samples = 3 * kPieceSamples + 100 * 1024 + 3000;
    const auto one = writeTone(dir.file(QStringLiteral("one.mov")), aac, samples, 4096);
    ASSERT_TRUE(one);
    ASSERT_GE(one->frameCount(), samples);
    // Up to the track's abrupt end: there the tone stops, and encoders differ most.
    const int64_t steady = samples - 2048;
    const auto tone = [](int64_t n) {
        return kToneLevel
            * std::sin(2.0 * std::numbers::pi * kToneHz * static_cast<double>(n) / kRate);
    };
    double oneError = 0.0;
    for (int64_t n = 0; n < steady; ++n) {
        oneError = std::max(oneError, std::abs(one->samples[static_cast<size_t>(n * 2)] - tone(n)));
    }
    const double oneStep = largestStep(*one, 2048, steady);

    for (const int block : { 4096, 1000, 1 << 20 }) {
        SCOPED_TRACE(testing::Message() << "blocks of " << block);
        audiofixtures::ThreadPerJob threads;
        const auto pieces = writeTone(dir.file(QStringLiteral("pieces.mov")), aac, samples, block,
            ParallelEncoding { threads.run(), block == 1000 ? 1 : 6 });
        ASSERT_TRUE(pieces);
        EXPECT_EQ(pieces->frameCount(), one->frameCount());
        double difference = 0.0;
        for (size_t i = 0; i < static_cast<size_t>(steady * 2); ++i) {
            difference = std::max(
                difference, static_cast<double>(std::abs(pieces->samples[i] - one->samples[i])));
        }
        EXPECT_LT(difference, oneError);
        // Over the whole track, so that every join counts, those of the tail too.
        EXPECT_LE(largestStep(*pieces, 2048, steady), oneStep * 1.05);
        for (int64_t from = 2048; from + 2048 <= steady; from += 2048) {
            const double seconds = static_cast<double>(from) / kRate;
            const double amplitude
                = pieces->toneAmplitude(seconds, seconds + 2048.0 / kRate, kToneHz);
            if (std::abs(amplitude - kToneLevel) > 0.01) {
                ADD_FAILURE() << "the tone is " << amplitude << " at sample " << from;
                break;
            }
        }
    }
}

// Threads that go away drop the pieces they had not started: the track then fails
// with AVERROR_EXIT instead of waiting for them for ever.
TEST(AudioEncoderSink, AacPiecesTheThreadsDropEndTheTrack)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("dropped.mov"));
    ASSERT_TRUE(audiofixtures::writeBytes(path, {}));
    int status = 0;
    auto sink = AudioEncoderSink::open(path, "mov", { AV_CODEC_ID_AAC, kRate, 2, 128000 }, status,
        ParallelEncoding { [](const std::function<void()>&) {}, 1 });
    ASSERT_TRUE(sink) << errorText(status);
    std::packaged_task<int()> write([&sink] {
        const int written = sink->writeSilence(4 * kPieceSamples);
        return written < 0 ? written : sink->finish();
    });
    std::future<int> result = write.get_future();
    std::thread writer(std::move(write));
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        writer.detach();
        FAIL() << "the track waits for pieces nobody encodes";
    }
    writer.join();
    EXPECT_EQ(result.get(), AVERROR_EXIT);
}
