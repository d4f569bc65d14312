#pragma once

#include "moviebuild/Engine.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>

class QTemporaryFile;

namespace media {
class SoundTrackWriter;
}

// What the slide sound step reads of a slide.
struct SlideSound {
    QFileInfo SoundFile; // empty: the slide has no sound
    bool SoundLoop = false;
    std::int32_t Transition = 0;
    double TransitionDuration = 0.0;
    QString sName;
};

// The finished sound tracks, each a temporary movie holding one audio stream
// timed from the movie's start; a path is empty when nothing was laid into that
// track. The files live as long as the builder that wrote them.
struct SoundTrackFiles {
    QString slideTrackPath;
    QString backgroundTrackPath;
};

// The build's two sound tracks: each slide's sound laid into the first at the
// moment the slide is first shown, the project's background audio into the
// second from the movie's start. Every sound is first converted into the
// project's audio format (Engine::GetValidSoundTrack); the export settings that
// conversion hands back are kept here, for the build to store in the project
// after every step (mySoundBinSettings()). Problems are appended to the error
// list given to each step; none of them stops the build.
class SoundTrackBuilder {
public:
    SoundTrackBuilder(QString mySoundType, QString mySoundVend, QByteArray mySoundBinSettings,
        Engine::SoundConversionServices services = {});
    ~SoundTrackBuilder();
    SoundTrackBuilder(const SoundTrackBuilder&) = delete;
    SoundTrackBuilder& operator=(const SoundTrackBuilder&) = delete;

    // The slide sound step: for a slide whose frame was appended at
    // slideStartSeconds and lasts frameDurationSeconds.
    void addSlideSound(const SlideSound& slide, double slideStartSeconds,
        double frameDurationSeconds, QStringList& sErrors);

    // The background step, after the last slide: movieLengthSeconds is the build's
    // time position at the end.
    void addBackgroundTrack(const QFileInfo& BackTrackFile, bool BackTrackLoops,
        double movieLengthSeconds, QStringList& sErrors);

    // Stops laying the sound between two of its repeats once stop is set, for a step
    // whose result is going to be thrown away. The flag must outlive the builder's steps.
    void abandonWhen(const std::atomic<bool>& stop) { stop_ = &stop; }

    // Takes the background track another builder laid, with the export settings its
    // steps left, in place of this builder's own background step. Both builders must
    // write the same audio format; the other one is left without a background track.
    void takeBackgroundTrack(SoundTrackBuilder& other);

    // Finishes both track files. Returns 0 or the AVERROR of the write that failed.
    [[nodiscard]] int finish(SoundTrackFiles& files);

    // The export settings in force, to be written back into the project.
    [[nodiscard]] const QByteArray& mySoundBinSettings() const { return settings_; }

    // Deletes a converted sound's file; 0, or the file-system code of the failure.
    [[nodiscard]] static std::int32_t deleteConvertedFile(const QFileInfo& tempFile);

private:
    struct Track {
        std::unique_ptr<QTemporaryFile> file;
        std::unique_ptr<media::SoundTrackWriter> writer;
        Track();
        ~Track();
        Track(Track&&) noexcept;
        Track& operator=(Track&&) noexcept;
    };

    [[nodiscard]] int ensureWriter(Track& track, const media::AudioEncoding& encoding);
    [[nodiscard]] int laySound(Track& track, const Engine::ConvertedSound& sound,
        double soundSeconds, double remainingSeconds, double destinationSeconds, bool loop);
    QString soundType_;
    QString soundVend_;
    QByteArray settings_;
    Engine::SoundConversionServices services_;
    Track slides_;
    Track background_;
    const std::atomic<bool>* stop_ = nullptr;
};
