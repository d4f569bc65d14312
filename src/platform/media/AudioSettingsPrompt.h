#pragma once

#include "platform/media/AudioExportSettings.h"
#include "platform/media/AudioStreamFormat.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace media {

class AudioExporter;

// Asks for an exporter's settings when a project has none stored yet. The
// dialog seam: tests answer through their own implementation.
class AudioSettingsPrompt {
public:
    virtual ~AudioSettingsPrompt() = default;
    // The chosen settings, or nullopt when the user cancelled. May be called from
    // any thread.
    [[nodiscard]] virtual std::optional<AudioExportSettings> ask(
        const AudioExporter& exporter, const AudioStreamFormat& source)
        = 0;
};

// Shows the exporter's AudioExportDialog, window-modal over parent when given, on the
// user-interface thread. Off that thread it answers nothing (as if cancelled): a
// worker asks on the interface through its own hand-off (ThreadTVQ::callOnUiThread).
class DialogAudioSettingsPrompt : public AudioSettingsPrompt {
public:
    explicit DialogAudioSettingsPrompt(QWidget* parent = nullptr);
    [[nodiscard]] std::optional<AudioExportSettings> ask(
        const AudioExporter& exporter, const AudioStreamFormat& source) override;

    // The dialog's first settings: the exporter's defaults, taking the source's
    // rate and channel count where the default codec offers them.
    [[nodiscard]] static AudioExportSettings initialSettings(
        const AudioExporter& exporter, const AudioStreamFormat& source);

private:
    [[nodiscard]] std::optional<AudioExportSettings> askHere(
        const AudioExporter& exporter, const AudioStreamFormat& source);

    QPointer<QWidget> parent_;
};

} // namespace media
