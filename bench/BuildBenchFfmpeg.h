#pragma once

// The ffmpeg side of the build benchmark: an ffmpeg command line that makes the movie
// our build makes from the same project (each slide shown for its duration, xfade
// transitions of the slide's transition length, the last one into black, the
// background looped and cut to the pictures' length, the same encoder and quantiser,
// AAC sound), run as a child process with an argument list and timed with wait4.
//
// Three lines: the one a skilled user writes, which like our build writes each distinct
// picture once and does no needless work; the plain line with every picture decoded
// once; and the commonly written one with -loop 1 stills.

#include "BuildBenchMeasure.h"

#include "model/ProjectModel.h"
#include "moviebuild/transitions/TransitionCodes.h"
#include "platform/media/AudioExportSettings.h"
#include "platform/media/AudioExporterRegistry.h"
#include "platform/media/VideoCodecCatalog.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

enum class FfmpegInputs {
    // As DecodedOnce, and what a skilled user adds: pictures at least twice the movie's
    // size decoded at half size (-lowres 1), the chain in 4:4:4 from the start (xfade
    // refuses 4:2:0, so every cloned frame would be converted to 4:4:4 and back), and
    // repeated pictures dropped (mpdecimate of exact repeats, variable frame rate), so
    // each distinct picture is encoded once.
    SkilledUser,
    DecodedOnce, // one picture per input, held by tpad: each picture decoded and scaled once
    LoopedStills, // -loop 1 -t: the picture decoded and scaled again for every frame
};

// The xfade transition nearest to one of our transition codes.
inline QString xfadeName(int code)
{
    using transitions::WipeGroup;
    static const std::array kEdge { "wiperight", "wipedown", "wipeleft", "wipeup", "diagtl",
        "diagtr", "diagbr", "diagbl" };
    static const std::array kIris { "rectcrop", "circleopen", "vertopen", "horzopen", "circleclose",
        "vertclose", "horzclose" };
    const auto group = transitions::wipeGroupOf(code);
    if (!group) {
        return QStringLiteral("fade"); // the cross-fade, and the random codes
    }
    const std::size_t index = static_cast<std::size_t>(code % 100);
    switch (*group) {
    case WipeGroup::Wipe:
        return QString::fromLatin1(kEdge[index % kEdge.size()]);
    case WipeGroup::Iris:
        return QString::fromLatin1(kIris[index % kIris.size()]);
    case WipeGroup::Radial:
        return QStringLiteral("radial");
    case WipeGroup::Matrix:
        return QStringLiteral("dissolve");
    }
    return QStringLiteral("fade");
}

struct FfmpegCommand {
    QStringList arguments;
    QString filterGraph;
    double lengthSeconds = 0;
};

inline QString number(double value)
{
    return QString::number(value, 'f', 6); // always with a point
}

inline QString colourHex(const QColor& colour)
{
    return QStringLiteral("0x%1").arg(colour.rgb() & 0xFFFFFFu, 6, 16, QChar(u'0'));
}

inline QString turning(int rotateAngleDegrees)
{
    switch (((rotateAngleDegrees % 360) + 360) % 360) {
    case 90:
        return QStringLiteral("transpose=2,"); // counter-clockwise, as our frames turn
    case 180:
        return QStringLiteral("hflip,vflip,");
    case 270:
        return QStringLiteral("transpose=1,");
    default:
        return {};
    }
}

