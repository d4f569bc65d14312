#pragma once

// Our side of the build benchmark: the program's own build engine on a copy of the
// loaded project, run on a worker thread as the program runs it, with the time of each
// phase the build announces.

#include "BuildBenchMeasure.h"

#include "model/ProjectModel.h"
#include "moviebuild/BuildObserver.h"
#include "moviebuild/SlideshowBuild.h"
#include "platform/media/AudioExporter.h"
#include "platform/media/AudioSettingsPrompt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

// Notes when each headline of the build appears and when the last picture was
// counted, so the phases (pictures, sounds, saving) can be timed apart, and the
// resident memory at each tenth of the rows, which shows whether it grows with them.
class PhaseClock : public BuildObserver {
public:
    void buildMessage(const QString& text) override
    {
        const std::lock_guard lock(mutex_);
        if (lastPicture_) {
            phases_.emplace_back(QStringLiteral("sounds"), *lastPicture_);
            lastPicture_.reset();
        }
        phases_.emplace_back(text, Clock::now());
    }
    void buildMiniStatus(const QString& text) override
    {
        if (!text.isEmpty()) {
            const std::lock_guard lock(mutex_);
            lastPicture_ = Clock::now();
        }
    }
    void buildProgressValue(int value) override
    {
        const std::lock_guard lock(mutex_);
        if (value >= nextTenth_ * 10 && nextTenth_ <= 10) {
            residentByTenths_.push_back(residentMiB());
            nextTenth_ = value / 10 + 1;
        }
    }
    [[nodiscard]] std::vector<double> residentByTenths() const
    {
        const std::lock_guard lock(mutex_);
        return residentByTenths_;
    }
    [[nodiscard]] std::vector<std::pair<QString, Clock::time_point>> phases() const
    {
        const std::lock_guard lock(mutex_);
        return phases_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<QString, Clock::time_point>> phases_;
    std::optional<Clock::time_point> lastPicture_;
    std::vector<double> residentByTenths_;
    int nextTenth_ = 0;
};

// Answers the audio settings question without a person: the exporter's own default
// settings, said once on the output, never a dialog to wait for.
class DefaultAudioSettings : public media::AudioSettingsPrompt {
public:
    std::optional<media::AudioExportSettings> ask(
        const media::AudioExporter& exporter, const media::AudioStreamFormat&) override
    {
        const std::lock_guard lock(mutex_);
        if (!said_) {
            std::printf("  the document stores no audio settings: using the default settings of "
                        "%s\n",
                qPrintable(exporter.name()));
            said_ = true;
        }
        return exporter.defaultSettings();
    }

private:
    std::mutex mutex_;
    bool said_ = false;
};

inline std::optional<RunFigures> runOurBuild(const ProjectModel& loaded, const QString& destination)
{
    const bool peakReset = resetPeakResident();
    rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const auto start = Clock::now();

    DefaultAudioSettings audioSettings;
    SlideshowBuildOptions options;
    options.sound.prompt = &audioSettings;
    SlideshowBuild build(loaded.deepCopy(), options);
    const std::int32_t reserved = build.prepareDestination(QFileInfo(destination));
    if (reserved != 0) {
        std::printf("  the destination cannot be written (code %d)\n", reserved);
        return std::nullopt;
    }
    if (!build.createTrack()) {
        std::printf("  the movie track cannot be made (%s)\n",
            media::errorText(build.trackError()).c_str());
        return std::nullopt;
    }

    // The build runs on a worker thread while this thread's event loop stays free,
    // as in the program, so anything the build hands to the interface thread is served.
    PhaseClock phases;
    bool built = false;
    QEventLoop loop;
    std::jthread worker([&] {
        built = build.run(&phases);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    const std::int32_t deleted = build.deleteTemporaryMovie();

    const auto end = Clock::now();
    RunFigures figures;
    figures.wallSeconds = std::chrono::duration<double>(end - start).count();
    rusage after {};
    getrusage(RUSAGE_SELF, &after);
    figures.cpuSeconds = cpuSeconds(after) - cpuSeconds(before);
    figures.peakMiB = peakReset ? peakResidentMiB() : static_cast<double>(after.ru_maxrss) / 1024.0;
    figures.errors = build.errors();
    if (deleted != 0) {
        figures.errors << QStringLiteral("temporary movie not deleted (code %1)").arg(deleted);
    }
    if (!built) {
        std::printf("  the build did not finish\n");
        return figures;
    }
    figures.movie = probeMovie(destination);

    auto previous = start;
    QString name = QStringLiteral("pictures");
    std::printf("  phases:");
    for (const auto& [text, when] : phases.phases()) {
        std::printf(" %s %.2f s;", qPrintable(name),
            std::chrono::duration<double>(when - previous).count());
        name = text;
        previous = when;
    }
    std::printf(
        " %s %.2f s\n", qPrintable(name), std::chrono::duration<double>(end - previous).count());
    std::printf("  resident MiB at each tenth of the rows:");
    for (const double mib : phases.residentByTenths()) {
        std::printf(" %.0f", mib);
    }
    std::printf("\n");
    std::printf("  %lld pictures compiled%s\n", static_cast<long long>(build.framesCompiled()),
        peakReset ? "; peak memory counted from the build's start" : "");
    return figures;
}

} // namespace bench
