/*
 * Turns slide sounds and a background track into lay, cut and settle orders for the mixer, which
 * writes the track on its own. The expected order is startBackground(), then addSlideSound() for
 * the slides with movieReaches() in between, then addBackgroundTrack() and finish(). Settling a
 * layer promises that nothing more is laid on it before that time, which lets the mixer write that
 * far while the build goes on. A cancelled conversion sets cancelled_, after which the steps that
 * lay sound return at once.
 */
#include "moviebuild/SoundTrackBuilder.h"

#include "foundation/ErrorCodeHandler.h"
#include "moviebuild/SlideshowBuildBackground.h"
#include "moviebuild/SoundTrackLayout.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

} // namespace

SoundTrackBuilder::SoundTrackBuilder(QString mySoundType, QString mySoundVend,
    QByteArray mySoundBinSettings, Engine::SoundConversionServices services,
    std::function<bool()> cancelled)
    : converter_(
        std::move(mySoundType), std::move(mySoundVend), std::move(mySoundBinSettings), services)
    , cancel_(std::move(cancelled))
{
    // The sounds are converted before the track needs its encoders: they share them.
    converter_.encodeOn(mixer_.parallelEncoding());
}

SoundTrackBuilder::~SoundTrackBuilder() = default;

// Without a file the background layer is settled for good at once, so it does not hold the mixing
// back. With a file but no planned length nothing is started, and addBackgroundTrack() does all
// the work.
void SoundTrackBuilder::startBackground(
    const QFileInfo& BackTrackFile, bool BackTrackLoops, std::optional<double> plannedMovieSeconds)
{
    if (BackTrackFile.filePath().isEmpty()) {
        mixer_.settle(SoundTrackMixer::Layer::Background, kForever);
        return;
    }
    if (plannedMovieSeconds) {
        planned_ = PlannedBackground { BackTrackFile, BackTrackLoops, *plannedMovieSeconds };
        startBackgroundAhead();
    }
}

// Tried both at the start and after a slide's conversion, since that conversion may fill in
// settings that were empty. The check on ahead_ keeps it to one run at a time.
void SoundTrackBuilder::startBackgroundAhead()
{
    // Empty settings mean the settings dialog, which must come in its turn.
    if (!planned_ || ahead_ || converter_.mySoundBinSettings().isEmpty()) {
        return;
    }
    ahead_ = std::make_unique<SlideshowBuildBackground>(
        converter_, planned_->file, planned_->loops, planned_->lengthSeconds, mixer_);
    // The run starts late when it had to wait for settings, so it is told how far the pictures
    // have come already.
    ahead_->reach(reachedSeconds_);
}

void SoundTrackBuilder::movieReaches(double seconds)
{
    reachedSeconds_ = seconds;
    if (ahead_) {
        ahead_->reach(seconds);
    }
}

void SoundTrackBuilder::waitUntilIdle()
{
    if (ahead_) {
        (void)ahead_->wait({});
    }
    mixer_.waitUntilIdle();
}

void SoundTrackBuilder::addSlideSound(const SlideSound& slide, double slideStartSeconds,
    double frameDurationSeconds, QStringList& sErrors)
{
    if (cancelled_ || slideSoundsEnded_) {
        return;
    }
    // Later slides start later: nothing goes on the slides' layer before this one.
    mixer_.settle(SoundTrackMixer::Layer::SlideSounds, slideStartSeconds);
    if (slide.SoundFile.filePath().isEmpty()) {
        return;
    }
    if (!QFileInfo::exists(slide.SoundFile.filePath())) {
        sErrors << QStringLiteral("Audio file for ") + slide.sName
                + QStringLiteral(" could not be found.");
        return;
    }
    // With a transition the sound may outlast the frame: a 5 second frame and a 1 second
    // transition give 6.
    const double remaining = SoundTrack::slideSoundSeconds(
        frameDurationSeconds, slide.Transition, slide.TransitionDuration);

    SoundTrackConversion conversion
        = converter_.convert(slide.SoundFile, remaining, cancel_, sErrors);
    if (conversion.cancelled) {
        cancelled_ = true;
        return;
    }
    startBackgroundAhead();

    const QString quotedName = QLatin1Char('"') + slide.sName + QLatin1Char('"');
    if (conversion.source) {
        const SoundTrackSource& source = *conversion.source;
        mixer_.lay(SoundTrackMixer::Layer::SlideSounds, source.encoding, source.clip,
            SoundTrack::segments(
                source.trackSeconds, remaining, slideStartSeconds, slide.SoundLoop));
    } else {
        sErrors << QStringLiteral("Audio file for ") + quotedName
                + QStringLiteral(" could not be read.");
    }
    // Checked whether or not a source came back, as the conversion reports a leftover temporary
    // file separately.
    if (conversion.deleteErrorCode != 0) {
        sErrors << QStringLiteral("Could not delete temporary audio file for ") + quotedName
                + QStringLiteral(" (Error Code: ") + QString::number(conversion.deleteErrorCode)
                + QLatin1Char(')');
    }
}

