#pragma once

#include "platform/media/AudioEncoding.h"
#include "platform/media/AudioExporter.h"
#include "platform/media/AudioStreamFormat.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace media {
class AudioExporterRegistry;
class AudioSettingsPrompt;
} // namespace media

// The build engine's module functions.
namespace Engine {

// A sound converted into the project's audio format: a temporary file the caller
// owns and deletes, and which of its streams holds the converted sound.
struct ConvertedSound {
    QString path;
    int streamIndex = -1; // FFmpeg stream index of the converted sound track
    double trackDurationSeconds = 0.0;
    double movieDurationSeconds = 0.0;
    media::AudioStreamFormat format;
    media::AudioEncoding encoding; // what the project's settings encode with
};

// Where the conversion finds its exporters and asks for settings. Left empty, it
// uses the standard exporters and the exporter's own settings dialog.
struct SoundConversionServices {
    const media::AudioExporterRegistry* exporters = nullptr;
    media::AudioSettingsPrompt* prompt = nullptr;
};

// Converts the first sound track of `file` with the export component
// (soundType, soundVend) into a temporary file and checks that the result has
// the format the component announced. trackIndex becomes -1 at the start and the
// sound track's number (from 1) on success. Empty exportSettings make the
// component's settings dialog decide; its answer is written back. Only a regular
// file is read: anything else is not a sound this can open. The limits say how much
// of the sound, from its start, is converted, and when to stop. Every problem
// appends one line to errors (two when the converted file cannot be opened); a
// cancelled dialog and a cancelled conversion append nothing. On failure the
// temporary file is deleted again and tempFile is left empty; on success tempFile
// names it and the caller deletes it when done.
[[nodiscard]] std::optional<ConvertedSound> GetValidSoundTrack(const QFileInfo& file,
    QFileInfo& tempFile, std::int32_t& trackIndex, const QString& soundType,
    const QString& soundVend, QByteArray& exportSettings, QStringList& errors,
    const SoundConversionServices& services = {}, const media::AudioExportLimits& limits = {});

// The four "/"-joined fields that describe a sound format in conversion messages:
// codec, sample rate, sample size and "Stereo: True" or "Stereo: False".
[[nodiscard]] QString SourceFormatDescription(const media::AudioStreamFormat& format);
[[nodiscard]] QString TargetFormatDescription(const media::AudioStreamFormat& format);
[[nodiscard]] QString ActualFormatDescription(const media::AudioStreamFormat& format);

// A component version number as text: major, then the low byte, then bits 8 to 15
// ("7.0.1" for 0x00070100).
[[nodiscard]] QString GetComponentVersionString(std::int32_t version);
[[nodiscard]] QString GetComponentVersionString(const media::AudioExporter& component);

} // namespace Engine
