// Times one 1920 x 1080 transition picture: our blending (every effect, with the maps'
// building time apart; a few of each group in detail), FFmpeg's xfade filter on the same two
// pictures when the ffmpeg program is installed (every xfade transition that one of our
// effects matches, against ours with and without its map's building shared out over the
// pictures of one transition), and a plain copy that moves as many bytes through memory as
// one composed picture does (the memory limit).
#include "moviebuild/transitions/PixelBlend.h"
#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/TransitionCodes.h"
#include "moviebuild/transitions/TransitionEffect.h"
#include "moviebuild/transitions/WipeMapBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace transitions;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 120;
constexpr int kFrameRate = 30;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QImage picture(quint32 seed)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    quint32 state = seed;
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = qRgb(
                (x + static_cast<int>(seed) * 40) & 255, (y + (state >> 28)) & 255, (x ^ y) & 255);
        }
    }
    return image;
}

// Other programs share the machine, so each picture is timed alone and the median and
// the fastest are reported rather than a mean that one stall can spoil.
struct Timing {
    double medianMs = 0;
    double fastestMs = 0;
};

template <typename Work> Timing timePictures(Work&& work)
{
    work(0); // warm up
    std::vector<double> times;
    for (int k = 0; k < kFrames; ++k) {
        const auto start = Clock::now();
        work(k);
        times.push_back(millisecondsSince(start));
    }
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.front() };
}

Timing timeEffect(const TransitionEffect& effect, const QImage& from, const QImage& to, QImage& out,
    RowPool& pool)
{
    const ConstPixelRows a { from.constBits(), from.bytesPerLine() };
    const ConstPixelRows b { to.constBits(), to.bytesPerLine() };
    const PixelRows o { out.bits(), out.bytesPerLine() };
    return timePictures(
        [&](int k) { effect.compose(a, b, o, static_cast<double>(k) / (kFrames - 1), &pool); });
}

// A copy moving as many bytes as one composed picture: it reads two pictures and a map
// and writes one picture, so the copy reads and writes half of that total each. The
// copy of one picture is the least any composing can move.
class PlainCopy {
public:
    [[nodiscard]] static PlainCopy forMap(std::size_t mapBytesPerPixel)
    {
        return PlainCopy(
            (3 * static_cast<std::size_t>(kWidth) * 4 + kWidth * mapBytesPerPixel) / 2);
    }

    [[nodiscard]] static PlainCopy ofOnePicture()
    {
        return PlainCopy(static_cast<std::size_t>(kWidth) * 4);
    }

    [[nodiscard]] std::size_t bytes() const { return source_.size(); }

    void run(RowPool& pool)
    {
        pool.run(kHeight, [&](int first, int end) {
            const std::size_t offset = static_cast<std::size_t>(first) * rowBytes_;
            std::memcpy(target_.data() + offset, source_.data() + offset,
                static_cast<std::size_t>(end - first) * rowBytes_);
        });
    }

private:
    explicit PlainCopy(std::size_t rowBytes)
        : rowBytes_(rowBytes)
        , source_(rowBytes_ * kHeight, 7)
        , target_(rowBytes_ * kHeight, 0)
    { }

    std::size_t rowBytes_;
    std::vector<unsigned char> source_;
    std::vector<unsigned char> target_;
};

// Other programs share the machine and their load comes and goes, so an effect is held
// against a copy timed right beside each of its pictures. The pictures run in a few
// rounds, each giving the median of its ratios; a busy spell can only raise a round's
// figure, so the lowest round is the one to trust.
double timeAgainstCopy(const TransitionEffect& effect, const QImage& from, const QImage& to,
    QImage& out, PlainCopy& copy, RowPool& pool)
{
    constexpr int kRounds = 3;
    const ConstPixelRows a { from.constBits(), from.bytesPerLine() };
    const ConstPixelRows b { to.constBits(), to.bytesPerLine() };
    const PixelRows o { out.bits(), out.bytesPerLine() };
    double best = HUGE_VAL;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<double> ratios;
        for (int k = round; k < kFrames; k += kRounds) {
            auto start = Clock::now();
            copy.run(pool);
            const double copyMs = millisecondsSince(start);
            start = Clock::now();
            effect.compose(a, b, o, static_cast<double>(k) / (kFrames - 1), &pool);
            ratios.push_back(millisecondsSince(start) / copyMs);
        }
        std::sort(ratios.begin(), ratios.end());
        best = std::min(best, ratios[ratios.size() / 2]);
    }
    return best;
}

