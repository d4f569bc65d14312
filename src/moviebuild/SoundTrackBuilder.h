#pragma once

#include "moviebuild/Engine.h"
#include "moviebuild/SoundTrackMixer.h"
#include "moviebuild/SoundTrackSource.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class SlideshowBuildBackground;

// What the slide sound step reads of a slide.
struct SlideSound {
    QFileInfo SoundFile; // empty: the slide has no sound
    bool SoundLoop = false;
    std::int32_t Transition = 0;
    double TransitionDuration = 0.0;
    QString sName;
};

// The build's sound: each slide's sound laid at the moment the slide is first shown,
// the project's background audio from the movie's start, both playing together in
// one sound track. Every sound is first converted into the project's audio format
// (Engine::GetValidSoundTrack), only as much of it as the movie can lay; the export
// settings that conversion hands back are kept here, for the build to store in the
// project after every step (mySoundBinSettings()). Problems are appended to the
// error list given to each step; none of them stops the build. Cancel stops a
// conversion and the waiting for the track within a fraction of a second.
class SoundTrackBuilder {
public:
    SoundTrackBuilder(QString mySoundType, QString mySoundVend, QByteArray mySoundBinSettings,
        Engine::SoundConversionServices services = {}, std::function<bool()> cancelled = {});
    ~SoundTrackBuilder();
    SoundTrackBuilder(const SoundTrackBuilder&) = delete;
    SoundTrackBuilder& operator=(const SoundTrackBuilder&) = delete;

    // Called before the first slide: the background the build will lay, and the movie's
    // length when it is known beforehand. With a length, the background step runs
    // ahead while the pictures are made as soon as no settings dialog is needed; the
    // background step after the last slide then takes what it laid.
    void startBackground(const QFileInfo& BackTrackFile, bool BackTrackLoops,
        std::optional<double> plannedMovieSeconds);

    // The slide sound step: for a slide whose frame was appended at
    // slideStartSeconds and lasts frameDurationSeconds. Slides come in the order of
    // their starts.
    void addSlideSound(const SlideSound& slide, double slideStartSeconds,
        double frameDurationSeconds, QStringList& sErrors);

    // The pictures reach this far into the movie (the build's time position), so the
    // movie lasts at least as long: the background run ahead is mixed up to there.
    void movieReaches(double seconds);

    // No slide sound comes after those laid so far, so the background need not wait
    // for the slides to be mixed. Later slide sounds are not laid.
    void noMoreSlideSounds();

    // The background step, after the last slide: movieLengthSeconds is the build's
    // time position at the end.
    void addBackgroundTrack(const QFileInfo& BackTrackFile, bool BackTrackLoops,
        double movieLengthSeconds, QStringList& sErrors);

    // Finishes the sound track: trackPath names it, or is empty when no sound was laid.
    // The file lives as long as the builder. Returns 0, AVERROR_EXIT after Cancel, or
    // the AVERROR of the write that failed.
    [[nodiscard]] int finish(QString& trackPath);

    // Waits until the work beside the caller (the background run ahead, the mixing)
    // has gone as far as it can before the next step. A build never needs to; it lets
    // a test make the next step come as late as it could.
    void waitUntilIdle();

    // True once a step stopped for Cancel; the build ends then.
    [[nodiscard]] bool cancelled() const { return cancelled_; }

    // The export settings in force, to be written back into the project.
    [[nodiscard]] const QByteArray& mySoundBinSettings() const
    {
        return converter_.mySoundBinSettings();
    }

    // Deletes a converted sound's file; 0, or the file-system code of the failure.
    [[nodiscard]] static std::int32_t deleteConvertedFile(const QFileInfo& tempFile);

private:
    void startBackgroundAhead();

    SoundTrackConverter converter_;
    std::function<bool()> cancel_;
    SoundTrackMixer mixer_;
    // A background to run ahead once the settings are known: file, loops and length.
    struct PlannedBackground {
        QFileInfo file;
        bool loops = false;
        double lengthSeconds = 0.0;
    };
    std::optional<PlannedBackground> planned_;
    // After the mixer, so that it stops before the mixer it lays into goes.
    std::unique_ptr<SlideshowBuildBackground> ahead_;
    double reachedSeconds_ = 0.0;
    bool cancelled_ = false;
    bool slideSoundsEnded_ = false;
};
