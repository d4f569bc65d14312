#include "moviebuild/SlideshowBuild.h"

#include "foundation/ErrorCodeHandler.h"
#include "foundation/TagValueCodec.h"
#include "moviebuild/BuildObserver.h"
#include "moviebuild/FrameRenderer.h"
#include "moviebuild/SlideshowBuildDestination.h"
#include "moviebuild/SlideshowBuildFrames.h"
#include "moviebuild/SlideshowBuildPictures.h"
#include "moviebuild/SoundTrackBuilder.h"
#include "moviebuild/WorkerPool.h"
#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/TransitionCodes.h"
#include "moviebuild/transitions/TransitionSequence.h"
#include "platform/media/MovieFlattener.h"
#include "platform/media/PictureConverter.h"
#include "platform/media/PictureTimeline.h"
#include "platform/media/PictureTrackWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <future>
#include <optional>
#include <thread>
#include <utility>

namespace {

// The shortest time a slide's frame is shown.
constexpr double kMinimumFrameSeconds = 0.01;
// The slowest frame rate a project can hold.
constexpr double kMinimumFramesPerSecond = 0.01;
// Idle picture buffers kept for the next pictures: enough for the frames let go at the
// end of a slide to serve the next ones.
constexpr int kIdlePictures = 4;
// Runs of pictures encoded at once; the pictures made already that may wait for them
// (a slide's own picture: transition pictures are made by the runs); and the pictures
// that may wait to be made by them: enough to keep each run busy while the build
// prepares the next transition, few enough that few transitions are held at a time.
constexpr int kEncodingRuns = 3;
constexpr int kEncodingPicturesWaiting = 2;
constexpr int kEncodingPicturesMadeLater = 4 * kEncodingRuns;
// Beyond this many planned pictures the background is not started early: planning
// would itself take noticeable time.
constexpr std::int64_t kMaximumPlannedPictures = 10'000'000;

QString lineEnds(int count)
{
    return ErrorCodeHandler::LineEnd().repeated(count);
}

bool rendersTransition(const QRLSlide& slide)
{
    return slide.Transition != 0 && slide.TransitionDuration > 0.0;
}

int defaultFrameThreads()
{
    // Decoding a large photo is the slow part of a frame, yet a frame is wanted only once
    // a slide: two threads keep well ahead of the encoder, leave it and the transition
    // composing their cores, and each thread more would hold a decoded photo besides.
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1U);
    return static_cast<int>(std::clamp(cores / 4U, 1U, 2U));
}

std::int32_t removeFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return 0;
    }
    if (std::remove(QFile::encodeName(path).constData()) == 0) {
        return 0;
    }
    return ErrorCodeHandler::FileErrorCodeFromErrno(errno);
}

// Waits for a picture still being composed, so that nothing it reads goes first.
class PendingPicture {
public:
    PendingPicture() = default;
    ~PendingPicture()
    {
        if (future.valid()) {
            future.wait();
        }
    }
    PendingPicture(const PendingPicture&) = delete;
    PendingPicture& operator=(const PendingPicture&) = delete;

    std::future<media::FramePtr> future;
};

transitions::ConstYuv420Rows planesOf(const AVFrame& frame)
{
    return { { frame.data[0], frame.data[1], frame.data[2] },
        { frame.linesize[0], frame.linesize[1], frame.linesize[2] } };
}

// The whole frame is written, padding included, as the converter fills it.
transitions::Yuv420Rows planesToWrite(AVFrame& frame)
{
    return { { frame.data[0], frame.data[1], frame.data[2] },
        { frame.linesize[0], frame.linesize[1], frame.linesize[2] }, frame.width, frame.height };
}

// A transition picture composed into one of the converter's frames; null when memory ran
// out.
template <typename Compose>
media::FramePtr composedFrame(media::PictureConverter& converter, Compose&& compose)
{
    media::FramePtr out = converter.emptyFrame();
    if (out) {
        compose(planesToWrite(*out));
    }
    return out;
}

