#pragma once

#include "moviebuild/SoundTrackSource.h"

#include <QFileInfo>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class SoundTrackMixer;

// The background sound step. Run after the last picture, it converts the background
// file (no more of it than the movie can lay) and lays it from the movie's start.
// When the build knows the movie's length beforehand and needs no settings dialog,
// it runs ahead instead, on its own thread while the pictures are made, for the
// planned length: converting the background is the slowest sound work, and with the
// background laid early the sound track is mixed beside the pictures. The mixing
// goes no further than the pictures have reached (reach()), never to the planned
// length at once: the movie may end before it, and what is mixed cannot be cut.
class SlideshowBuildBackground {
public:
    // What the step converts and lays: the file, whether it loops, and the movie's
    // length. Nothing when there is nothing to lay, the texts of why in errors.
    [[nodiscard]] static std::optional<SoundTrackSource> convert(SoundTrackConverter& converter,
        const QFileInfo& BackTrackFile, double movieLengthSeconds,
        const std::function<bool()>& cancelled, QStringList& errors, bool& wasCancelled);
    // Lays the converted background from the movie's start, cut to the movie's length
    // or repeated to fill it.
    static void lay(SoundTrackMixer& mixer, const SoundTrackSource& source, bool BackTrackLoops,
        double movieLengthSeconds);

    // Runs the step ahead for plannedLengthSeconds, with a converter of its own. The
    // mixer must outlive this object.
    SlideshowBuildBackground(SoundTrackConverter converter, const QFileInfo& BackTrackFile,
        bool BackTrackLoops, double plannedLengthSeconds, SoundTrackMixer& mixer);
    // Abandons a step still running: its conversion stops within a fraction of a second.
    ~SlideshowBuildBackground();
    SlideshowBuildBackground(const SlideshowBuildBackground&) = delete;
    SlideshowBuildBackground& operator=(const SlideshowBuildBackground&) = delete;

    // Waits for the step to end, asking cancelled every tenth of a second; false when
    // it turned true first. The accessors below are read only after a true.
    [[nodiscard]] bool wait(const std::function<bool()>& cancelled);

    // The pictures reach this far into the movie, so the movie lasts at least as long:
    // the laid background may be mixed up to there (and never past the plan).
    void reach(double seconds);

    [[nodiscard]] double plannedLengthSeconds() const { return plannedLengthSeconds_; }
    // The texts the step appended, in order.
    [[nodiscard]] const QStringList& errors() const { return errors_; }

private:
    // Lets the mixing go as far as the pictures have reached; only after the laying,
    // so that nothing is mixed before the background is on its layer.
    void settleReached();

    SoundTrackMixer& mixer_;
    std::atomic<bool> abandon_ { false };
    std::atomic<bool> laid_ { false };
    std::atomic<double> reachedSeconds_ { 0.0 };
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    SoundTrackConverter converter_;
    double plannedLengthSeconds_;
    QStringList errors_;
    std::thread thread_;
};
