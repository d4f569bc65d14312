// Times one 1920 x 1080 transition picture: our blending (every effect, with the maps'
// building time apart; a few of each group in detail), FFmpeg's xfade filter on the same two
// pictures when the ffmpeg program is installed (every xfade transition that one of our
// effects matches, against ours with and without its map's building shared out over the
// pictures of one transition), and a plain copy that moves as many bytes through memory as
// one composed picture does (the memory limit). All of it twice: in 32-bit RGB, and in the
// 8-bit 4:2:0 that movies are encoded from.
#include "moviebuild/transitions/PixelBlend.h"
#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/TransitionCodes.h"
#include "moviebuild/transitions/TransitionEffect.h"
#include "moviebuild/transitions/WipeMapBuilder.h"
#include "moviebuild/transitions/Yuv420Blend.h"
#include "platform/media/Yuv420Conversion.h"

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
#include <functional>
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

// A picture in 8-bit 4:2:0, as the encoder takes it.
class Yuv420Picture {
public:
    explicit Yuv420Picture(const QImage& image)
        : luma_(static_cast<std::size_t>(kWidth) * kHeight)
        , blue_(luma_.size() / 4)
        , red_(luma_.size() / 4)
    {
        const media::Yuv420Conversion conversion(false);
        conversion.convertRows({ image.constBits(), image.bytesPerLine(), kWidth, kHeight },
            { luma_.data(), kWidth, blue_.data(), kWidth / 2, red_.data(), kWidth / 2 }, 0,
            kHeight / 2);
    }

    [[nodiscard]] ConstYuv420Rows rows() const
    {
        return { { luma_.data(), blue_.data(), red_.data() }, { kWidth, kWidth / 2, kWidth / 2 } };
    }
    [[nodiscard]] Yuv420Rows rowsToWrite()
    {
        return { { luma_.data(), blue_.data(), red_.data() }, { kWidth, kWidth / 2, kWidth / 2 },
            kWidth, kHeight };
    }

    // The planes as 4:4:4 (each colour sample repeated over its four pixels), which is
    // the nearest to 4:2:0 that xfade takes.
    [[nodiscard]] bool writeAs444(const QString& path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        QByteArray plane(static_cast<qsizetype>(kWidth) * kHeight, Qt::Uninitialized);
        for (const auto* chroma : { &blue_, &red_ }) {
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    plane[static_cast<qsizetype>(y) * kWidth + x] = static_cast<char>(
                        (*chroma)[static_cast<std::size_t>((y / 2) * (kWidth / 2) + x / 2)]);
                }
            }
            if (chroma == &blue_
                && file.write(reinterpret_cast<const char*>(luma_.data()),
                       static_cast<qint64>(luma_.size()))
                    != static_cast<qint64>(luma_.size())) {
                return false;
            }
            if (file.write(plane) != plane.size()) {
                return false;
            }
        }
        return true;
    }

private:
    std::vector<std::uint8_t> luma_;
    std::vector<std::uint8_t> blue_;
    std::vector<std::uint8_t> red_;
};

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

// Composes one picture at a progress on a pool, in one of the two layouts.
using Composer = std::function<void(double progress, RowPool& pool)>;

Composer rgbComposer(
    const TransitionEffect& effect, const QImage& from, const QImage& to, QImage& out)
{
    return [&effect, a = ConstPixelRows { from.constBits(), from.bytesPerLine() },
               b = ConstPixelRows { to.constBits(), to.bytesPerLine() },
               o = PixelRows { out.bits(), out.bytesPerLine() }](
               double progress, RowPool& pool) { effect.compose(a, b, o, progress, &pool); };
}

Composer yuv420Composer(const TransitionEffect& effect, const Yuv420Picture& from,
    const Yuv420Picture& to, Yuv420Picture& out)
{
    return [&effect, a = from.rows(), b = to.rows(), o = out.rowsToWrite()](
               double progress, RowPool& pool) { effect.compose420(a, b, o, progress, &pool); };
}

