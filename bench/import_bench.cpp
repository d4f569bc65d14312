// Times a picture import through the real project window (offscreen): from AddFiles with
// a folder of photos to the release of the job, with one row per photo in the list.
// Prints the wall time, the processor time and the peak memory, and for comparison one
// thread decoding the same files in full.
//
// The photos (4000 x 3000 JPEG, about 3 MB each at quality 90, every tenth stored with
// orientation 6) are drawn once into a cache folder and reused.
//
// Usage: bench_import_bench [options]
//   --folder PATH         the cache folder (default: ~/.cache/quillreel-import-bench)
//   --count N             how many photos (default 1000)
//   --comparison-files N  decode only the first N in full for the comparison (0: none)
#include "BuildBenchMeasure.h"
#include "ImportBenchPhotos.h"

#include "foundation/ThreadTVQ.h"
#include "mainwindow/wndMain.h"
#include "moviebuild/wndErrors.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImageReader>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr int kNoiseAmplitude = 12;

struct Options {
    QString folder;
    int count = 1000;
    int comparisonFiles = -1; // all
};

std::optional<Options> parse(const QStringList& arguments)
{
    Options options;
    options.folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                         .filePath(QStringLiteral("quillreel-import-bench"));
    for (qsizetype k = 1; k < arguments.size(); ++k) {
        const QString& argument = arguments[k];
        const bool hasValue = k + 1 < arguments.size();
        bool ok = true;
        if (argument == QLatin1String("--folder") && hasValue) {
            options.folder = arguments[++k];
        } else if (argument == QLatin1String("--count") && hasValue) {
            options.count = arguments[++k].toInt(&ok);
            ok = ok && options.count > 0;
        } else if (argument == QLatin1String("--comparison-files") && hasValue) {
            options.comparisonFiles = arguments[++k].toInt(&ok);
            ok = ok && options.comparisonFiles >= 0;
        } else {
            return std::nullopt;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    return options;
}

double cpuSecondsNow()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return bench::cpuSeconds(usage);
}

// Reads every file once, so both runs find them in the page cache.
qint64 warmUp(const QStringList& paths)
{
    qint64 bytes = 0;
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd()) {
                bytes += file.read(1 << 20).size();
            }
        }
    }
    return bytes;
}

void printFigures(const char* label, const bench::RunFigures& run, int files)
{
    std::printf("%-40s %8.2f s wall %8.2f s cpu %7.0f MiB peak %8.1f files/s\n", label,
        run.wallSeconds, run.cpuSeconds, run.peakMiB,
        run.wallSeconds > 0 ? files / run.wallSeconds : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const std::optional<Options> options = parse(QApplication::arguments());
    if (!options) {
        std::fprintf(stderr,
            "usage: bench_import_bench [--folder PATH] [--count N] [--comparison-files N]\n");
        return 2;
    }

    const bench::Clock::time_point drawing = bench::Clock::now();
    if (!bench::ensurePhotos(options->folder, options->count, kNoiseAmplitude)) {
        std::fprintf(stderr, "could not write the photos into %s\n", qPrintable(options->folder));
        return 1;
    }
    QStringList paths;
    for (int index = 0; index < options->count; ++index) {
        paths << QDir(options->folder).filePath(bench::photoName(index));
    }
    const QStringList inFolder
        = QDir(options->folder)
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (inFolder.size() != options->count) {
        std::fprintf(stderr, "%s holds %lld items; give a folder of its own for %d photos\n",
            qPrintable(options->folder), static_cast<long long>(inFolder.size()), options->count);
        return 1;
    }
    const double megabytes = static_cast<double>(warmUp(paths)) / 1e6;
    std::printf("%d photos of %d x %d, %.0f MB (%.2f MB each), ready in %.1f s, in %s\n",
        options->count, bench::kPhotoWidth, bench::kPhotoHeight, megabytes,
        megabytes / options->count, bench::secondsSince(drawing), qPrintable(options->folder));
    std::printf("%d cores\n", QThread::idealThreadCount());

    // The import, through the window as a drop would start it.
    bench::RunFigures import;
    int rows = 0;
    int errorLogs = 0;
    {
        wndMain window;
        window.iThisNewDocCount = 1;
        window.LoadDataFromFileString(QString(), false);
        const bool peakReset = bench::resetPeakResident();
        const double residentBefore = bench::residentMiB();
        const double cpuBefore = cpuSecondsNow();
        const bench::Clock::time_point start = bench::Clock::now();
        window.AddFiles({ QFileInfo(options->folder) });
        if (window.myAddThread) {
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                if (!window.myAddThread) {
                    loop.quit();
                }
            });
            poll.start(1);
            loop.exec();
        }
        import.wallSeconds = bench::secondsSince(start);
        import.cpuSeconds = cpuSecondsNow() - cpuBefore;
        import.peakMiB = bench::peakResidentMiB();
        rows = window.project().rowCount();
        errorLogs = static_cast<int>(wndErrors::LogsFor(&window).size());
        std::printf("resident before the import %.0f MiB%s\n", residentBefore,
            peakReset ? "" : " (peak not reset: it includes start-up)");
        for (wndErrors* log : wndErrors::LogsFor(&window)) {
            delete log;
        }
    }
    printFigures("import (window, AddFiles to release)", import, options->count);
    std::printf("  %d rows in the list, %d error log(s)\n", rows, errorLogs);

    // One thread decoding the same files in full, as the import did before.
    const int comparisonFiles = options->comparisonFiles < 0
        ? options->count
        : std::min(options->comparisonFiles, options->count);
    if (comparisonFiles > 0) {
        bench::RunFigures full;
        (void)bench::resetPeakResident();
        const double cpuBefore = cpuSecondsNow();
        const bench::Clock::time_point start = bench::Clock::now();
        int decoded = 0;
        for (int index = 0; index < comparisonFiles; ++index) {
            QImageReader reader(paths[index]);
            reader.setAutoTransform(true);
            decoded += reader.read().isNull() ? 0 : 1;
        }
        full.wallSeconds = bench::secondsSince(start);
        full.cpuSeconds = cpuSecondsNow() - cpuBefore;
        full.peakMiB = bench::peakResidentMiB();
        const QByteArray label = QByteArray("one thread, full decode (")
            + QByteArray::number(comparisonFiles) + " files)";
        printFigures(label.constData(), full, comparisonFiles);
        std::printf("  %d decoded; for %d files about %.1f s\n", decoded, options->count,
            full.wallSeconds * options->count / comparisonFiles);
    }
    return rows == options->count && errorLogs == 0 ? 0 : 1;
}
