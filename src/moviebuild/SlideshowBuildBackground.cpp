#include "moviebuild/SlideshowBuildBackground.h"

SlideshowBuildBackground::SlideshowBuildBackground(const QString& mySoundType,
    const QString& mySoundVend, const QByteArray& mySoundBinSettings,
    Engine::SoundConversionServices services, const QFileInfo& BackTrackFile, bool BackTrackLoops,
    double movieLengthSeconds)
    : sounds_(mySoundType, mySoundVend, mySoundBinSettings, services)
    , startSettings_(mySoundBinSettings)
    , movieLengthSeconds_(movieLengthSeconds)
{
    sounds_.abandonWhen(abandon_);
    // The thread only touches this object's builder and error list, which nobody
    // reads before wait().
    thread_ = std::thread([this, BackTrackFile, BackTrackLoops] {
        sounds_.addBackgroundTrack(BackTrackFile, BackTrackLoops, movieLengthSeconds_, errors_);
    });
}

SlideshowBuildBackground::~SlideshowBuildBackground()
{
    abandon_ = true;
    wait();
}

void SlideshowBuildBackground::wait()
{
    if (thread_.joinable()) {
        thread_.join();
    }
}