// Another reference to the same pixels, for the writer, while the build keeps reading them.
media::FramePtr sharedFrame(const media::FramePtr& frame)
{
    return frame ? media::FramePtr(av_frame_clone(frame.get())) : nullptr;
}

// The same, for pictures made later on other threads; null when memory ran out.
std::shared_ptr<const AVFrame> sharedPicture(const AVFrame* frame)
{
    AVFrame* reference = av_frame_clone(frame);
    if (reference == nullptr) {
        return nullptr;
    }
    return { reference, [](const AVFrame* held) {
                AVFrame* freed = const_cast<AVFrame*>(held);
                av_frame_free(&freed);
            } };
}

} // namespace

// The state of one run of the build: the time position, the frame counter and the
// pieces that live only while the rows are built.
class SlideshowBuild::Run {
public:
    Run(SlideshowBuild& build, BuildObserver* observer)
        : build_(build)
        , project_(build.project_)
        , writer_(*build.writer_)
        , observer_(observer ? *observer : silent_)
        , sounds_(project_.mySoundType, project_.mySoundVend, project_.mySoundBinSettings,
              build.options_.sound, [this] { return observer_.buildCancelled(); })
        , handedSettings_(project_.mySoundBinSettings)
        , width_(project_.myMovieWidth)
        , height_(project_.myMovieHeight)
        , framesPerSecond_(std::isfinite(project_.myFrameRate)
                  ? std::max(project_.myFrameRate, kMinimumFramesPerSecond)
                  : kMinimumFramesPerSecond)
        , pool_(std::make_shared<transitions::RowPool>())
        , pictures_(std::make_shared<SlideshowBuildPictures>(QSize(width_, height_), kIdlePictures))
    {
        // Pictures are converted for the encoder on the same threads that compose them.
        writer_.setRowRunner(
            [pool = pool_](int rowCount, const std::function<void(int, int)>& work) {
                pool->run(rowCount, work);
            });
    }
    ~Run()
    {
        // Pictures made later may still be made on the threads that encode them: the
        // track goes first, and they keep its converter.
        writer_.close();
        writer_.setRowRunner({});
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    [[nodiscard]] bool buildRows();
    [[nodiscard]] bool finishMovie();

private:
    enum class Outcome { Continue, Stop };

    [[nodiscard]] std::optional<double> plannedMovieSeconds() const;
    void startSounds();

    [[nodiscard]] std::vector<SlideshowBuildFrames::Row> plannedRows() const;
    [[nodiscard]] Outcome buildTransition(
        int row, const QRLSlide& slide, const QImage& frame, const AVFrame* converted);
    [[nodiscard]] media::FramePtr convertedFrame(int row, const QImage& frame);
    [[nodiscard]] Outcome appendPicturesMadeLater(const transitions::TransitionSequence& sequence,
        const AVFrame* outgoing, const AVFrame* incoming);
    [[nodiscard]] Outcome appendPicturesComposedAhead(
        const transitions::TransitionSequence& pictures, const AVFrame* outgoing,
        const AVFrame* incoming);
    [[nodiscard]] Outcome transitionPictureAppended();
    [[nodiscard]] bool appendPicture(const QImage& picture);
    [[nodiscard]] bool appendPicture(media::FramePtr converted);
    [[nodiscard]] bool appended(bool added);
    void handBackSoundSettings();
    void failToSave(int status);

    SlideshowBuild& build_;
    const ProjectModel& project_;
    media::PictureTrackWriter& writer_;
    BuildObserver silent_;
    BuildObserver& observer_;
    SoundTrackBuilder sounds_;
    QByteArray handedSettings_;
    std::int32_t width_;
    std::int32_t height_;
    double framesPerSecond_;
    std::shared_ptr<transitions::RowPool> pool_;
    // The buffers of the frames and of the transition pictures, shared with the threads
    // that render frames.
    std::shared_ptr<SlideshowBuildPictures> pictures_;
    // Whether transitions are composed straight in the encoder's 4:2:0 frames: a slide's
    // frame is then converted once and serves its own sample and both transitions beside
    // it, and no transition picture is converted.
    bool composesYuv420_ = false;
    // The converted frame of a transition's incoming slide, kept for that slide's sample.
    int upcomingRow_ = -1;
    media::FramePtr upcomingFrame_;
    // One thread composes the next transition picture while the build encodes the one
    // before; it lives as long as the build, so no thread is started per picture.
    WorkerPool composer_ { 1 };
    std::unique_ptr<SlideshowBuildFrames> frames_;
    double timePositionSeconds_ = 0.0;
    // The last row whose slide has a sound; -1 when none has.
    int lastSoundRow_ = -1;
};

// The time position the rows reach when every picture is made, worked out by a copy of
// the writer's own timeline. Nothing when it cannot be known beforehand.
std::optional<double> SlideshowBuild::Run::plannedMovieSeconds() const
{
    if (writer_.sampleCount() != 0) {
        return std::nullopt;
    }
    // The rows move the time position as buildRows() does: a slide by the duration its
    // picture lasts, a transition by the length of its pictures in the track.
    media::PictureTimeline plan = writer_.timeline();
    double positionSeconds = 0.0;
    std::int64_t pictures = 0;
    const auto firstEffect = [](std::size_t) -> std::size_t { return 0; };
    for (std::int32_t row = 0; row < project_.rowCount(); ++row) {
        const std::shared_ptr<QRLSlide> slide = project_.slideOfRow(row);
        if (!slide || slide->Duration <= 0.0) {
            continue;
        }
        const double slideSeconds = std::max(slide->Duration, kMinimumFrameSeconds);
        positionSeconds += plan.lastingSeconds(slideSeconds);
        plan.append(slideSeconds);
        ++pictures;
        if (!rendersTransition(*slide)
            || !transitions::resolveTransitionCode(slide->Transition, firstEffect)) {
            continue;
        }
        const std::int32_t n
            = GlobalMethods::DoubleToInt32(slide->TransitionDuration * framesPerSecond_);
        if (n < 0 || pictures + n > kMaximumPlannedPictures) {
            return std::nullopt;
        }
        const double trackStartSeconds = plan.endSeconds();
        for (std::int32_t k = 0; k <= n; ++k) {
            plan.append(1.0 / framesPerSecond_);
        }
        positionSeconds += plan.endSeconds() - trackStartSeconds;
        pictures += n + 1;
    }
    return positionSeconds;
}

void SlideshowBuild::Run::startSounds()
{
    const auto& rows = project_.rows();
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0 && lastSoundRow_ < 0; --i) {
        const std::shared_ptr<QRLSlide> slide = project_.slideWithUID(rows[i].uniqueID);
        if (slide && slide->Duration > 0.0 && !slide->SoundFile.filePath().isEmpty()) {
            lastSoundRow_ = i;
        }
    }
    if (lastSoundRow_ < 0) {
        sounds_.noMoreSlideSounds();
    }
    std::optional<double> lengthSeconds;
    if (build_.options_.overlapBackground && !project_.BackTrackFile.filePath().isEmpty()) {
        lengthSeconds = plannedMovieSeconds();
    }
    sounds_.startBackground(project_.BackTrackFile, project_.BackTrackLoops, lengthSeconds);
}

