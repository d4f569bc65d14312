#pragma once

#include "moviebuild/Engine.h"
#include "moviebuild/SoundTrackBuilder.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

// The background sound step started as the build starts, on its own thread and with
// its own sound track builder, for the movie length the build plans to reach. The
// build takes the result when the pictures end at exactly that length with the same
// export settings, and otherwise runs the step again itself. Encoding the background
// over the whole movie is the slowest sound work, so it runs while the pictures are
// made instead of after them.
class SlideshowBuildBackground {
public:
    SlideshowBuildBackground(const QString& mySoundType, const QString& mySoundVend,
        const QByteArray& mySoundBinSettings, Engine::SoundConversionServices services,
        const QFileInfo& BackTrackFile, bool BackTrackLoops, double movieLengthSeconds);
    // Abandons a step still running: it stops between two repeats of the sound.
    ~SlideshowBuildBackground();
    SlideshowBuildBackground(const SlideshowBuildBackground&) = delete;
    SlideshowBuildBackground& operator=(const SlideshowBuildBackground&) = delete;

    // Waits for the step to end; the accessors below are read only after it.
    void wait();

    [[nodiscard]] double movieLengthSeconds() const { return movieLengthSeconds_; }
    // The export settings the step started from.
    [[nodiscard]] const QByteArray& startSettings() const { return startSettings_; }
    // The texts the step appended, in order.
    [[nodiscard]] const QStringList& errors() const { return errors_; }
    [[nodiscard]] SoundTrackBuilder& sounds() { return sounds_; }

private:
    std::atomic<bool> abandon_ { false };
    SoundTrackBuilder sounds_;
    QByteArray startSettings_;
    QStringList errors_;
    double movieLengthSeconds_;
    std::thread thread_;
};