// xfade takes planar pictures; handing it raw planar frames keeps decoding and pixel
// format conversion out of the figure.
bool writePlanar(const QImage& image, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray plane(static_cast<qsizetype>(kWidth) * kHeight, Qt::Uninitialized);
    const auto channel = [&](int which) {
        for (int y = 0; y < kHeight; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                const QRgb p = line[x];
                const int value = which == 0 ? qGreen(p)
                    : which == 1             ? qBlue(p)
                    : which == 2             ? qRed(p)
                                             : qAlpha(p);
                plane[static_cast<qsizetype>(y) * kWidth + x] = static_cast<char>(value);
            }
        }
        return file.write(plane) == plane.size();
    };
    return channel(0) && channel(1) && channel(2) && channel(3);
}

// ffmpeg's own wall time for the whole run, from -benchmark. Each input is one raw frame
// that the loop filter repeats from memory, so reading inputs costs next to nothing and
// the run's time is the composing.
std::optional<double> runFfmpeg(const QString& program, const QString& dir, const QString& graph)
{
    const QString size = QStringLiteral("%1x%2").arg(kWidth).arg(kHeight);
    QStringList arguments { QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
        QStringLiteral("-benchmark") };
    for (const QString& name : { QStringLiteral("a.gbrap"), QStringLiteral("b.gbrap") }) {
        arguments << QStringLiteral("-f") << QStringLiteral("rawvideo")
                  << QStringLiteral("-pix_fmt") << QStringLiteral("gbrap") << QStringLiteral("-s")
                  << size << QStringLiteral("-framerate") << QString::number(kFrameRate)
                  << QStringLiteral("-i") << dir + u'/' + name;
    }
    const QString repeat
        = QStringLiteral("loop=loop=-1:size=1:start=0,setpts=N/%1/TB").arg(kFrameRate);
    const QString inputs = QStringLiteral("[0:v]%1[a];[1:v]%1[b];").arg(repeat);
    arguments << QStringLiteral("-filter_complex") << inputs + graph << QStringLiteral("-frames:v")
              << QString::number(kFrames) << QStringLiteral("-f") << QStringLiteral("null")
              << QStringLiteral("-");
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::printf("  ffmpeg failed: %s\n",
            qPrintable(QString::fromLocal8Bit(process.readAllStandardError().right(400))));
        return std::nullopt;
    }
    const QString log = QString::fromLocal8Bit(process.readAllStandardError());
    const QRegularExpressionMatchIterator frames
        = QRegularExpression(QStringLiteral("frame=\\s*(\\d+)")).globalMatch(log);
    QString lastCount;
    for (QRegularExpressionMatchIterator it = frames; it.hasNext();) {
        lastCount = it.next().captured(1);
    }
    if (lastCount.toInt() != kFrames) {
        std::printf("  ffmpeg made %s pictures, not %d\n", qPrintable(lastCount), kFrames);
        return std::nullopt;
    }
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("rtime=([0-9.]+)s")).match(log);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toDouble() * 1000.0;
}

