#pragma once

// Stand-ins for the export component and its settings dialog, so the tests can
// make every road of the audio conversion happen.

#include "moviebuild/Engine.h"
#include "platform/media/AudioExporter.h"
#include "platform/media/AudioExporterRegistry.h"
#include "platform/media/AudioSettingsPrompt.h"

#include <QFile>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Answers the settings dialog with a preset choice (nullopt: the user cancels).
class ScriptedSettingsPrompt : public media::AudioSettingsPrompt {
public:
    std::optional<media::AudioExportSettings> answer;
    int timesAsked = 0;
    QString askedSubType;
    QString askedManufacturer;

    std::optional<media::AudioExportSettings> ask(
        const media::AudioExporter& exporter, const media::AudioStreamFormat&) override
    {
        ++timesAsked;
        askedSubType = exporter.subType();
        askedManufacturer = exporter.manufacturer();
        return answer;
    }
};

// An exporter with a real one's codes and choices that can misbehave on request,
// and that records every file it was asked to write.
class TestExporter : public media::AudioExporter {
public:
    enum class Fault { None, ExportFails, SucceedsWithError, WritesGarbage, AnnouncesOtherFormat };

    TestExporter(const media::AudioExporter& real, Fault fault)
        : media::AudioExporter(real.subType(), real.manufacturer(), real.name(), real.info(),
            real.version(), real.muxerName(), real.fileExtension(), real.codecChoices(),
            real.defaultSettings())
        , fault_(fault)
    { }

    // What it was asked to do, read once the conversions are over: the files it wrote,
    // how much of each sound it was asked for, and the error each export ended with.
    mutable QStringList written;
    mutable std::vector<double> maxSeconds;
    mutable std::vector<int> lastErrors;

    media::AudioStreamFormat announcedFormat(
        const media::AudioExportSettings& settings) const override
    {
        media::AudioStreamFormat format = media::AudioExporter::announcedFormat(settings);
        if (fault_ == Fault::AnnouncesOtherFormat) {
            format.sampleRateHz = 48000;
        }
        return format;
    }

    media::AudioExportResult exportTrack(media::AudioInputFile& source, int streamIndex,
        const media::AudioExportSettings& settings, const QString& destinationPath,
        const media::AudioExportLimits& limits) const override
    {
        {
            const std::lock_guard lock(mutex_);
            written << destinationPath;
            maxSeconds.push_back(limits.maxSeconds);
        }
        started_.notify_all();
        const media::AudioExportResult result
            = faultyExport(source, streamIndex, settings, destinationPath, limits);
        const std::lock_guard lock(mutex_);
        lastErrors.push_back(result.lastError);
        return result;
    }

    // Waits until count exports have started, at most for limit; false when they
    // have not by then.
    [[nodiscard]] bool waitForStartedExports(int count, std::chrono::seconds limit) const
    {
        std::unique_lock lock(mutex_);
        return started_.wait_for(lock, limit, [&] { return written.size() >= count; });
    }

private:
    media::AudioExportResult faultyExport(media::AudioInputFile& source, int streamIndex,
        const media::AudioExportSettings& settings, const QString& destinationPath,
        const media::AudioExportLimits& limits) const
    {
        switch (fault_) {
        case Fault::ExportFails:
            return { false, AVERROR(EIO) };
        case Fault::WritesGarbage: {
            QFile file(destinationPath);
            if (!file.open(QIODevice::WriteOnly) || file.write("no sound in here") < 0) {
                return { false, AVERROR(EIO) };
            }
            return { true, 0 };
        }
        case Fault::SucceedsWithError: {
            media::AudioExportResult result = media::AudioExporter::exportTrack(
                source, streamIndex, settings, destinationPath, limits);
            result.lastError = AVERROR_INVALIDDATA;
            return result;
        }
        default:
            return media::AudioExporter::exportTrack(
                source, streamIndex, settings, destinationPath, limits);
        }
    }

    Fault fault_;
    // Conversions may run on two threads at once: the build's and the background's.
    mutable std::mutex mutex_;
    mutable std::condition_variable started_;
};

// A registry holding one test exporter made from the standard exporter with these codes.
struct TestExporters {
    std::shared_ptr<TestExporter> exporter;
    std::unique_ptr<media::AudioExporterRegistry> registry;

    TestExporters(const char* subType, const char* manufacturer,
        TestExporter::Fault fault = TestExporter::Fault::None)
    {
        const auto real = media::AudioExporterRegistry::standard().find(
            QString::fromLatin1(subType), QString::fromLatin1(manufacturer));
        exporter = std::make_shared<TestExporter>(*real, fault);
        registry = std::make_unique<media::AudioExporterRegistry>(
            std::vector<std::shared_ptr<const media::AudioExporter>> { exporter });
    }
};
