// Times the sound track's encoding alone: a stereo 44.1 kHz sound of the reference show's
// length (181 s by default) mixed and encoded by the sound track writer as AAC, once
// with one encoder and once in pieces on a worker pool, interleaved for the given number
// of rounds. Prints wall and processor time of each run and their medians.
//
// Usage: bench_sound_bench [seconds] [rounds] [threads] [sound] [runs]
//   threads: 0 picks the build's number
//   sound: "tone" (a tone and a chirp, the default), "noise" (noise and drums, the
//     densest for the encoder), or a sound file of 20 s or more; the first 20 s are
//     looped into the track
//   runs: "both" (the default), or "one" or "pieces" alone, to count the instructions
//     of one kind under perf stat

#include "BuildBenchMeasure.h"
#include "moviebuild/WorkerPool.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioEncoderSink.h"
#include "platform/media/SoundTrackWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kLoopSeconds = 20.0;

// A 20-second sound file, looped into the track as the reference show's background is:
// a tone and a chirp, or noise and drums.
bool writeLoop(const QString& path, bool noise)
{
    int status = 0;
    auto sink = media::AudioEncoderSink::open(
        path, "wav", { AV_CODEC_ID_PCM_S16LE, kRate, 2, 0 }, status);
    if (!sink) {
        return false;
    }
    const int total = static_cast<int>(kLoopSeconds) * kRate;
    std::vector<int16_t> block(2 * 4096);
    uint32_t random = 12345;
    const auto nextNoise = [&random] {
        random = random * 1664525U + 1013904223U;
        return static_cast<double>(random >> 8) / static_cast<double>(1U << 24) * 2.0 - 1.0;
    };
    for (int done = 0; done < total; done += 4096) {
        const int count = std::min(4096, total - done);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(done + i) / kRate;
            for (int channel = 0; channel < 2; ++channel) {
                double value = 0.0;
                if (noise) {
                    // A kick every half second, a hat every quarter, over steady noise.
                    const double beat = std::fmod(t, 0.5);
                    const double hat = std::fmod(t, 0.25);
                    value = 6000.0 * nextNoise()
                        + 14000.0 * std::exp(-beat * 18.0)
                            * std::sin(2.0 * std::numbers::pi * 55.0 * beat)
                        + 9000.0 * std::exp(-hat * 60.0) * nextNoise();
                } else {
                    value = 12000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * t)
                        + 6000.0 * std::sin(2.0 * std::numbers::pi * 1234.5 * t * (1.0 + t / 40.0));
                }
                block[static_cast<size_t>(2 * i + channel)] = static_cast<int16_t>(value);
            }
        }
        void* planes[1] = { block.data() };
        if (sink->write(planes, count) < 0) {
            return false;
        }
    }
    return sink->finish() == 0;
}

struct Figures {
    double wall = 0.0;
    double cpu = 0.0;
};

Figures encode(const QString& loop, const QString& track, double seconds, WorkerPool* pool)
{
    rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const auto start = bench::Clock::now();
    media::ParallelEncoding parallel;
    if (pool != nullptr) {
        parallel.run = [pool](std::function<void()> job) { (void)pool->submit(std::move(job)); };
        parallel.jobsAtOnce = 2 * pool->threadCount();
    }
    int status = 0;
    auto writer = media::SoundTrackWriter::create(
        track, { AV_CODEC_ID_AAC, kRate, 2, 128000 }, 1, status, parallel);
    auto clip = media::AudioClip::open(loop, 0, kRate, 2, status);
    if (!writer || !clip) {
        std::fprintf(stderr, "cannot open the track or the loop: %d\n", status);
        return {};
    }
    for (double at = 0.0; at < seconds; at += kLoopSeconds) {
        status = writer->lay(0, clip, std::min(kLoopSeconds, seconds - at), at);
    }
    status = writer->finish();
    if (status != 0) {
        std::fprintf(stderr, "encoding failed: %d\n", status);
    }
    rusage after {};
    getrusage(RUSAGE_SELF, &after);
    return { bench::secondsSince(start), bench::cpuSeconds(after) - bench::cpuSeconds(before) };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 181.0;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QString sound = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("tone");
    const QString runs = argc > 5 ? QString::fromLatin1(argv[5]) : QStringLiteral("both");
    const bool runOne = runs != QStringLiteral("pieces");
    const bool runPieces = runs != QStringLiteral("one");
    QTemporaryDir folder;
    QString loop = folder.filePath(QStringLiteral("loop.wav"));
    if (sound != QStringLiteral("tone") && sound != QStringLiteral("noise")) {
        loop = sound;
    } else if (!folder.isValid() || !writeLoop(loop, sound == QStringLiteral("noise"))) {
        std::fprintf(stderr, "cannot write the loop\n");
        return 1;
    }
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1U);
    const int threads = argc > 3 ? std::atoi(argv[3]) : 0;
    WorkerPool pool(threads > 0
            ? threads
            : std::clamp(static_cast<int>(cores / 2U), 1, media::AudioEncoderSink::kPieceEncoders));
    std::vector<double> oneWall, oneCpu, piecesWall, piecesCpu;
    for (int round = 0; round < rounds; ++round) {
        const Figures one = runOne
            ? encode(loop, folder.filePath(QStringLiteral("one.mov")), seconds, nullptr)
            : Figures {};
        const Figures pieces = runPieces
            ? encode(loop, folder.filePath(QStringLiteral("pieces.mov")), seconds, &pool)
            : Figures {};
        std::printf("round %d: one encoder %.2f s wall %.2f s cpu; pieces on %d threads %.2f s "
                    "wall %.2f s cpu\n",
            round + 1, one.wall, one.cpu, pool.threadCount(), pieces.wall, pieces.cpu);
        oneWall.push_back(one.wall);
        oneCpu.push_back(one.cpu);
        piecesWall.push_back(pieces.wall);
        piecesCpu.push_back(pieces.cpu);
    }
    std::printf("summary seconds=%.0f one=%.2fs/%.2fs pieces=%.2fs/%.2fs wall_ratio=%.2f "
                "cpu_ratio=%.2f\n",
        seconds, median(oneWall), median(oneCpu), median(piecesWall), median(piecesCpu),
        median(oneWall) / std::max(median(piecesWall), 1e-9),
        median(piecesCpu) / std::max(median(oneCpu), 1e-9));
    return 0;
}