void SoundTrackBuilder::noMoreSlideSounds()
{
    slideSoundsEnded_ = true;
    mixer_.settle(SoundTrackMixer::Layer::SlideSounds, kForever);
}

// Takes over what ran ahead, if anything. With a plan of 60 seconds and a movie of 58, the laid
// sound is cut at 58 and the step is over. With a movie of 65, it is kept up to 60, and the sound
// is converted again for 65 seconds with only the part from 60 on laid.
void SoundTrackBuilder::addBackgroundTrack(const QFileInfo& BackTrackFile, bool BackTrackLoops,
    double movieLengthSeconds, QStringList& sErrors)
{
    if (cancelled_) {
        return;
    }
    constexpr auto kBackground = SoundTrackMixer::Layer::Background;
    // What the step laid ahead for a planned length holds up to that length.
    double laidAheadSeconds = 0.0;
    if (ahead_) {
        if (!ahead_->wait(cancel_)) {
            cancelled_ = true;
            return;
        }
        laidAheadSeconds = ahead_->plannedLengthSeconds();
        if (movieLengthSeconds <= laidAheadSeconds) {
            // The errors belong to ahead_, so they are copied out before it goes.
            sErrors << ahead_->errors();
            ahead_.reset();
            mixer_.cut(kBackground, movieLengthSeconds);
            mixer_.settle(kBackground, kForever);
            return;
        }
        // The pictures ran past the plan: the rest is laid afresh.
        ahead_.reset();
        mixer_.cut(kBackground, laidAheadSeconds);
    }
    bool wasCancelled = false;
    const auto source = SlideshowBuildBackground::convert(
        converter_, BackTrackFile, movieLengthSeconds, cancel_, sErrors, wasCancelled);
    if (wasCancelled) {
        cancelled_ = true;
        return;
    }
    if (source) {
        mixer_.lay(kBackground, source->encoding, source->clip,
            SoundTrack::from(
                SoundTrack::segments(source->movieSeconds, movieLengthSeconds, 0.0, BackTrackLoops),
                laidAheadSeconds));
    }
    // Settled even when no source came back; otherwise the mixer would wait on this layer until
    // finish().
    mixer_.settle(kBackground, kForever);
}

// An empty path or a file already gone counts as success, so 0 does not mean that something was
// deleted.
std::int32_t SoundTrackBuilder::deleteConvertedFile(const QFileInfo& tempFile)
{
    const QString path = tempFile.filePath();
    if (path.isEmpty() || !QFile::exists(path)) {
        return 0;
    }
    if (std::remove(QFile::encodeName(path).constData()) == 0) {
        return 0;
    }
    return ErrorCodeHandler::FileErrorCodeFromErrno(errno);
}

int SoundTrackBuilder::finish(QString& trackPath)
{
    trackPath.clear();
    // A background run ahead whose step never came stands as laid for its plan.
    ahead_.reset();
    const int status = mixer_.finish(trackPath, cancel_);
    if (status == AVERROR_EXIT) {
        cancelled_ = true;
    }
    return status;
}
