#include "foundation/ThreadTVQ.h"

#include <QDebug>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <mutex>

// What a worker and the user-interface thread share about hand-offs. Each hand-off
// has its own state, so a job that has not started yet can be dropped when the worker
// is torn down, and one that is running can finish after the worker stopped waiting.
struct ThreadTVQ::HandOff {
    std::mutex mutex;
    std::condition_variable changed;
    bool tornDown = false;
};

namespace {

enum class JobState { Pending, Running, Done, Failed, Dropped };

struct PendingJob {
    std::function<void()> job;
    JobState state = JobState::Pending;
};

// The worker whose steps run on this thread, for the interface calls that do not know
// which worker asks (message boxes, file dialogs).
thread_local ThreadTVQ* currentWorker = nullptr;

// Sets the calling thread's worker while it lives.
class CurrentWorkerScope {
public:
    explicit CurrentWorkerScope(ThreadTVQ* worker) { currentWorker = worker; }
    ~CurrentWorkerScope() { currentWorker = nullptr; }
    CurrentWorkerScope(const CurrentWorkerScope&) = delete;
    CurrentWorkerScope& operator=(const CurrentWorkerScope&) = delete;
};

} // namespace

ThreadTVQ::ThreadTVQ(QObject* parent)
    : QObject(parent)
    , handOff_(std::make_shared<HandOff>())
{ }

ThreadTVQ::~ThreadTVQ()
{
    if (thread_ && thread_->isRunning()) {
        qWarning("ThreadTVQ deleted while its thread runs; the derived worker should have "
                 "called cancelAndWait()");
    }
    cancelAndWait();
}

bool ThreadTVQ::Run()
{
    if (thread_) {
        return false;
    }
    thread_.reset(QThread::create([this] { runSteps(); }));
    connect(thread_.get(), &QThread::finished, this, &ThreadTVQ::threadEnded);
    thread_->start();
    return true;
}

bool ThreadTVQ::isRunning() const
{
    return thread_ && thread_->isRunning();
}

void ThreadTVQ::cancel()
{
    cancelled_ = true;
}

bool ThreadTVQ::isCancelled() const
{
    return cancelled_;
}

void ThreadTVQ::cancelAndWait()
{
    cancel();
    {
        const std::lock_guard lock(handOff_->mutex);
        handOff_->tornDown = true;
    }
    handOff_->changed.notify_all();
    if (thread_ && QThread::currentThread() != thread_.get()) {
        thread_->wait();
    }
}

void ThreadTVQ::runSteps()
{
    const CurrentWorkerScope scope(this);
    // Nothing may leave the thread by an exception: a step that throws counts as failed.
    bool result = false;
    try {
        result = Thread_Initialize();
        if (result) {
            result = Thread_DoTasks();
        }
    } catch (const std::exception& error) {
        qWarning("Worker step failed: %s", error.what());
        result = false;
    } catch (...) {
        qWarning("Worker step failed");
        result = false;
    }
    try {
        Thread_Finish(result);
    } catch (const std::exception& error) {
        qWarning("Worker finish failed: %s", error.what());
    } catch (...) {
        qWarning("Worker finish failed");
    }
}

ThreadTVQ* ThreadTVQ::current()
{
    return currentWorker;
}

void ThreadTVQ::threadEnded()
{
    // finished() is sent from the thread's last moments; wait for its very end so that a
    // handler of stopped() may delete this object.
    thread_->wait();
    emit stopped();
}

bool ThreadTVQ::handOff(std::function<void()> job)
{
    if (QThread::currentThread() == thread()) {
        try {
            job();
            return true;
        } catch (...) {
            return false;
        }
    }

    const std::shared_ptr<HandOff> shared = handOff_;
    auto pending = std::make_shared<PendingJob>();
    pending->job = std::move(job);
    {
        const std::lock_guard lock(shared->mutex);
        if (shared->tornDown) {
            return false;
        }
    }

    QMetaObject::invokeMethod(
        this,
        [shared, pending] {
            {
                const std::lock_guard lock(shared->mutex);
                if (pending->state != JobState::Pending) {
                    return;
                }
                pending->state = JobState::Running;
            }
            // Runs inside a Qt event handler: nothing may escape it.
            bool ran = true;
            try {
                pending->job();
            } catch (...) {
                ran = false;
            }
            {
                const std::lock_guard lock(shared->mutex);
                pending->state = ran ? JobState::Done : JobState::Failed;
            }
            shared->changed.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(shared->mutex);
    shared->changed.wait(lock, [&] {
        return pending->state == JobState::Done || pending->state == JobState::Failed
            || shared->tornDown;
    });
    if (pending->state == JobState::Pending) {
        pending->state = JobState::Dropped;
    }
    return pending->state == JobState::Done;
}
