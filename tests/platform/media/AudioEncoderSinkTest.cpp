#include "platform/media/AudioEncoderSink.h"

#include "platform/media/AudioExporterRegistry.h"
#include "platform/media/AudioFixtures.h"
#include "support/TempDir.h"

#include <chrono>
#include <cmath>
#include <future>
#include <map>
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
// it as the encoder is to the tone itself, whatever blocks the sound came in and
// wherever the track ends against the pieces.
TEST(AudioEncoderSink, AacPiecesJoinWithoutClickOrGap)
{
    TempDir dir;
    const AudioEncoding aac { AV_CODEC_ID_AAC, kRate, 2, 128000 };
    constexpr int64_t kFrame = 1024;
    // More pieces than the sink has encoders, so that an encoder takes a piece after
    // skipping those between.
    constexpr int64_t kPieces = (AudioEncoderSink::kPieceEncoders + 1) * kPieceSamples;
    struct Case {
        const char* end;
        int64_t samples;
        int block;
        int jobsAtOnce;
    };
    const Case cases[] = {
        { "in a piece's frame", kPieces + 100 * kFrame + 3000, 4096, 6 },
        { "in a piece's frame", kPieces + 100 * kFrame + 3000, 1000, 1 },
        { "in a piece's frame", kPieces + 100 * kFrame + 3000, 1 << 20, 6 },
        { "with a piece", kPieces, 4096, 6 },
        { "in the next piece's lead-in", kPieces - 5 * kFrame - 700, 4096, 6 },
        { "in the frame after a piece", kPieces + 500, 4096, 6 },
        { "with the frame after a piece", kPieces + kFrame, 4096, 6 },
    };

    // One encoder's track of each length, its error against the ideal tone and its
    // largest step, up to the track's abrupt end: there the tone stops, and encoders
    // differ most.
    struct Reference {
        audiofixtures::DecodedSound sound;
        double error = 0.0;
        double step = 0.0;
    };
    std::map<int64_t, Reference> references;
    const auto tone = [](int64_t n) {
        return kToneLevel
            * std::sin(2.0 * std::numbers::pi * kToneHz * static_cast<double>(n) / kRate);
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "ends " << test.end << ", blocks of " << test.block);
        const int64_t steady = test.samples - 2048;
        if (!references.contains(test.samples)) {
            auto one = writeTone(dir.file(QStringLiteral("one.mov")), aac, test.samples, 4096);
            ASSERT_TRUE(one);
            ASSERT_GE(one->frameCount(), test.samples);
            Reference reference { std::move(*one) };
            for (int64_t n = 0; n < steady; ++n) {
                reference.error = std::max(reference.error,
                    std::abs(reference.sound.samples[static_cast<size_t>(n * 2)] - tone(n)));
            }
            reference.step = largestStep(reference.sound, 2048, steady);
            references.emplace(test.samples, std::move(reference));
        }
        const Reference& one = references.at(test.samples);

        audiofixtures::ThreadPerJob threads;
        const auto pieces = writeTone(dir.file(QStringLiteral("pieces.mov")), aac, test.samples,
            test.block, ParallelEncoding { threads.run(), test.jobsAtOnce });
        ASSERT_TRUE(pieces);
        EXPECT_EQ(pieces->frameCount(), one.sound.frameCount());
        double difference = 0.0;
        for (size_t i = 0; i < static_cast<size_t>(steady * 2); ++i) {
            difference = std::max(difference,
                static_cast<double>(std::abs(pieces->samples[i] - one.sound.samples[i])));
        }
        EXPECT_LT(difference, one.error);
        // Over the whole track, so that every join counts.
        EXPECT_LE(largestStep(*pieces, 2048, steady), one.step * 1.05);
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
