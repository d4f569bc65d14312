#include "moviebuild/SoundTrackBuilder.h"

#include "moviebuild/SoundTrackLayout.h"
#include "foundation/ErrorCodeHandler.h"
#include "platform/media/SoundTrackWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <utility>

SoundTrackBuilder::Track::Track() = default;
SoundTrackBuilder::Track::~Track()
{
    // The writer closes its file before the temporary file removes it.
    writer.reset();
}
SoundTrackBuilder::Track::Track(Track&&) noexcept = default;
SoundTrackBuilder::Track& SoundTrackBuilder::Track::operator=(Track&&) noexcept = default;

SoundTrackBuilder::SoundTrackBuilder(QString mySoundType, QString mySoundVend,
    QByteArray mySoundBinSettings, Engine::SoundConversionServices services)
    : soundType_(std::move(mySoundType))
    , soundVend_(std::move(mySoundVend))
    , settings_(std::move(mySoundBinSettings))
    , services_(services)
{ }

SoundTrackBuilder::~SoundTrackBuilder() = default;

int SoundTrackBuilder::ensureWriter(Track& track, const media::AudioEncoding& encoding)
{
    if (track.writer) {
        return 0;
    }
    auto file = std::make_unique<QTemporaryFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("quillreel-soundtrack-XXXXXX.mov")));
    if (!file->open()) {
        return AVERROR(EIO);
    }
    int status = 0;
    auto writer = media::SoundTrackWriter::create(file->fileName(), encoding, status);
    if (!writer) {
        return status;
    }
    track.file = std::move(file);
    track.writer = std::move(writer);
    return 0;
}

int SoundTrackBuilder::laySound(Track& track, const Engine::ConvertedSound& sound,
    double soundSeconds, double remainingSeconds, double destinationSeconds, bool loop)
{
    const auto laid
        = SoundTrack::segments(soundSeconds, remainingSeconds, destinationSeconds, loop);
    if (laid.empty()) {
        return 0;
    }
    int status = ensureWriter(track, sound.encoding);
    if (status < 0) {
        return status;
    }
    // The clip holds the sound itself, so the converted file can go right after.
    const auto clip = track.writer->openClip(sound.path, sound.streamIndex, status);
    if (!clip) {
        return status;
    }
    for (const SoundTrack::Segment& segment : laid) {
        if (stop_ != nullptr && stop_->load()) {
            return AVERROR_EXIT;
        }
        status = track.writer->lay(clip, segment.lengthSeconds, segment.destinationSeconds);
        if (status < 0) {
            break;
        }
    }
    return status;
}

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

void SoundTrackBuilder::addSlideSound(const SlideSound& slide, double slideStartSeconds,
    double frameDurationSeconds, QStringList& sErrors)
{
    if (slide.SoundFile.filePath().isEmpty()) {
        return;
    }
    if (!QFileInfo::exists(slide.SoundFile.filePath())) {
        sErrors << QStringLiteral("Audio file for ") + slide.sName
                + QStringLiteral(" could not be found.");
        return;
    }
    const double remaining = SoundTrack::slideSoundSeconds(
        frameDurationSeconds, slide.Transition, slide.TransitionDuration);

    QFileInfo tempFile;
    std::int32_t index = -1;
    QByteArray settings = settings_;
    const auto sound = Engine::GetValidSoundTrack(
        slide.SoundFile, tempFile, index, soundType_, soundVend_, settings, sErrors, services_);
    settings_ = settings;

    const QString quotedName = QLatin1Char('"') + slide.sName + QLatin1Char('"');
    if (!sound
        || laySound(slides_, *sound, sound->trackDurationSeconds, remaining, slideStartSeconds,
               slide.SoundLoop)
            < 0) {
        sErrors << QStringLiteral("Audio file for ") + quotedName
                + QStringLiteral(" could not be read.");
    }
    if (const std::int32_t code = deleteConvertedFile(tempFile); code != 0) {
        sErrors << QStringLiteral("Could not delete temporary audio file for ") + quotedName
                + QStringLiteral(" (Error Code: ") + QString::number(code) + QLatin1Char(')');
    }
}

void SoundTrackBuilder::addBackgroundTrack(const QFileInfo& BackTrackFile, bool BackTrackLoops,
    double movieLengthSeconds, QStringList& sErrors)
{
    if (BackTrackFile.filePath().isEmpty()) {
        return;
    }
    if (!QFileInfo::exists(BackTrackFile.filePath())) {
        sErrors << QStringLiteral("Background audio track could not be found.");
        return;
    }
    QFileInfo tempFile;
    std::int32_t index = -1;
    QByteArray settings = settings_;
    const auto sound = Engine::GetValidSoundTrack(
        BackTrackFile, tempFile, index, soundType_, soundVend_, settings, sErrors, services_);
    settings_ = settings;

    // The background is bounded by the whole converted movie, not by its track.
    if (!sound
        || laySound(background_, *sound, sound->movieDurationSeconds, movieLengthSeconds, 0.0,
               BackTrackLoops)
            < 0) {
        sErrors << QStringLiteral("Background audio track file could not be read.");
    }
    if (const std::int32_t code = deleteConvertedFile(tempFile); code != 0) {
        sErrors << QStringLiteral(
                       "Could not delete temporary file for background audio track (Error Code: ")
                + QString::number(code) + QLatin1Char(')');
    }
}

void SoundTrackBuilder::takeBackgroundTrack(SoundTrackBuilder& other)
{
    background_ = std::move(other.background_);
    other.background_ = Track {};
    settings_ = other.settings_;
}

int SoundTrackBuilder::finish(SoundTrackFiles& files)
{
    files = SoundTrackFiles {};
    int firstFailure = 0;
    const auto close = [&firstFailure](Track& track) -> QString {
        if (!track.writer) {
            return {};
        }
        const bool empty = track.writer->isEmpty();
        const int status = track.writer->finish();
        if (status < 0) {
            if (firstFailure == 0) {
                firstFailure = status;
            }
            return {};
        }
        return empty ? QString() : track.file->fileName();
    };
    files.slideTrackPath = close(slides_);
    files.backgroundTrackPath = close(background_);
    return firstFailure;
}
