#include "moviebuild/Engine.h"

#include "platform/media/AudioExporter.h"
#include "platform/media/AudioExporterRegistry.h"
#include "platform/media/AudioInputFile.h"
#include "platform/media/AudioSettingsPrompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <memory>

namespace Engine {

namespace {

QString quoted(const QFileInfo& file)
{
    return QLatin1Char('"') + file.fileName() + QLatin1Char('"');
}

// A new, exclusively created file for the converted sound; empty on failure.
QString createTemporaryFile(const QString& extension, int& status)
{
    QTemporaryFile file(
        QDir(QDir::tempPath()).filePath(QStringLiteral("quillreel-audio-XXXXXX.") + extension));
    file.setAutoRemove(false);
    if (!file.open()) {
        status = AVERROR(EIO);
        return {};
    }
    status = 0;
    return file.fileName();
}

// Removes the converted file after a failed conversion. When it cannot be
// removed, tempFile keeps naming it so the caller's own clean-up reports it.
void discardTemporaryFile(QFileInfo& tempFile)
{
    if (tempFile.filePath().isEmpty()) {
        return;
    }
    if (QFile::remove(tempFile.filePath()) || !QFile::exists(tempFile.filePath())) {
        tempFile = QFileInfo();
    }
}

} // namespace

std::optional<ConvertedSound> GetValidSoundTrack(const QFileInfo& file, QFileInfo& tempFile,
    std::int32_t& trackIndex, const QString& soundType, const QString& soundVend,
    QByteArray& exportSettings, QStringList& errors, const SoundConversionServices& services,
    const media::AudioExportLimits& limits)
{
    trackIndex = -1;
    const bool useProjectComponent = !soundType.isEmpty() && !soundVend.isEmpty();
    const QString componentType = useProjectComponent ? soundType : QStringLiteral("AIFF");
    const QString componentVend = useProjectComponent ? soundVend : QStringLiteral("soun");
    const QString name = quoted(file);

    int status = 0;
    auto source = media::AudioInputFile::open(file.absoluteFilePath(), status);
    if (!source) {
        errors << name + QStringLiteral(" is not QuickTime compatible.");
        return std::nullopt;
    }
    const int sourceStream = source->firstDescribedSoundStream();
    if (sourceStream < 0) {
        errors << name + QStringLiteral(" does not contain any audio tracks.");
        return std::nullopt;
    }
    const media::AudioStreamFormat sourceFormat = source->streamFormat(sourceStream);

    const media::AudioExporterRegistry& registry
        = services.exporters ? *services.exporters : media::AudioExporterRegistry::standard();
    const auto exporter = registry.find(componentType, componentVend);
    if (!exporter) {
        errors << QStringLiteral("Could not open sound exporter; please reconfigure. (Error Code: ")
                + QString::number(AVERROR_ENCODER_NOT_FOUND) + QLatin1Char(')');
        return std::nullopt;
    }

    media::AudioExportSettings settings;
    if (exportSettings.isEmpty()) {
        media::DialogAudioSettingsPrompt dialogPrompt;
        media::AudioSettingsPrompt& prompt = services.prompt ? *services.prompt : dialogPrompt;
        const auto chosen = prompt.ask(*exporter, sourceFormat);
        if (!chosen) {
            return std::nullopt;
        }
        settings = *chosen;
        exportSettings = settings.toBytes();
        status = exporter->checkSettings(settings);
    } else {
        // Bytes in any other layout (settings saved by another program) are refused,
        // never interpreted, so the user is asked to choose again.
        const auto stored = media::AudioExportSettings::fromBytes(exportSettings);
        status = stored ? exporter->checkSettings(*stored) : AVERROR_INVALIDDATA;
        if (stored) {
            settings = *stored;
        }
    }
    const std::optional<media::AudioEncoding> encoding
        = status == 0 ? exporter->encodingFor(settings) : std::nullopt;
    if (status == 0 && !encoding) {
        status = AVERROR(EINVAL);
    }
    if (status != 0) {
        errors << QStringLiteral(
                      "Could not setup sound exporter; please reconfigure. (Error Code: ")
                + QString::number(status) + QLatin1Char(')');
        return std::nullopt;
    }
    const media::AudioStreamFormat targetFormat = exporter->announcedFormat(settings);
    const QString target = TargetFormatDescription(targetFormat);

    const QString tempPath = createTemporaryFile(exporter->fileExtension(), status);
    if (tempPath.isEmpty()) {
        errors << QStringLiteral("Could not extract any audio tracks from ") + name
                + QStringLiteral(" (Error: ") + QString::number(status) + QLatin1Char(')');
        return std::nullopt;
    }
    tempFile = QFileInfo(tempPath);

    const media::AudioExportResult exported
        = exporter->exportTrack(*source, sourceStream, settings, tempPath, limits);
    source.reset();
    if (exported.lastError == AVERROR_EXIT) {
        // Cancelled: the build ends, and nothing went wrong with this sound.
        discardTemporaryFile(tempFile);
        return std::nullopt;
    }
    if (!exported.succeeded) {
        errors << QStringLiteral("Could not extract any audio tracks from ") + name
                + QStringLiteral(" (Error: ") + QString::number(exported.lastError)
                + QLatin1Char(')');
        discardTemporaryFile(tempFile);
        return std::nullopt;
    }
    if (exported.lastError != 0) {
        errors << QStringLiteral("Could not extract audio track from ") + name
                + QStringLiteral(" (Error: ") + QString::number(exported.lastError)
                + QLatin1Char(')');
        discardTemporaryFile(tempFile);
        return std::nullopt;
    }

    auto converted = media::AudioInputFile::open(tempPath, status);
    if (!converted) {
        errors << QStringLiteral("Could not open extracted sound track from ") + name;
        errors << QStringLiteral("No sound tracks found in ") + name;
        discardTemporaryFile(tempFile);
        return std::nullopt;
    }
    std::int32_t soundTrackNumber = 0;
    for (const int stream : converted->soundStreams()) {
        ++soundTrackNumber;
        const double trackSeconds = converted->streamDurationSeconds(stream);
        if (!(trackSeconds > 0.0)) {
            continue;
        }
        const media::AudioStreamFormat actualFormat = converted->streamFormat(stream);
        const QString actual = ActualFormatDescription(actualFormat);
        if (actual.compare(target, Qt::CaseInsensitive) != 0) {
            errors << QStringLiteral("Sound format conversion failed for ") + name
                    + QStringLiteral(" (") + SourceFormatDescription(sourceFormat)
                    + QStringLiteral(" -> ") + target + QStringLiteral(" = ") + actual
                    + QLatin1Char(')');
            converted.reset();
            discardTemporaryFile(tempFile);
            return std::nullopt;
        }
        trackIndex = soundTrackNumber;
        ConvertedSound sound;
        sound.path = tempPath;
        sound.streamIndex = stream;
        sound.trackDurationSeconds = trackSeconds;
        sound.movieDurationSeconds = converted->durationSeconds();
        sound.format = actualFormat;
        sound.encoding = *encoding;
        return sound;
    }
    errors << QStringLiteral("No sound tracks found in ") + name;
    converted.reset();
    discardTemporaryFile(tempFile);
    return std::nullopt;
}

} // namespace Engine