Timing timeEffect(const Composer& compose, RowPool& pool)
{
    return timePictures([&](int k) { compose(static_cast<double>(k) / (kFrames - 1), pool); });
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

    // The same in 4:2:0, a byte and a half a pixel.
    [[nodiscard]] static PlainCopy forYuv420Map(std::size_t mapBytesPerPixel)
    {
        return PlainCopy(
            (3 * static_cast<std::size_t>(kWidth) * 3 / 2 + kWidth * mapBytesPerPixel) / 2);
    }

    [[nodiscard]] static PlainCopy ofOneYuv420Picture()
    {
        return PlainCopy(static_cast<std::size_t>(kWidth) * 3 / 2);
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
double timeAgainstCopy(const Composer& compose, PlainCopy& copy, RowPool& pool)
{
    constexpr int kRounds = 3;
    double best = HUGE_VAL;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<double> ratios;
        for (int k = round; k < kFrames; k += kRounds) {
            auto start = Clock::now();
            copy.run(pool);
            const double copyMs = millisecondsSince(start);
            start = Clock::now();
            compose(static_cast<double>(k) / (kFrames - 1), pool);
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
std::optional<double> runFfmpeg(
    const QString& program, const QString& dir, const QString& pixelFormat, const QString& graph)
{
    const QString size = QStringLiteral("%1x%2").arg(kWidth).arg(kHeight);
    QStringList arguments { QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
        QStringLiteral("-benchmark") };
    for (const QString& name : { QStringLiteral("a."), QStringLiteral("b.") }) {
        arguments << QStringLiteral("-f") << QStringLiteral("rawvideo")
                  << QStringLiteral("-pix_fmt") << pixelFormat << QStringLiteral("-s") << size
                  << QStringLiteral("-framerate") << QString::number(kFrameRate)
                  << QStringLiteral("-i") << dir + u'/' + name + pixelFormat;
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
    const QString& program, const QString& dir, const QString& pixelFormat, const QString& graph)
{
    constexpr int kRuns = 3;
    std::optional<double> fastest;
    for (int run = 0; run < kRuns; ++run) {
        const std::optional<double> total = runFfmpeg(program, dir, pixelFormat, graph);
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
    const Yuv420Picture from420(from);
    const Yuv420Picture to420(to);
    Yuv420Picture out420(from);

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
    Worst worstRatio420;
    std::vector<double> buildTimes;
    std::vector<double> ratios;
    std::vector<double> ratios420;
    std::map<std::size_t, PlainCopy> copies; // by the map's bytes per pixel
    std::map<std::size_t, PlainCopy> copies420;
    // Per effect with an xfade equivalent: the effect, to be timed beside xfade, and
    // building its map (median of a few builds), which a transition pays once.
    struct Ours {
        std::optional<TransitionEffect> effect;
        double buildMs = 0;
        double againstOnePicture = 0; // composing against a copy of one picture
        double againstOnePicture420 = 0;
    };
    std::map<int, Ours> ours;
    PlainCopy onePicture = PlainCopy::ofOnePicture();
    PlainCopy onePicture420 = PlainCopy::ofOneYuv420Picture();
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
        const Composer rgb = rgbComposer(*effect, from, to, out);
        const Composer yuv420 = yuv420Composer(*effect, from420, to420, out420);
        const double ratio = timeAgainstCopy(rgb, copy, pool);
        ratios.push_back(ratio);
        if (ratio > worstRatio.value) {
            worstRatio = { code, ratio };
        }
        PlainCopy& copy420
            = copies420.try_emplace(mapBytesPerPixel, PlainCopy::forYuv420Map(mapBytesPerPixel))
                  .first->second;
        const double ratio420 = timeAgainstCopy(yuv420, copy420, pool);
        ratios420.push_back(ratio420);
        if (ratio420 > worstRatio420.value) {
            worstRatio420 = { code, ratio420 };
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
            ours[code]
                = { effect, builds[builds.size() / 2], timeAgainstCopy(rgb, onePicture, pool),
                      timeAgainstCopy(yuv420, onePicture420, pool) };
        }
        if (name == named.end()) {
            continue;
        }
        const Timing all = timeEffect(rgb, pool);
        const Timing one = timeEffect(rgb, onePool);
        std::printf("%-26s %7.1f ms %11.3f / %6.3f %13.3f / %6.3f %9.2fx\n", name->name,
            code == kCrossFadeCode ? 0.0 : buildMs, all.medianMs, all.fastestMs, one.medianMs,
            one.fastestMs, ratio);
        const Timing all420 = timeEffect(yuv420, pool);
        const Timing one420 = timeEffect(yuv420, onePool);
        std::printf("%-26s %10s %11.3f / %6.3f %13.3f / %6.3f %9.2fx\n", "  in 4:2:0", "",
            all420.medianMs, all420.fastestMs, one420.medianMs, one420.fastestMs, ratio420);
    }
    std::sort(buildTimes.begin(), buildTimes.end());
    std::sort(ratios.begin(), ratios.end());
    std::printf("\nall %zu effects against a plain copy of the bytes each reads and writes, "
                "timed beside each picture (all threads): worst %.2fx (%d), median %.2fx\n",
        everyEffect.size(), worstRatio.value, worstRatio.code,
        ratios.empty() ? 0.0 : ratios[ratios.size() / 2]);
    std::sort(ratios420.begin(), ratios420.end());
    std::printf("the same in 4:2:0, against a copy of the 4:2:0 bytes: worst %.2fx (%d), "
                "median %.2fx\n",
        worstRatio420.value, worstRatio420.code,
        ratios420.empty() ? 0.0 : ratios420[ratios420.size() / 2]);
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
    for (auto& [mapBytesPerPixel, copy] : copies420) {
        const Timing copyTiming = timePictures([&](int) { copy.run(pool); });
        std::printf("4:2:0: plain copy of %zu bytes (map of %zu bytes a pixel): %.3f / %.3f ms "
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
        || !writePlanar(to, dir.filePath(QStringLiteral("b.gbrap")))
        || !from420.writeAs444(dir.filePath(QStringLiteral("a.yuv444p")))
        || !to420.writeAs444(dir.filePath(QStringLiteral("b.yuv444p")))) {
        std::printf("\ncould not write the xfade inputs\n");
        return 1;
    }
    const double seconds = static_cast<double>(kFrames) / kFrameRate;
    // xfade in FFmpeg 5.1 takes no 4:2:0: against our 4:2:0 it runs in 4:4:4 (yuv444p),
    // its cheapest colour format, three bytes a pixel; against our RGB in planar RGB with
    // alpha (gbrap), four.
    const QString rgbFormat = QStringLiteral("gbrap");
    const QString yuvFormat = QStringLiteral("yuv444p");
    const QString repeatOnly = QStringLiteral("[b]nullsink;[a]null");
    const std::optional<double> baseline = fastestFfmpeg(ffmpeg, dir.path(), rgbFormat, repeatOnly);
    const std::optional<double> baseline444
        = fastestFfmpeg(ffmpeg, dir.path(), yuvFormat, repeatOnly);
    std::printf("\nffmpeg xfade (%d pictures, fastest of 3 runs; net = minus a run that repeats "
                "both inputs and composes nothing); xfade takes no 4:2:0, so against ours in "
                "4:2:0 it runs in yuv444p, against ours in RGB in gbrap\n",
        kFrames);
    if (baseline && baseline444) {
        std::printf("%-26s %10.3f ms/picture (gbrap), %.3f (yuv444p)\n", "repeating inputs only",
            *baseline / kFrames, *baseline444 / kFrames);
    }
    // The build composes each 4:2:0 picture on one thread (the one encoding it), so that
    // figure is given too.
    std::printf("%-12s %5s | %9s %9s %9s %8s %9s %8s | %9s %9s %9s %8s %9s %8s | %9s %8s\n", "",
        "ours", "xfade", "ours", "+ map", "x faster", "with map", "vs copy", "xfade", "ours",
        "+ map", "x faster", "with map", "vs copy", "one thread", "x faster");
    std::printf("%-12s %5s | %9s %9s %9s %8s %9s %8s | %9s %9s %9s %8s %9s %8s | %9s %8s\n", "",
        "code", "gbrap", "RGB ms", "ms", "", "", "(one)", "yuv444p", "4:2:0 ms", "ms", "", "",
        "(one)", "+ map ms", "with map");
    const auto oursBeside = [&](const Composer& compose, RowPool& threads) {
        // Ours timed right after xfade, so that both meet the same load, and like xfade
        // the fastest of three: here the lowest of three rounds' medians.
        double composeMs = HUGE_VAL;
        for (int round = 0; round < 3; ++round) {
            composeMs = std::min(composeMs, timeEffect(compose, threads).medianMs);
        }
        return composeMs;
    };
    for (const XfadeCase& x : xfadeCases) {
        const QString graph = QStringLiteral("[a][b]xfade=transition=%1:duration=%2:offset=0")
                                  .arg(QString::fromLatin1(x.transition))
                                  .arg(seconds, 0, 'f', 3);
        const Ours& mine = ours[x.code];
        const std::optional<double> total = fastestFfmpeg(ffmpeg, dir.path(), rgbFormat, graph);
        const double rgbMs = oursBeside(rgbComposer(*mine.effect, from, to, out), pool);
        const std::optional<double> total444 = fastestFfmpeg(ffmpeg, dir.path(), yuvFormat, graph);
        const Composer yuv420 = yuv420Composer(*mine.effect, from420, to420, out420);
        const double yuvMs = oursBeside(yuv420, pool);
        const double yuvOneThreadMs = oursBeside(yuv420, onePool);
        if (!total || !total444) {
            continue;
        }
        const double net = baseline ? (*total - *baseline) / kFrames : *total / kFrames;
        const double net444
            = baseline444 ? (*total444 - *baseline444) / kFrames : *total444 / kFrames;
        // A transition of kFrames pictures builds its map once.
        const double rgbWithMap = rgbMs + mine.buildMs / kFrames;
        const double yuvWithMap = yuvMs + mine.buildMs / kFrames;
        const double yuvOneThreadWithMap = yuvOneThreadMs + mine.buildMs / kFrames;
        std::printf("%-12s %5d | %9.3f %9.3f %9.3f %7.1fx %8.1fx %7.2fx | %9.3f %9.3f %9.3f "
                    "%7.1fx %8.1fx %7.2fx | %9.3f %7.1fx\n",
            x.transition, x.code, net, rgbMs, rgbWithMap, net / rgbMs, net / rgbWithMap,
            mine.againstOnePicture, net444, yuvMs, yuvWithMap, net444 / yuvMs, net444 / yuvWithMap,
            mine.againstOnePicture420, yuvOneThreadWithMap, net444 / yuvOneThreadWithMap);
    }
    return 0;
}
