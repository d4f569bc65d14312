// Times a whole slideshow build: loads a project document with the program's own
// reader and builds it with the program's build engine into the destination given on
// the command line, without dialogs (codec, quality and sound settings come from the
// document; a document without sound settings gets the sound exporter's own defaults,
// as the output says). Prints wall time, processor time and peak memory, and what the movie
// holds. When the ffmpeg program is installed it also times ffmpeg command lines that
// make the equivalent movie (same encoder and quantiser, AAC sound, xfade transitions)
// and prints them beside ours: first the line a skilled user writes (each distinct
// picture written once, pictures decoded at the size needed), then the plain line that
// encodes every frame.
//
// Usage: bench_build_bench <document.qrl> <destination.mov> [options]
//   --no-ffmpeg        time our build only
//   --no-ours          time ffmpeg only
//   --ffmpeg-loop      also time the commonly written ffmpeg line that loops every
//                      picture as an input (-loop 1), decoding it again for each frame
#include "BuildBenchEngine.h"
#include "BuildBenchFfmpeg.h"
#include "BuildBenchMeasure.h"

#include "model/ProjectDocument.h"
#include "model/ProjectModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <optional>

namespace {

struct Options {
    QString documentPath;
    QString destinationPath;
    bool ours = true;
    bool ffmpeg = true;
    bool ffmpegLoop = false;
};

std::optional<Options> parse(const QStringList& arguments)
{
    Options options;
    QStringList positional;
    for (qsizetype k = 1; k < arguments.size(); ++k) {
        const QString& argument = arguments[k];
        if (argument == QLatin1String("--no-ffmpeg")) {
            options.ffmpeg = false;
        } else if (argument == QLatin1String("--no-ours")) {
            options.ours = false;
        } else if (argument == QLatin1String("--ffmpeg-loop")) {
            options.ffmpegLoop = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else {
            positional << argument;
        }
    }
    if (positional.size() != 2) {
        return std::nullopt;
    }
    options.documentPath = positional[0];
    options.destinationPath = QFileInfo(positional[1]).absoluteFilePath();
    return options;
}

void printRun(const char* label, const bench::RunFigures& run)
{
    std::printf("%-34s %9.2f s wall %9.2f s cpu %8.0f MiB peak", label, run.wallSeconds,
        run.cpuSeconds, run.peakMiB);
    if (run.movie) {
        std::printf("   %lld video samples, %.2f s, %d sound track(s)",
            static_cast<long long>(run.movie->videoSamples), run.movie->durationSeconds,
            run.movie->audioStreams);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const auto options = parse(QApplication::arguments());
    if (!options) {
        std::fprintf(stderr,
            "usage: %s <document.qrl> <destination.mov> [--no-ffmpeg] [--no-ours] "
            "[--ffmpeg-loop]\n",
            argv[0]);
        return 2;
    }

    QFile file(options->documentPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(options->documentPath));
        return 1;
    }
    const auto loadStart = bench::Clock::now();
    ProjectModel project;
    ProjectDocument::load(project, QString::fromUtf8(file.readAll()));
    file.close();
    const double loadedMiB = bench::residentMiB();
    std::printf("document: %d slides, %d x %d at %.2f fps, codec \"%s\" quality %d; "
                "loaded in %.2f s, %.0f MiB resident after loading\n",
        project.rowCount(), project.myMovieWidth, project.myMovieHeight, project.myFrameRate,
        qPrintable(project.myCodec), project.myQuality, bench::secondsSince(loadStart), loadedMiB);

    std::optional<bench::RunFigures> ours;
    if (options->ours) {
        ours = bench::runOurBuild(project, options->destinationPath);
        if (!ours) {
            return 1;
        }
        printRun("ours", *ours);
        for (const QString& error : ours->errors) {
            std::printf("  build error: %s\n", qPrintable(error));
        }
    }

    // One line a script can gather into a table: "-" where a side was not run.
    QString summary = QStringLiteral("summary slides=%1 resident_after_load_mib=%2")
                          .arg(project.rowCount())
                          .arg(loadedMiB, 0, 'f', 0);
    const auto addSummary
        = [&summary](const char* key, const std::optional<bench::RunFigures>& run) {
              summary += QStringLiteral(" %1=").arg(QLatin1String(key))
                  + (run ? QStringLiteral("%1s/%2MiB")
                               .arg(run->wallSeconds, 0, 'f', 2)
                               .arg(run->peakMiB, 0, 'f', 0)
                         : QStringLiteral("-"));
          };
    addSummary("ours", ours);

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (options->ffmpeg && ffmpeg.isEmpty()) {
        std::printf("ffmpeg is not installed: no comparison\n");
    }
    const QFileInfo destination(options->destinationPath);
    const auto side
        = [&](bench::FfmpegInputs inputs, const char* suffix, const char* label, const char* key) {
              std::optional<bench::RunFigures> run;
              if (options->ffmpeg && !ffmpeg.isEmpty()) {
                  const QString path = destination.dir().filePath(destination.completeBaseName()
                      + QLatin1String(suffix) + QStringLiteral(".mov"));
                  run = bench::runFfmpeg(ffmpeg, project, path, inputs);
              }
              addSummary(key, run);
              const bool compared = run && ours && ours->wallSeconds > 0 && ours->cpuSeconds > 0;
              // The processor-time ratio moves less than the wall-time one when other
              // programs share the machine.
              summary += QStringLiteral(" %1_ratio=").arg(QLatin1String(key))
                  + (compared ? QString::number(run->wallSeconds / ours->wallSeconds, 'f', 1)
                              : QStringLiteral("-"))
                  + QStringLiteral(" %1_cpu_ratio=").arg(QLatin1String(key))
                  + (compared ? QString::number(run->cpuSeconds / ours->cpuSeconds, 'f', 1)
                              : QStringLiteral("-"));
              if (!run) {
                  return;
              }
              printRun(label, *run);
              if (compared) {
                  std::printf("  ours is %.1f times faster (wall), %.1f times (processor), "
                              "%.2f times ffmpeg's peak memory\n",
                      run->wallSeconds / ours->wallSeconds, run->cpuSeconds / ours->cpuSeconds,
                      run->peakMiB > 0 ? ours->peakMiB / run->peakMiB : 0.0);
              }
          };
    side(bench::FfmpegInputs::SkilledUser, "-ffmpeg-skilled", "ffmpeg (a skilled user's line)",
        "ffmpeg_skilled");
    side(bench::FfmpegInputs::DecodedOnce, "-ffmpeg", "ffmpeg (pictures decoded once)", "ffmpeg");
    if (options->ffmpegLoop) {
        side(bench::FfmpegInputs::LoopedStills, "-ffmpeg-loop", "ffmpeg (-loop 1 stills)",
            "ffmpeg_loop");
    }
    std::printf("%s\n", qPrintable(summary));
    return 0;
}
