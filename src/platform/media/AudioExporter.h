#pragma once

#include "platform/media/AudioEncoding.h"
#include "platform/media/AudioExportSettings.h"
#include "platform/media/AudioPieceEncoder.h"
#include "platform/media/AudioStreamFormat.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace media {

class AudioInputFile;

// One sample size of a codec choice and the codec that stores it.
struct AudioCodecVariant {
    int sampleSizeBits = 16;
    QString code; // four-character compressor code
    AVCodecID codecId = AV_CODEC_ID_NONE;
};

// One entry of an exporter's codec menu ("Linear PCM", "AAC", ...).
struct AudioCodecChoice {
    QString label;
    std::vector<AudioCodecVariant> variants; // by sample size; one for compressed codecs
    std::vector<int64_t> bitRates; // bits per second; empty: no bit rate choice
    int64_t defaultBitRate = 0;
    std::vector<int> sampleRatesHz;
    std::vector<int> channelCounts;
};

// How far an export may go.
struct AudioExportLimits {
    // Converts at most this much of the sound, from its start.
    double maxSeconds = std::numeric_limits<double>::infinity();
    // A file that grows beyond this is given up with AVERROR(EFBIG): far more than any
    // sound a movie lays, and a bound for a source that decodes into more than it says.
    int64_t maxBytes = int64_t { 4 } << 30;
    // Asked between blocks of samples (a fraction of a second of work apart); true
    // stops the export with AVERROR_EXIT.
    std::function<bool()> cancelled;
    // Threads on which a slow encoder may encode pieces of the sound at once; without
    // them, one encoder takes it all.
    ParallelEncoding parallel;
};

struct AudioExportResult {
    bool succeeded = false;
    int lastError = 0; // an AVERROR; may be set on success when sound was lost
};

// An audio export component: it turns one sound track of a media file into a
// file of its own format (AIFF, WAVE, MPEG-4, QuickTime movie) with the codec,
// rate and channels its settings choose. Identified, as the old platform's
// components were, by a sub-type and a manufacturer code.
class AudioExporter {
public:
    AudioExporter(QString subType, QString manufacturer, QString name, QString info,
        int32_t version, QString muxerName, QString fileExtension,
        std::vector<AudioCodecChoice> choices, AudioExportSettings defaults);
    virtual ~AudioExporter();
    AudioExporter(const AudioExporter&) = delete;
    AudioExporter& operator=(const AudioExporter&) = delete;

    [[nodiscard]] const QString& subType() const { return subType_; }
    [[nodiscard]] const QString& manufacturer() const { return manufacturer_; }
    [[nodiscard]] const QString& name() const { return name_; }
    [[nodiscard]] const QString& info() const { return info_; }
    [[nodiscard]] int32_t version() const { return version_; }
    [[nodiscard]] const QString& fileExtension() const { return fileExtension_; }
    [[nodiscard]] const QString& muxerName() const { return muxerName_; }
    [[nodiscard]] const std::vector<AudioCodecChoice>& codecChoices() const { return choices_; }
    [[nodiscard]] const AudioExportSettings& defaultSettings() const { return defaults_; }

    // True when both codes name this exporter (letter case ignored).
    [[nodiscard]] bool matches(const QString& subType, const QString& manufacturer) const;

    // The choice and variant that settings select, or nullopt when this exporter
    // cannot produce them (codec, size, rate, channels or bit rate not offered).
    struct Selection {
        const AudioCodecChoice* choice = nullptr;
        const AudioCodecVariant* variant = nullptr;
    };
    [[nodiscard]] std::optional<Selection> select(const AudioExportSettings& settings) const;

    // 0 when the settings can be used, else an AVERROR.
    [[nodiscard]] int checkSettings(const AudioExportSettings& settings) const;

    // The encoding the settings produce; nullopt for settings checkSettings refuses.
    [[nodiscard]] std::optional<AudioEncoding> encodingFor(
        const AudioExportSettings& settings) const;

    // What the exporter announces its output will be: codec code, rate, sample
    // size and channels.
    [[nodiscard]] virtual AudioStreamFormat announcedFormat(
        const AudioExportSettings& settings) const;

    // Writes stream streamIndex of source into destinationPath (which exists and
    // is overwritten) in this exporter's format, as far as the limits allow.
    [[nodiscard]] virtual AudioExportResult exportTrack(AudioInputFile& source, int streamIndex,
        const AudioExportSettings& settings, const QString& destinationPath,
        const AudioExportLimits& limits) const;

private:
    QString subType_;
    QString manufacturer_;
    QString name_;
    QString info_;
    int32_t version_;
    QString muxerName_;
    QString fileExtension_;
    std::vector<AudioCodecChoice> choices_;
    AudioExportSettings defaults_;
};

} // namespace media