std::vector<SlideshowBuildFrames::Row> SlideshowBuild::Run::plannedRows() const
{
    const auto& rows = project_.rows();
    std::vector<SlideshowBuildFrames::Row> planned(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        planned[i].slide = project_.slideWithUID(rows[i].uniqueID);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& slide = planned[i].slide;
        if (!slide || slide->Duration <= 0.0) {
            continue;
        }
        planned[i].wanted = true;
        // The picture a transition leads into, whatever that slide's own duration.
        if (rendersTransition(*slide) && i + 1 < rows.size()) {
            planned[i + 1].wanted = true;
        }
    }
    return planned;
}

bool SlideshowBuild::Run::appendPicture(const QImage& picture)
{
    return appended(writer_.addPicture(picture));
}

bool SlideshowBuild::Run::appendPicture(media::FramePtr converted)
{
    return appended(writer_.addConvertedPicture(std::move(converted)));
}

media::FramePtr SlideshowBuild::Run::convertedFrame(int row, const QImage& frame)
{
    if (row == upcomingRow_ && upcomingFrame_) {
        upcomingRow_ = -1;
        return std::move(upcomingFrame_);
    }
    const std::shared_ptr<media::PictureConverter> converter = writer_.pictureConverter();
    return converter ? converter->convert(frame) : nullptr;
}

