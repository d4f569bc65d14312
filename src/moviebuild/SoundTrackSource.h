#pragma once

#include "moviebuild/Engine.h"
#include "platform/media/AudioPieceEncoder.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace media {
class AudioClip;
}

// A sound converted into the project's audio format and opened for laying into the
// sound track.
struct SoundTrackSource {
    std::shared_ptr<media::AudioClip> clip;
    media::AudioEncoding encoding;
    double trackSeconds = 0.0; // the converted sound track's length
    double movieSeconds = 0.0; // the converted movie's length
};

// What came of converting one sound.
struct SoundTrackConversion {
    std::optional<SoundTrackSource> source; // nothing when it could not be converted or opened
    bool cancelled = false; // stopped for Cancel, and nothing was reported
    std::int32_t deleteErrorCode = 0; // file-system code of a failed deletion of the converted file
};

// Converts sounds with the project's audio export component, keeping the export
// settings each conversion hands back for the next one (and for the project).
class SoundTrackConverter {
public:
    SoundTrackConverter(QString mySoundType, QString mySoundVend, QByteArray mySoundBinSettings,
        Engine::SoundConversionServices services);

    // Converts as much of the file, from its start, as neededSeconds of track can use
    // (a sound longer than that is never converted whole), asking cancelled as it
    // works, and opens the result. The reasons a conversion fails are appended to
    // errors; the converted file is gone when this returns.
    [[nodiscard]] SoundTrackConversion convert(const QFileInfo& file, double neededSeconds,
        const std::function<bool()>& cancelled, QStringList& errors);

    [[nodiscard]] const QByteArray& mySoundBinSettings() const { return settings_; }

    // Threads on which the conversions may encode pieces of a sound at once.
    void encodeOn(media::ParallelEncoding parallel) { parallel_ = std::move(parallel); }

private:
    QString soundType_;
    QString soundVend_;
    QByteArray settings_;
    Engine::SoundConversionServices services_;
    media::ParallelEncoding parallel_;
};
