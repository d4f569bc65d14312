#pragma once

#include "moviebuild/SoundTrackLayout.h"
#include "moviebuild/WorkerPool.h"
#include "platform/media/AudioEncoding.h"
#include "platform/media/AudioPieceEncoder.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QTemporaryFile;

namespace media {
class AudioClip;
class SoundTrackWriter;
} // namespace media

// The build's one sound track, in which the slide sounds and the background play
// together. Sounds are laid on two layers; a thread of the mixer's own adds the
// layers up and encodes the track as far as neither layer can still change, so the
// encoding runs beside the pictures and the build waits for it only at the end. A
// slow encoder (AAC) encodes pieces of the track at once on a few threads more.
//
// Every function may be called from any thread; the work is done in call order.
class SoundTrackMixer {
public:
    enum class Layer { SlideSounds, Background };

    SoundTrackMixer();
    // Stops the mixing at once; the track file goes with the mixer.
    ~SoundTrackMixer();
    SoundTrackMixer(const SoundTrackMixer&) = delete;
    SoundTrackMixer& operator=(const SoundTrackMixer&) = delete;

    // Lays the segments of a clip on a layer. The first sound laid decides the track's
    // encoding; every clip must have its sample rate and channel count.
    void lay(Layer layer, const media::AudioEncoding& encoding,
        std::shared_ptr<media::AudioClip> clip, std::vector<SoundTrack::Segment> segments);
    // Ends every sound of a layer by endSeconds at the latest.
    void cut(Layer layer, double endSeconds);
    // Nothing is going to be laid or cut on the layer before this time any more; with
    // infinity, nothing at all.
    void settle(Layer layer, double seconds);

    // The mixer's encoding threads, for other encoders of the build's sound to share;
    // valid as long as the mixer.
    [[nodiscard]] media::ParallelEncoding parallelEncoding();

    // Waits until every call made so far is taken and the track is mixed as far as
    // what is settled lets it; for tests that need the mixing to be as far on as it
    // can be before their next call.
    void waitUntilIdle();

    // Settles both layers, waits until the track is written, and gives the track's
    // file, or an empty path when no sound was laid. Returns 0, AVERROR_EXIT when
    // cancelled (asked every tenth of a second) turned true meanwhile, or the AVERROR
    // of the write that failed.
    [[nodiscard]] int finish(QString& trackPath, const std::function<bool()>& cancelled);

private:
    struct Job {
        enum class Kind { Lay, Cut, Settle, Finish };
        Kind kind = Kind::Settle;
        Layer layer = Layer::SlideSounds;
        double seconds = 0.0;
        media::AudioEncoding encoding;
        std::shared_ptr<media::AudioClip> clip;
        std::vector<SoundTrack::Segment> segments;
    };

    void post(Job job);
    void work();
    void apply(Job& job);
    // Mixes about a second more of what is settled; false when nothing more can be.
    [[nodiscard]] bool writeStep();
    void conclude();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    bool done_ = false;
    bool idle_ = false;
    int result_ = 0;
    QString trackPath_;

    // Encodes pieces of the track; it outlives the writer that hands them out.
    WorkerPool encoders_;

    // Used by the mixing thread only.
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<media::SoundTrackWriter> writer_;
    double settled_[2] = { 0.0, 0.0 };
    int failure_ = 0;
    bool finishing_ = false;
    bool writable_ = false;

    std::thread thread_;
};
