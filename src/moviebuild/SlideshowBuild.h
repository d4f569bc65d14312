#pragma once

#include "moviebuild/Engine.h"
#include "model/ProjectModel.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class BuildObserver;
class SlideshowBuildDestination;

namespace media {
class PictureTrackWriter;
}

// How a build gets its sounds converted and its frames rendered.
struct SlideshowBuildOptions {
    // Where sounds are converted and how their settings are asked for.
    Engine::SoundConversionServices sound;
    // Threads that render slide frames ahead of the build; 0 picks a number that suits
    // the machine. Frames are held for at most a few rows ahead, whatever the length of
    // the show.
    int frameThreads = 0;
    // Lays the background sound while the pictures are made, when the project's audio
    // settings are already known; off, the background waits for the last picture.
    // The movie is the same either way.
    bool overlapBackground = true;
};

// One movie build, without a window or a dialog: it works on its own copy of the
// project, taken when the build starts, and turns it into a finished QuickTime movie.
//
// The steps, in the order a build takes them:
//   1. prepareDestination: a new file is reserved beside the destination, which itself
//      is left alone until the finished movie takes its place;
//   2. createTrack: the temporary movie, with a video track of the project's size,
//      compressed as the project's myCodec, myQuality and myDepth say;
//   3. run (on a worker thread): every row's frame for the slide's duration, the
//      transitions, the slide sounds and the background audio, flattening into the
//      reserved file and, when that succeeded, the replacement of the destination;
//   4. deleteTemporaryMovie.
// Dropping the build at any point removes every file it made but the finished movie.
//
// Problems that do not stop the build are collected in errors(), one text each.
class SlideshowBuild {
public:
    explicit SlideshowBuild(ProjectModel project, SlideshowBuildOptions options = {});
    ~SlideshowBuild();
    SlideshowBuild(const SlideshowBuild&) = delete;
    SlideshowBuild& operator=(const SlideshowBuild&) = delete;

    [[nodiscard]] const ProjectModel& project() const { return project_; }

    // Reserves a new file, created exclusively in the destination's folder, for the
    // finished movie. 0, or the file-system code (ErrorCodeHandler) of why the folder
    // cannot take it, or why an existing destination cannot be replaced.
    [[nodiscard]] std::int32_t prepareDestination(const QFileInfo& destination);
    [[nodiscard]] const QFileInfo& destination() const { return destination_; }

    // Creates the temporary movie in the system's temporary folder with its video
    // track. False with trackError() (an AVERROR value) set when it cannot be made.
    [[nodiscard]] bool createTrack();
    [[nodiscard]] int trackError() const { return trackError_; }
    // The temporary movie; empty before createTrack.
    [[nodiscard]] const QFileInfo& temporaryMovie() const { return temporaryMovie_; }

    // Builds the movie. True only when the destination now holds the finished movie;
    // false after Cancel, or when the movie could not be written (the reason is then
    // in errors()). The old destination is untouched unless the result is true, and
    // the reserved file is gone either way. Runs once; observer may be null.
    [[nodiscard]] bool run(BuildObserver* observer);

    // Deletes the temporary movie: 0, or the file-system code of the failed deletion.
    [[nodiscard]] std::int32_t deleteTemporaryMovie();

    [[nodiscard]] const QStringList& errors() const { return errors_; }
    // Pictures appended to the movie so far: slide frames and transition pictures.
    [[nodiscard]] std::int64_t framesCompiled() const { return framesCompiled_; }

    // What the flattening failure text gives as the movie's handle: movies here have
    // no handle, so the text always names this number.
    static constexpr std::int64_t kMovieHandle = 0;

private:
    class Run;

    ProjectModel project_;
    SlideshowBuildOptions options_;
    QFileInfo destination_;
    QFileInfo temporaryMovie_;
    std::unique_ptr<SlideshowBuildDestination> reserved_;
    std::unique_ptr<media::PictureTrackWriter> writer_;
    QStringList errors_;
    std::int64_t framesCompiled_ = 0;
    int trackError_ = 0;
    bool ran_ = false;
};