// Whether ffmpeg's JPEG decoder can decode the slide's picture at half size and still
// have at least the movie's size, turned as the slide turns it.
inline bool decodesAtHalfSize(const QRLSlide& slide, const ProjectModel& project)
{
    const bool upright = ((slide.RotateAngle % 180) + 180) % 180 == 90;
    const int width = upright ? slide.Height : slide.Width;
    const int height = upright ? slide.Width : slide.Height;
    const QString suffix = slide.mFile.suffix().toLower();
    return (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        && width / 2 >= project.myMovieWidth && height / 2 >= project.myMovieHeight;
}

inline FfmpegCommand ffmpegCommand(const ProjectModel& project, const QString& outputPath,
    const QString& graphPath, FfmpegInputs inputs)
{
    const bool skilled = inputs == FfmpegInputs::SkilledUser;
    const QString pixels = skilled ? QStringLiteral("yuv444p") : QStringLiteral("yuv420p");
    const double rate = project.myFrameRate;
    const double frame = 1.0 / rate;
    const QString size
        = QStringLiteral("%1:%2").arg(project.myMovieWidth).arg(project.myMovieHeight);

    struct Shown {
        const QRLSlide* slide;
        double transitionSeconds;
    };
    std::vector<Shown> shown;
    for (const auto& row : project.rows()) {
        const auto slide = project.slideWithUID(row.uniqueID);
        if (slide && slide->Duration > 0) {
            const bool hasTransition = slide->Transition != 0 && slide->TransitionDuration > 0;
            shown.push_back({ slide.get(), hasTransition ? slide->TransitionDuration : frame });
        }
    }

    FfmpegCommand command;
    command.arguments << QStringLiteral("-hide_banner") << QStringLiteral("-nostdin")
                      << QStringLiteral("-y");
    QString& graph = command.filterGraph;
    double length = 0; // of the chain so far
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const QRLSlide& slide = *shown[k].slide;
        const double before = k > 0 ? shown[k - 1].transitionSeconds : 0.0;
        const double inputSeconds
            = before + std::max(slide.Duration, 0.01) + shown[k].transitionSeconds;
        if (inputs == FfmpegInputs::LoopedStills) {
            command.arguments << QStringLiteral("-loop") << QStringLiteral("1")
                              << QStringLiteral("-t") << number(inputSeconds);
        }
        if (skilled && decodesAtHalfSize(slide, project)) {
            command.arguments << QStringLiteral("-lowres") << QStringLiteral("1");
        }
        command.arguments << QStringLiteral("-framerate") << number(rate) << QStringLiteral("-i")
                          << slide.mFile.absoluteFilePath();
        graph += QStringLiteral("[%1:v]").arg(k) + turning(slide.RotateAngle)
            + QStringLiteral("scale=%1:force_original_aspect_ratio=decrease,"
                             "pad=%1:(ow-iw)/2:(oh-ih)/2:color=%2,setsar=1,format=%3")
                  .arg(size, colourHex(slide.BackColor), pixels);
        if (inputs != FfmpegInputs::LoopedStills) {
            graph += QStringLiteral(",tpad=stop_mode=clone:stop_duration=%1")
                         .arg(number(inputSeconds - frame));
        }
        graph += QStringLiteral(",fps=%1[s%2];\n").arg(number(rate)).arg(k);
        if (k == 0) {
            length = inputSeconds;
            continue;
        }
        const double offset = length - before;
        graph
            += QStringLiteral("[%1][s%2]xfade=transition=%3:duration=%4:offset=%5[x%2];\n")
                   .arg(k == 1 ? QStringLiteral("s0") : QStringLiteral("x%1").arg(k - 1))
                   .arg(k)
                   .arg(xfadeName(shown[k - 1].slide->Transition), number(before), number(offset));
        length = offset + inputSeconds;
    }
    if (shown.empty()) {
        return command;
    }
    // The last slide's transition leads into black.
    const double last = shown.back().transitionSeconds;
    const std::size_t n = shown.size();
    graph += QStringLiteral("color=c=black:s=%1x%2:r=%3:d=%4,format=%5,setsar=1[black];\n")
                 .arg(project.myMovieWidth)
                 .arg(project.myMovieHeight)
                 .arg(number(rate), number(last), pixels);
    graph
        += QStringLiteral("[%1][black]xfade=transition=%2:duration=%3:offset=%4")
               .arg(n == 1 ? QStringLiteral("s0") : QStringLiteral("x%1").arg(n - 1),
                   xfadeName(shown.back().slide->Transition), number(last), number(length - last));
    graph += skilled ? QStringLiteral(",mpdecimate=hi=0:lo=0:frac=0,format=yuv420p[video]")
                     : QStringLiteral("[video]");
    command.lengthSeconds = length;

    const bool background = !project.BackTrackFile.filePath().isEmpty();
    if (background) {
        command.arguments << QStringLiteral("-stream_loop")
                          << (project.BackTrackLoops ? QStringLiteral("-1") : QStringLiteral("0"))
                          << QStringLiteral("-i") << project.BackTrackFile.absoluteFilePath();
    }
    command.arguments << QStringLiteral("-filter_complex_script") << graphPath
                      << QStringLiteral("-map") << QStringLiteral("[video]");
    const auto codec = media::findVideoCodec(project.myCodec);
    command.arguments << QStringLiteral("-c:v")
                      << QString::fromLatin1(codec ? codec->encoderName : "mpeg4")
                      << QStringLiteral("-q:v")
                      << QString::number(media::quantizerForQuality(project.myQuality))
                      << QStringLiteral("-bf") << QStringLiteral("0");
    if (background) {
        media::AudioExportSettings sound { QStringLiteral("mp4a"), 44100, 2, 16, 128000 };
        if (const auto stored = media::AudioExportSettings::fromBytes(project.mySoundBinSettings)) {
            sound = *stored;
        }
        command.arguments << QStringLiteral("-map") << QStringLiteral("%1:a:0").arg(n)
                          << QStringLiteral("-c:a") << QStringLiteral("aac")
                          << QStringLiteral("-b:a") << QString::number(sound.bitRateBitsPerSecond)
                          << QStringLiteral("-ar") << QString::number(sound.sampleRateHz)
                          << QStringLiteral("-ac") << QString::number(sound.channelCount);
    }
    if (skilled) {
        command.arguments << QStringLiteral("-fps_mode") << QStringLiteral("vfr");
    }
    command.arguments << QStringLiteral("-t") << number(length) << QStringLiteral("-f")
                      << QStringLiteral("mov") << outputPath;
    return command;
}

