/*
 * Mixes two layers of sound into a temporary movie file on a thread of its own. lay(), cut() and
 * settle() only queue jobs, which the thread applies in order; when the queue is empty it writes
 * the track step by step, up to the point that both layers have settled. finish() queues the last
 * job and waits for the result. The mutex covers the queue and the flags and results the threads
 * share, while the writer, the settled times and the failure belong to the worker thread until it
 * is joined.
 */
#include "moviebuild/SoundTrackMixer.h"

#include "platform/media/AudioClip.h"
#include "platform/media/AudioEncoderSink.h"
#include "platform/media/SoundTrackWriter.h"

#include <QDir>
#include <QTemporaryFile>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <thread>

namespace {

constexpr double kStepSeconds = 1.0;
constexpr auto kCancelPoll = std::chrono::milliseconds(100);
constexpr double kForever = std::numeric_limits<double>::infinity();
// Pieces waiting or being encoded per encoding thread. A piece holds seconds of sound,
// and the sound only has to keep up with the pictures: one each is enough.
constexpr int kPiecesPerThread = 1;

// The core count can be reported as 0, which is taken as 1. Half of it is clamped to at least one
// thread: 1 core gives 1, and 8 cores give 4 unless kPieceEncoders is lower.
int encodingThreads()
{
    // The pictures take most cores; the sound needs a few to keep up with them.
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1U);
    return std::clamp(static_cast<int>(cores / 2U), 1, media::AudioEncoderSink::kPieceEncoders);
}

int layerIndex(SoundTrackMixer::Layer layer)
{
    return layer == SoundTrackMixer::Layer::SlideSounds ? 0 : 1;
}

} // namespace

// The thread may run work() as soon as it is constructed, so the members work() uses must be
// declared, and so initialised, before thread_.
SoundTrackMixer::SoundTrackMixer()
    : encoders_(encodingThreads())
    , thread_([this] { work(); })
{ }

SoundTrackMixer::~SoundTrackMixer()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    // The writer closes its file before the temporary file removes it.
    writer_.reset();
}

void SoundTrackMixer::post(Job job)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void SoundTrackMixer::lay(Layer layer, const media::AudioEncoding& encoding,
    std::shared_ptr<media::AudioClip> clip, std::vector<SoundTrack::Segment> segments)
{
    Job job;
    job.kind = Job::Kind::Lay;
    job.layer = layer;
    job.encoding = encoding;
    job.clip = std::move(clip);
    job.segments = std::move(segments);
    post(std::move(job));
}

void SoundTrackMixer::cut(Layer layer, double endSeconds)
{
    Job job;
    job.kind = Job::Kind::Cut;
    job.layer = layer;
    job.seconds = endSeconds;
    post(std::move(job));
}

void SoundTrackMixer::settle(Layer layer, double seconds)
{
    Job job;
    job.kind = Job::Kind::Settle;
    job.layer = layer;
    job.seconds = seconds;
    post(std::move(job));
}

int SoundTrackMixer::finish(QString& trackPath, const std::function<bool()>& cancelled)
{
    Job job;
    job.kind = Job::Kind::Finish;
    post(std::move(job));
    std::unique_lock lock(mutex_);
    // Wakes about every 100 milliseconds to ask for Cancel. cancelled() is called with mutex_
    // held, so it must not call back into the mixer. On Cancel the worker is told to stop, and
    // trackPath is left as it was.
    while (!changed_.wait_for(lock, kCancelPoll, [this] { return done_; })) {
        if (cancelled && cancelled()) {
            stopping_ = true;
            lock.unlock();
            changed_.notify_all();
            return AVERROR_EXIT;
        }
    }
    trackPath = trackPath_;
    return result_;
}

media::ParallelEncoding SoundTrackMixer::parallelEncoding()
{
    media::ParallelEncoding parallel;
    parallel.run
        = [this](std::function<void()> piece) { (void)encoders_.submit(std::move(piece)); };
    parallel.jobsAtOnce = kPiecesPerThread * encoders_.threadCount();
    return parallel;
}