bool SlideshowBuild::Run::appended(bool added)
{
    if (!added) {
        failToSave(writer_.lastError());
        return false;
    }
    ++build_.framesCompiled_;
    return true;
}

void SlideshowBuild::Run::failToSave(int status)
{
    build_.errors_ << QStringLiteral("Could not save movie to destination.") + lineEnds(2)
            + QStringLiteral("Error Code: ") + QString::number(status) + lineEnds(1)
            + QStringLiteral("Movie Handle: ") + QString::number(kMovieHandle);
}

void SlideshowBuild::Run::handBackSoundSettings()
{
    if (sounds_.mySoundBinSettings() != handedSettings_) {
        handedSettings_ = sounds_.mySoundBinSettings();
        observer_.soundSettingsChanged(handedSettings_);
    }
}

bool SlideshowBuild::Run::buildRows()
{
    const auto& rows = project_.rows();
    const int last = static_cast<int>(rows.size()) - 1;
    const int threads
        = build_.options_.frameThreads > 0 ? build_.options_.frameThreads : defaultFrameThreads();
    startSounds();
    const auto render = [pictures = pictures_](
                            const QRLSlide& slide, std::int32_t width, std::int32_t height) {
        return FrameRenderer::PrepareFrame(
            slide, width, height, [&pictures](QSize size, QImage::Format format) {
                return size == pictures->size() ? pictures->take(format) : QImage(size, format);
            });
    };
    frames_
        = std::make_unique<SlideshowBuildFrames>(plannedRows(), width_, height_, threads, render);
    const std::shared_ptr<media::PictureConverter> converter = writer_.pictureConverter();
    composesYuv420_ = converter && converter->makesYuv420(width_, height_);

    for (int i = 0; i <= last; ++i) {
        frames_->dropBefore(i);
        observer_.buildStatus(QStringLiteral("Slides built: ") + QString::number(i));
        observer_.buildMiniStatus(
            QStringLiteral("Total frames compiled: ") + QString::number(build_.framesCompiled_));
        observer_.buildProgressValue(
            last > 0 ? static_cast<int>(std::lround(100.0 * i / last)) : 0);
        if (observer_.buildCancelled()) {
            return false;
        }

        const std::shared_ptr<QRLSlide> slide = project_.slideWithUID(rows[i].uniqueID);
        if (!slide || slide->Duration <= 0.0) {
            continue;
        }
        writer_.setFrameDuration(std::max(slide->Duration, kMinimumFrameSeconds));
        const std::optional<QImage> frame = frames_->frame(i);
        if (!frame) {
            build_.errors_ << QStringLiteral("Failed to include slide: ") + slide->sName;
            continue;
        }
        media::FramePtr converted;
        if (composesYuv420_) {
            converted = convertedFrame(i, *frame);
            if (!appendPicture(sharedFrame(converted))) {
                return false;
            }
        } else if (!appendPicture(*frame)) {
            return false;
        }
        const double frameSeconds = writer_.frameDuration();
        const double slideStartSeconds = timePositionSeconds_;
        timePositionSeconds_ += frameSeconds;
        sounds_.movieReaches(timePositionSeconds_);

        SlideSound sound;
        sound.SoundFile = slide->SoundFile;
        sound.SoundLoop = slide->SoundLoop;
        sound.Transition = slide->Transition;
        sound.TransitionDuration = slide->TransitionDuration;
        sound.sName = slide->sName;
        sounds_.addSlideSound(sound, slideStartSeconds, frameSeconds, build_.errors_);
        handBackSoundSettings();
        if (sounds_.cancelled()) {
            return false;
        }
        if (i == lastSoundRow_) {
            sounds_.noMoreSlideSounds();
        }

        if (rendersTransition(*slide)
            && buildTransition(i, *slide, *frame, converted.get()) == Outcome::Stop) {
            return false;
        }
    }
    frames_.reset();
    upcomingFrame_.reset();
    return true;
}