// Runs a program with an argument list (no shell), its output into logPath, and
// measures it from its own resource usage.
inline std::optional<RunFigures> runTimed(
    const QString& program, const QStringList& arguments, const QString& logPath)
{
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments) {
        storage.push_back(argument.toUtf8());
    }
    std::vector<char*> argv;
    for (QByteArray& bytes : storage) {
        argv.push_back(bytes.data());
    }
    argv.push_back(nullptr);

    const QByteArray log = QFile::encodeName(logPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(
        &actions, 2, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    const auto start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::printf("  could not start %s (errno %d)\n", qPrintable(program), spawned);
        return std::nullopt;
    }
    // The child's own peak is read from its status while it runs: the peak that wait4
    // reports starts from this process's peak, which the child inherited until its exec.
    const QString statusPath = QStringLiteral("/proc/%1/status").arg(child);
    double peakMiB = 0;
    int status = 0;
    rusage usage {};
    pid_t waited = 0;
    while (true) {
        waited = wait4(child, &status, WNOHANG, &usage);
        if (waited != 0 && !(waited < 0 && errno == EINTR)) {
            break;
        }
        peakMiB = std::max(peakMiB, statusMiB("VmHWM", statusPath));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    RunFigures figures;
    figures.wallSeconds = secondsSince(start);
    if (waited != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf(
            "  %s failed; its messages are in %s\n", qPrintable(program), qPrintable(logPath));
        return std::nullopt;
    }
    figures.cpuSeconds = cpuSeconds(usage);
    figures.peakMiB = peakMiB;
    return figures;
}

inline std::optional<RunFigures> runFfmpeg(const QString& ffmpeg, const ProjectModel& project,
    const QString& outputPath, FfmpegInputs inputs)
{
    const QString graphPath = outputPath + QStringLiteral(".filtergraph");
    const FfmpegCommand command = ffmpegCommand(project, outputPath, graphPath, inputs);
    if (command.lengthSeconds <= 0) {
        std::printf("  no slide to show: ffmpeg not run\n");
        return std::nullopt;
    }
    QFile graph(graphPath);
    const QByteArray graphBytes = command.filterGraph.toUtf8();
    if (!graph.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || graph.write(graphBytes) != graphBytes.size()) {
        std::printf("  cannot write %s\n", qPrintable(graphPath));
        return std::nullopt;
    }
    graph.close();
    auto figures = runTimed(ffmpeg, command.arguments, outputPath + QStringLiteral(".log"));
    if (figures) {
        figures->movie = probeMovie(outputPath);
    }
    return figures;
}

} // namespace bench