void SoundTrackMixer::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (idle_ && jobs_.empty()) || done_ || stopping_; });
}

void SoundTrackMixer::work()
{
    for (;;) {
        Job job;
        bool haveJob = false;
        {
            std::unique_lock lock(mutex_);
            if (jobs_.empty() && !writable_) {
                idle_ = true;
                changed_.notify_all();
            }
            changed_.wait(lock, [this] { return stopping_ || !jobs_.empty() || writable_; });
            idle_ = false;
            if (stopping_) {
                return;
            }
            if (!jobs_.empty()) {
                job = std::move(jobs_.front());
                jobs_.pop_front();
                haveJob = true;
            }
        }
        // Laying comes before mixing, so that the mixing always goes as far as it can.
        if (haveJob) {
            apply(job);
            // A job may have opened the way for more writing, so a step is tried once the queue is
            // empty; without this the thread could go back to sleep with sound left to mix.
            writable_ = true;
            continue;
        }
        writable_ = writeStep();
        if (!writable_ && finishing_) {
            conclude();
            return;
        }
    }
}

void SoundTrackMixer::apply(Job& job)
{
    const int layer = layerIndex(job.layer);
    switch (job.kind) {
    case Job::Kind::Lay:
        // The first failure sticks: later sounds are not laid, writing stops, and conclude()
        // passes the code on to finish().
        if (failure_ != 0) {
            return;
        }
        if (!writer_) {
            auto file = std::make_unique<QTemporaryFile>(
                QDir(QDir::tempPath()).filePath(QStringLiteral("quillreel-soundtrack-XXXXXX.mov")));
            if (!file->open()) {
                failure_ = AVERROR(EIO);
                return;
            }
            // The first sound laid fixes the encoding the track is created with; later jobs'
            // encodings are not read.
            writer_ = media::SoundTrackWriter::create(
                file->fileName(), job.encoding, 2, failure_, parallelEncoding());
            file_ = std::move(file);
            if (!writer_) {
                return;
            }
        }
        for (const SoundTrack::Segment& segment : job.segments) {
            failure_ = writer_->lay(layer, job.clip, segment.sourceSeconds, segment.lengthSeconds,
                segment.destinationSeconds);
            if (failure_ != 0) {
                return;
            }
        }
        return;
    case Job::Kind::Cut:
        if (writer_) {
            writer_->cut(layer, job.seconds);
        }
        return;
    case Job::Kind::Settle:
        // A settled time does not move back: settling at 4 after 10 leaves 10.
        settled_[layer] = std::max(settled_[layer], job.seconds);
        return;
    case Job::Kind::Finish:
        settled_[0] = settled_[1] = kForever;
        finishing_ = true;
        return;
    }
}

bool SoundTrackMixer::writeStep()
{
    if (!writer_ || failure_ != 0) {
        return false;
    }
    const double before = writer_->writtenSeconds();
    // Written to 7.0 with the layers settled at 7.5 and for ever, the step aims for 7.5, not 8.0.
    // A step that gains nothing returns false, so the thread sleeps instead of spinning. Short
    // steps let new jobs in between.
    const double until = std::min({ settled_[0], settled_[1], before + kStepSeconds });
    failure_ = writer_->writeUntil(until);
    return failure_ == 0 && writer_->writtenSeconds() > before;
}

void SoundTrackMixer::conclude()
{
    QString path;
    int status = failure_;
    // An empty track still has its writer finished but gives no path, and neither does a failure.
    if (writer_ && status == 0) {
        const bool empty = writer_->isEmpty();
        status = writer_->finish();
        if (status == 0 && !empty) {
            path = file_->fileName();
        }
    }
    {
        const std::lock_guard lock(mutex_);
        result_ = status;
        trackPath_ = path;
        done_ = true;
    }
    changed_.notify_all();
}