SlideshowBuild::Run::Outcome SlideshowBuild::Run::buildTransition(
    int row, const QRLSlide& slide, const QImage& frame, const AVFrame* converted)
{
    const int last = static_cast<int>(project_.rows().size()) - 1;
    QImage next;
    if (row == last) {
        next = pictures_->take(QImage::Format_ARGB32);
        if (next.isNull()) {
            build_.errors_ << QStringLiteral("Failed to include black slide.");
            return Outcome::Continue;
        }
        next.fill(QColor(0, 0, 0));
    } else {
        const std::optional<QImage> following = frames_->frame(row + 1);
        if (!following) {
            const std::shared_ptr<QRLSlide> nextSlide = project_.slideWithUID(
                project_.rows()[static_cast<std::size_t>(row + 1)].uniqueID);
            build_.errors_ << QStringLiteral("Failed to include slide: ")
                    + (nextSlide ? nextSlide->sName : QString());
            return Outcome::Continue;
        }
        next = *following;
    }

    const std::int32_t n
        = GlobalMethods::DoubleToInt32(slide.TransitionDuration * framesPerSecond_);
    const auto sequence = transitions::TransitionSequence::create(
        slide.Transition, frame, next, n, transitions::systemRandomIndex(), pool_);
    if (!sequence) {
        // A code that names no effect draws nothing.
        return Outcome::Continue;
    }
    writer_.setFrameDuration(1.0 / framesPerSecond_);
    const double trackStartSeconds = writer_.durationSeconds();

    const std::shared_ptr<media::PictureConverter> converter = writer_.pictureConverter();
    const AVFrame* incoming = nullptr;
    if (composesYuv420_ && converter && converted != nullptr) {
        upcomingFrame_ = converter->convert(next);
        upcomingRow_ = row + 1;
        incoming = upcomingFrame_.get();
    }
    const Outcome outcome = writer_.encodesInRuns()
        ? appendPicturesMadeLater(*sequence, converted, incoming)
        : appendPicturesComposedAhead(*sequence, converted, incoming);
    if (outcome == Outcome::Stop) {
        return Outcome::Stop;
    }
    // The pictures last (n + 1) frame periods, so the slides after them start that
    // much later, and so do their sounds.
    timePositionSeconds_ += writer_.durationSeconds() - trackStartSeconds;
    sounds_.movieReaches(timePositionSeconds_);
    return Outcome::Continue;
}

SlideshowBuild::Run::Outcome SlideshowBuild::Run::transitionPictureAppended()
{
    observer_.buildMiniStatus(
        QStringLiteral("Total frames compiled: ") + QString::number(build_.framesCompiled_));
    return observer_.buildCancelled() ? Outcome::Stop : Outcome::Continue;
}

