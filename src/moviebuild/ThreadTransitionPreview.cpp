/*
 * Renders two slides as square frames and writes the pictures leading from one to the other into a
 * temporary movie. The worker's task step does the writing and records an outcome; the finish step
 * then removes the file unless the movie was completed. The outcome, path and delete code are
 * plain members without a lock, so they are to be read after the thread has stopped.
 */
#include "moviebuild/ThreadTransitionPreview.h"

#include "foundation/TagValueCodec.h"
#include "moviebuild/FrameRenderer.h"
#include "moviebuild/SoundTrackBuilder.h"
#include "moviebuild/transitions/TransitionCodes.h"
#include "moviebuild/transitions/TransitionSequence.h"
#include "platform/media/PictureTrackWriter.h"

#include <QDir>
#include <QTemporaryFile>

#include <cmath>

namespace {

// A slide whose frame cannot be made (its picture gone, a kind this program does not
// render) shows as black, as the end of the slideshow does.
QImage frameOrBlack(const std::optional<QRLSlide>& slide)
{
    if (slide) {
        if (std::optional<QImage> frame = FrameRenderer::PrepareFrame(*slide,
                ThreadTransitionPreview::kSidePixels, ThreadTransitionPreview::kSidePixels)) {
            return *std::move(frame);
        }
    }
    QImage black(ThreadTransitionPreview::kSidePixels, ThreadTransitionPreview::kSidePixels,
        QImage::Format_ARGB32);
    // A new QImage of a given size has uninitialised pixels, so the fill is what makes it black.
    black.fill(QColor(0, 0, 0));
    return black;
}

} // namespace

ThreadTransitionPreview::ThreadTransitionPreview(Request request, QObject* parent)
    : ThreadTVQ(parent)
    , request_(std::move(request))
{ }

ThreadTransitionPreview::~ThreadTransitionPreview()
{
    // The thread must end before the results it writes go.
    cancelAndWait();
}

bool ThreadTransitionPreview::showsAnEffect(std::int32_t transitionCode)
{
    if (transitionCode == transitions::kNoTransitionCode) {
        return false;
    }
    // Always picking index 0 keeps the answer the same from call to call for codes that resolve
    // through a random choice.
    const transitions::RandomIndex first = [](std::size_t) { return std::size_t { 0 }; };
    return transitions::resolveTransitionCode(transitionCode, first).has_value();
}

std::int32_t ThreadTransitionPreview::frameCount(double transitionSeconds, double framesPerSecond)
{
    // The product is cut toward zero: 0.5 s at 29.97 frames per second is 14.985, which gives 14.
    const std::int32_t n = GlobalMethods::DoubleToInt32(transitionSeconds * framesPerSecond);
    return n < 0 ? 0 : n;
}

bool ThreadTransitionPreview::Thread_DoTasks()
{
    outcome_ = writeMovie();
    return outcome_ == Outcome::Written;
}

void ThreadTransitionPreview::Thread_Finish(bool result)
{
    if (!result && !moviePath_.isEmpty()) {
        deleteErrorCode_ = SoundTrackBuilder::deleteConvertedFile(QFileInfo(moviePath_));
        if (deleteErrorCode_ == 0) {
            moviePath_.clear();
        }
    }
    // A cancelled job that did not succeed reports Cancelled, whatever writeMovie returned or if
    // it never ran; a movie already written stays Written.
    if (!result && isCancelled()) {
        outcome_ = Outcome::Cancelled;
    }
}

ThreadTransitionPreview::Outcome ThreadTransitionPreview::writeMovie()
{
    const QImage first = frameOrBlack(request_.from);
    const QImage second = frameOrBlack(request_.to);
    const std::int32_t n = frameCount(request_.from.TransitionDuration, request_.framesPerSecond);
    if (isCancelled()) {
        return Outcome::Cancelled;
    }

    // Made under its final name, so that nothing is renamed over another file.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("Transition-XXXXXX.mov")));
    // The file object ends with this function, and auto-removal would take the finished movie with
    // it.
    file.setAutoRemove(false);
    if (!file.open()) {
        return Outcome::TrackNotCreated;
    }
    // Stored before the writer starts, so that Thread_Finish can find and remove the file after
    // any later failure.
    moviePath_ = file.fileName();
    file.close();

    media::PictureTrackWriter writer;
    writer.setSettings(request_.compression);
    if (!writer.createTrack(moviePath_, kSidePixels, kSidePixels, request_.framesPerSecond)) {
        writer.close();
        return Outcome::TrackNotCreated;
    }
    writer.setFrameDuration(1.0 / request_.framesPerSecond);

    const std::optional<transitions::TransitionSequence> sequence
        = transitions::TransitionSequence::create(request_.from.Transition, first, second, n);
    if (!sequence) {
        writer.close();
        return Outcome::TrackNotCreated;
    }
    // Both ends count: with n = 45 the loop adds pictures 0 to 45, which makes 46.
    for (std::int32_t i = 0; i <= n; ++i) {
        if (isCancelled()) {
            writer.close();
            return Outcome::Cancelled;
        }
        if (!writer.addPicture(sequence->picture(i))) {
            writer.close();
            return Outcome::TrackNotCreated;
        }
    }
    // Written depends on the track closing without error, not just on every picture being added.
    const bool closed = writer.closeTrack();
    writer.close();
    return closed ? Outcome::Written : Outcome::TrackNotCreated;
}