// The fastest of a few runs: other programs' load can only slow a run down, so one
// busy spell would otherwise decide the figure.
std::optional<double> fastestFfmpeg(
    const QString& program, const QString& dir, const QString& graph)
{
    constexpr int kRuns = 3;
    std::optional<double> fastest;
    for (int run = 0; run < kRuns; ++run) {
        const std::optional<double> total = runFfmpeg(program, dir, graph);
        if (!total) {
            return std::nullopt;
        }
        fastest = fastest ? std::min(*fastest, *total) : *total;
    }
    return fastest;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RowPool pool;
    std::printf("Transition pictures at %d x %d, %d pictures per run, %d threads\n\n", kWidth,
        kHeight, kFrames, pool.threadCount());
    const QImage from = picture(1);
    const QImage to = picture(2);

    struct Case {
        int code;
        const char* name;
    };
    const std::vector<Case> named {
        { kCrossFadeCode, "cross-fade" },
        { 1, "wipe: bar left to right" },
        { 41, "wipe: diagonal" },
        { 73, "wipe: barn zig-zag" },
        { 101, "iris: rectangle" },
        { 119, "iris: circle" },
        { 128, "iris: 5-point star" },
        { 130, "iris: heart" },
        { 201, "radial: clock twelve" },
        { 207, "radial: four blades" },
        { 261, "radial: windshield" },
        { 301, "matrix: snake" },
        { 310, "matrix: spiral" },
        { 350, "matrix: waterfall" },
    };
    // FFmpeg's xfade transitions and our effects of the same geometry (xfade's own
    // directions are mirror images of one of ours; its smooth wipes are bars with a
    // wider soft edge).
    struct XfadeCase {
        const char* transition;
        int code;
    };
    const std::vector<XfadeCase> xfadeCases {
        { "fade", kCrossFadeCode },
        { "wipeleft", 1 },
        { "wiperight", 1 },
        { "wipeup", 2 },
        { "wipedown", 2 },
        { "smoothleft", 1 },
        { "smoothright", 1 },
        { "smoothup", 2 },
        { "smoothdown", 2 },
        { "wipetl", 3 },
        { "wipetr", 4 },
        { "wipebr", 5 },
        { "wipebl", 6 },
        { "vertopen", 21 },
        { "vertclose", 21 },
        { "horzopen", 22 },
        { "horzclose", 22 },
        { "diagtl", 41 },
        { "diagbr", 41 },
        { "diagtr", 42 },
        { "diagbl", 42 },
        { "circleopen", 119 },
        { "circleclose", 119 },
        { "radial", 201 },
    };
    const auto hasXfade = [&](int code) {
        return std::any_of(xfadeCases.begin(), xfadeCases.end(),
            [code](const XfadeCase& x) { return x.code == code; });
    };
    std::vector<int> everyEffect { kCrossFadeCode };
    for (const int code : allWipeCodes()) {
        everyEffect.push_back(code);
    }
    QImage out(from.size(), QImage::Format_ARGB32);
    std::printf("%-26s %10s %22s %22s %10s\n", "effect", "map build", "compose all threads",
        "compose one thread", "vs copy");
    std::printf("%-26s %10s %22s %22s\n", "", "", "median / fastest ms", "median / fastest ms");
    RowPool onePool(1);
    struct Worst {
        int code = 0;
        double value = 0;
    };
    Worst slowestBuild;
    Worst worstRatio;
    std::vector<double> buildTimes;
    std::vector<double> ratios;
    std::map<std::size_t, PlainCopy> copies; // by the map's bytes per pixel
    // Per effect with an xfade equivalent: the effect, to be timed beside xfade, and
    // building its map (median of a few builds), which a transition pays once.
    struct Ours {
        std::optional<TransitionEffect> effect;
        double buildMs = 0;
        double againstOnePicture = 0; // composing against a copy of one picture
    };
    std::map<int, Ours> ours;
    PlainCopy onePicture = PlainCopy::ofOnePicture();
    // The process's first map takes its memory fresh from the system, page by page; a
    // map built and dropped first keeps that out of the first effect's build time, as it
    // is out of every later one's.
    (void)TransitionEffect::prepare(1, from.size(), &pool);
    for (const int code : everyEffect) {
        const auto start = Clock::now();
        const auto effect = TransitionEffect::prepare(code, from.size(), &pool);
        const double buildMs = millisecondsSince(start);
        if (!effect) {
            std::printf("%d failed\n", code);
            continue;
        }
        std::size_t mapBytesPerPixel = 0;
        if (effect->map() != nullptr) {
            mapBytesPerPixel = sizeof(*effect->map()->row(0));
            buildTimes.push_back(buildMs);
            if (buildMs > slowestBuild.value) {
                slowestBuild = { code, buildMs };
            }
        }
        PlainCopy& copy = copies.try_emplace(mapBytesPerPixel, PlainCopy::forMap(mapBytesPerPixel))
                              .first->second;
        const double ratio = timeAgainstCopy(*effect, from, to, out, copy, pool);
        ratios.push_back(ratio);
        if (ratio > worstRatio.value) {
            worstRatio = { code, ratio };
        }
        const auto name = std::find_if(
            named.begin(), named.end(), [code](const Case& c) { return c.code == code; });
        if (name == named.end() && !hasXfade(code)) {
            continue;
        }
        if (hasXfade(code)) {
            std::vector<double> builds { buildMs };
            if (effect->map() != nullptr) {
                for (int k = 0; k < 4; ++k) {
                    const auto again = Clock::now();
                    (void)TransitionEffect::prepare(code, from.size(), &pool);
                    builds.push_back(millisecondsSince(again));
                }
            } else {
                builds = { 0.0 };
            }
            std::sort(builds.begin(), builds.end());
            ours[code] = { effect, builds[builds.size() / 2],
                timeAgainstCopy(*effect, from, to, out, onePicture, pool) };
        }
        if (name == named.end()) {
            continue;
        }
        const Timing all = timeEffect(*effect, from, to, out, pool);
        const Timing one = timeEffect(*effect, from, to, out, onePool);
        std::printf("%-26s %7.1f ms %11.3f / %6.3f %13.3f / %6.3f %9.2fx\n", name->name,
            code == kCrossFadeCode ? 0.0 : buildMs, all.medianMs, all.fastestMs, one.medianMs,
            one.fastestMs, ratio);
    }
    std::sort(buildTimes.begin(), buildTimes.end());
    std::sort(ratios.begin(), ratios.end());
    std::printf("\nall %zu effects against a plain copy of the bytes each reads and writes, "
                "timed beside each picture (all threads): worst %.2fx (%d), median %.2fx\n",
        everyEffect.size(), worstRatio.value, worstRatio.code,
        ratios.empty() ? 0.0 : ratios[ratios.size() / 2]);
    std::printf("map builds: median %.1f ms, slowest %.1f ms (%d)\n",
        buildTimes.empty() ? 0.0 : buildTimes[buildTimes.size() / 2], slowestBuild.value,
        slowestBuild.code);
    const auto crossFade = TransitionEffect::prepare(kCrossFadeCode, from.size());
    const Timing made = timePictures([&](int k) {
        out = crossFade->picture(from, to, static_cast<double>(k) / (kFrames - 1), &pool);
    });
    std::printf("%-26s %10s %11.3f / %6.3f\n", "cross-fade as new QImage", "", made.medianMs,
        made.fastestMs);

    for (auto& [mapBytesPerPixel, copy] : copies) {
        const Timing copyTiming = timePictures([&](int) { copy.run(pool); });
        std::printf("plain copy of %zu bytes (map of %zu bytes a pixel): %.3f / %.3f ms "
                    "(median / fastest)\n",
            copy.bytes(), mapBytesPerPixel, copyTiming.medianMs, copyTiming.fastestMs);
    }

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::printf("\nffmpeg not installed: no xfade figures\n");
        return 0;
    }
    QTemporaryDir dir;
    if (!dir.isValid() || !writePlanar(from, dir.filePath(QStringLiteral("a.gbrap")))
        || !writePlanar(to, dir.filePath(QStringLiteral("b.gbrap")))) {
        std::printf("\ncould not write the xfade inputs\n");
        return 1;
    }
    const double seconds = static_cast<double>(kFrames) / kFrameRate;
    const std::optional<double> baseline
        = fastestFfmpeg(ffmpeg, dir.path(), QStringLiteral("[b]nullsink;[a]null"));
    std::printf("\nffmpeg xfade (%d pictures, fastest of 3 runs; net = minus a run that repeats "
                "both inputs and composes nothing)\n",
        kFrames);
    if (baseline) {
        std::printf("%-26s %10.3f ms/picture\n", "repeating inputs only", *baseline / kFrames);
    }
    std::printf("%-12s %5s %12s %12s %11s %10s %13s %12s\n", "", "ours", "xfade net", "ours",
        "ours + map", "x faster", "x faster with", "ours against");
    std::printf("%-12s %5s %12s %12s %11s %10s %13s %12s\n", "", "code", "ms/picture", "ms/picture",
        "ms/picture", "", "map", "one copy");
    for (const XfadeCase& x : xfadeCases) {
        const QString graph = QStringLiteral("[a][b]xfade=transition=%1:duration=%2:offset=0")
                                  .arg(QString::fromLatin1(x.transition))
                                  .arg(seconds, 0, 'f', 3);
        const std::optional<double> total = fastestFfmpeg(ffmpeg, dir.path(), graph);
        if (!total) {
            continue;
        }
        const double net = baseline ? (*total - *baseline) / kFrames : *total / kFrames;
        const Ours& mine = ours[x.code];
        // Ours timed right after xfade, so that both meet the same load, and like xfade
        // the fastest of three: here the lowest of three rounds' medians.
        double composeMs = HUGE_VAL;
        for (int round = 0; round < 3; ++round) {
            composeMs = std::min(composeMs, timeEffect(*mine.effect, from, to, out, pool).medianMs);
        }
        // A transition of kFrames pictures builds its map once.
        const double withMap = composeMs + mine.buildMs / kFrames;
        std::printf("%-12s %5d %12.3f %12.3f %11.3f %9.1fx %12.1fx %11.2fx\n", x.transition, x.code,
            net, composeMs, withMap, net / composeMs, net / withMap, mine.againstOnePicture);
    }
    return 0;
}
