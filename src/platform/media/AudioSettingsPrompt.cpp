#include "platform/media/AudioSettingsPrompt.h"

#include "platform/media/AudioExportDialog.h"
#include "platform/media/AudioExporter.h"

#include <QCoreApplication>
#include <QThread>

#include <cmath>

namespace media {

DialogAudioSettingsPrompt::DialogAudioSettingsPrompt(QWidget* parent)
    : parent_(parent)
{ }

AudioExportSettings DialogAudioSettingsPrompt::initialSettings(
    const AudioExporter& exporter, const AudioStreamFormat& source)
{
    AudioExportSettings settings = exporter.defaultSettings();
    AudioExportSettings fromSource = settings;
    if (std::isfinite(source.sampleRateHz) && source.sampleRateHz > 0
        && source.sampleRateHz < 1e7) {
        fromSource.sampleRateHz = static_cast<int>(source.sampleRateHz);
    }
    if (exporter.checkSettings(fromSource) == 0) {
        settings = fromSource;
    }
    fromSource = settings;
    fromSource.channelCount = source.channelCount;
    if (exporter.checkSettings(fromSource) == 0) {
        settings = fromSource;
    }
    return settings;
}

std::optional<AudioExportSettings> DialogAudioSettingsPrompt::askHere(
    const AudioExporter& exporter, const AudioStreamFormat& source)
{
    AudioExportDialog dialog(exporter, initialSettings(exporter, source), parent_.data());
    if (parent_) {
        dialog.setWindowModality(Qt::WindowModal);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.settings();
}

std::optional<AudioExportSettings> DialogAudioSettingsPrompt::ask(
    const AudioExporter& exporter, const AudioStreamFormat& source)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return std::nullopt;
    }
    if (QThread::currentThread() != app->thread()) {
        // A worker hands the question to the interface itself, through a hand-off that
        // its teardown releases; a wait here could not be released.
        return std::nullopt;
    }
    return askHere(exporter, source);
}

} // namespace media