SlideshowBuild::Run::Outcome SlideshowBuild::Run::appendPicturesMadeLater(
    const transitions::TransitionSequence& sequence, const AVFrame* outgoing,
    const AVFrame* incoming)
{
    // Each picture is made by the job that encodes it, when it comes to it: runs encoded
    // at once compose at once too, and no picture waits in memory for its encoder. What
    // the pictures share stays until the last of them is made.
    const std::shared_ptr<media::PictureConverter> converter = writer_.pictureConverter();
    if (!converter) {
        failToSave(AVERROR(EINVAL));
        return Outcome::Stop;
    }
    media::PictureTrackWriter::PictureMaker make;
    std::shared_ptr<const AVFrame> from;
    std::shared_ptr<const AVFrame> to;
    std::shared_ptr<const transitions::TransitionSequence> pictures;
    if (incoming != nullptr && outgoing != nullptr) {
        // Straight in 4:2:0 from the slides' converted frames: neither slide's picture
        // is kept.
        from = sharedPicture(outgoing);
        to = sharedPicture(incoming);
        if (!from || !to) {
            failToSave(AVERROR(ENOMEM));
            return Outcome::Stop;
        }
    } else {
        pictures = std::make_shared<const transitions::TransitionSequence>(sequence);
    }
    const transitions::TransitionEffect& effect = sequence.effect();
    for (std::int32_t k = 0; k <= sequence.frameCount(); ++k) {
        if (pictures) {
            make = [pictures, converter, buffers = pictures_, k] {
                return converter->convert(
                    pictures->pictureHere(k, buffers->take(QImage::Format_ARGB32)));
            };
        } else {
            make = [effect, from, to, converter, progress = sequence.progressAt(k)] {
                return composedFrame(*converter, [&](transitions::Yuv420Rows out) {
                    effect.compose420(planesOf(*from), planesOf(*to), out, progress);
                });
            };
        }
        if (!appended(writer_.addDeferredPicture(std::move(make)))) {
            return Outcome::Stop;
        }
        if (transitionPictureAppended() == Outcome::Stop) {
            return Outcome::Stop;
        }
    }
    return Outcome::Continue;
}

SlideshowBuild::Run::Outcome SlideshowBuild::Run::appendPicturesComposedAhead(
    const transitions::TransitionSequence& pictures, const AVFrame* converted,
    const AVFrame* incoming)
{
    const std::int32_t n = pictures.frameCount();
    const std::shared_ptr<media::PictureConverter> converter = writer_.pictureConverter();
    // The next picture is composed and converted for the encoder while the current one
    // is encoded, so this thread only encodes, and each picture is let go as soon as its
    // converted frame exists.
    const auto compose = [this, &pictures, &converter, converted, incoming](int k) {
        if (incoming != nullptr) {
            return composer_.submit([&pictures, converter, k, converted, incoming] {
                return composedFrame(*converter, [&](transitions::Yuv420Rows out) {
                    pictures.compose420(k, planesOf(*converted), planesOf(*incoming), out);
                });
            });
        }
        return composer_.submit([&pictures, converter, k,
                                    into = pictures_->take(QImage::Format_ARGB32)]() mutable {
            return converter ? converter->convert(pictures.picture(k, std::move(into))) : nullptr;
        });
    };
    PendingPicture upcoming;
    upcoming.future = compose(0);
    for (std::int32_t k = 0; k <= n; ++k) {
        media::FramePtr picture = upcoming.future.get();
        if (k < n) {
            upcoming.future = compose(k + 1);
        }
        if (!appendPicture(std::move(picture))) {
            return Outcome::Stop;
        }
        if (transitionPictureAppended() == Outcome::Stop) {
            return Outcome::Stop;
        }
    }
    return Outcome::Continue;
}

bool SlideshowBuild::Run::finishMovie()
{
    sounds_.addBackgroundTrack(
        project_.BackTrackFile, project_.BackTrackLoops, timePositionSeconds_, build_.errors_);
    handBackSoundSettings();
    if (sounds_.cancelled()) {
        return false;
    }

    if (!writer_.closeTrack()) {
        failToSave(writer_.lastError());
        return false;
    }
    writer_.close();

    observer_.buildMessage(QStringLiteral("Saving slideshow to disk..."));
    observer_.buildStatus(QString());
    observer_.buildMiniStatus(QString());
    observer_.buildProgressValue(0);
    observer_.buildProgressMaximum(0);

    QString soundTrack;
    int status = sounds_.finish(soundTrack);
    if (sounds_.cancelled()) {
        return false;
    }
    if (status == 0) {
        status = media::flattenMovie(build_.temporaryMovie_.filePath(),
            soundTrack.isEmpty() ? QStringList() : QStringList { soundTrack },
            build_.reserved_->reservedPath());
    }
    if (status != 0) {
        failToSave(status);
        return false;
    }
    if (const std::int32_t code = build_.reserved_->commit(); code != 0) {
        build_.errors_
            << QStringLiteral(
                   "Failed to compile movie as the destination could not be overwritten.")
                + lineEnds(2) + QStringLiteral("Error Code: ") + QString::number(code);
        return false;
    }
    return true;
}

SlideshowBuild::SlideshowBuild(ProjectModel project, SlideshowBuildOptions options)
    : project_(std::move(project))
    , options_(options)
    , reserved_(std::make_unique<SlideshowBuildDestination>())
    , writer_(std::make_unique<media::PictureTrackWriter>())
{ }

SlideshowBuild::~SlideshowBuild()
{
    writer_.reset();
    reserved_.reset();
    (void)removeFile(temporaryMovie_.filePath());
}

std::int32_t SlideshowBuild::prepareDestination(const QFileInfo& destination)
{
    destination_ = destination;
    return reserved_->reserve(destination.filePath());
}

bool SlideshowBuild::createTrack()
{
    trackError_ = 0;
    if (!temporaryMovie_.filePath().isEmpty()) {
        trackError_ = AVERROR(EBUSY);
        return false;
    }
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("quillreel-XXXXXX.mov")));
    file.setAutoRemove(false);
    if (!file.open()) {
        trackError_ = AVERROR(EIO);
        return false;
    }
    temporaryMovie_ = QFileInfo(file.fileName());
    file.close();

    writer_->setCompressionCodec(project_.myCodec);
    writer_->setQuality(project_.myQuality);
    writer_->setDepth(project_.myDepth);
    // Runs of pictures between key frames are encoded at once, one thread each. Each
    // run makes its transition pictures itself when it comes to them, so the runs
    // keep encoding side by side without pictures waiting for them in memory; each run
    // more still costs an encoder.
    auto encoding = std::make_shared<WorkerPool>(kEncodingRuns);
    writer_->setJobRunner(
        [encoding](std::function<void()> job) { (void)encoding->submit(std::move(job)); },
        kEncodingRuns, kEncodingPicturesWaiting, kEncodingPicturesMadeLater);
    const double framesPerSecond = std::isfinite(project_.myFrameRate)
        ? std::max(project_.myFrameRate, kMinimumFramesPerSecond)
        : kMinimumFramesPerSecond;
    if (!writer_->createTrack(temporaryMovie_.filePath(), project_.myMovieWidth,
            project_.myMovieHeight, framesPerSecond)) {
        trackError_ = writer_->lastError();
        return false;
    }
    return true;
}

bool SlideshowBuild::run(BuildObserver* observer)
{
    if (ran_ || !writer_->isOpen() || reserved_->reservedPath().isEmpty()) {
        reserved_->discard();
        return false;
    }
    ran_ = true;
    bool written = false;
    {
        Run build(*this, observer);
        written = build.buildRows() && build.finishMovie();
    }
    writer_->close();
    reserved_->discard();
    return written;
}

std::int32_t SlideshowBuild::deleteTemporaryMovie()
{
    writer_->close();
    const std::int32_t code = removeFile(temporaryMovie_.filePath());
    if (code == 0) {
        temporaryMovie_ = QFileInfo();
    }
    return code;
}
