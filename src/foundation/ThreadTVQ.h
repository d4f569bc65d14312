#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QThread;

// The base of the program's worker threads (the import and the build).
//
// Run() starts a real thread that calls Thread_Initialize, then Thread_DoTasks when
// that succeeded, then always Thread_Finish with the last result. The worker works on
// data it was given before it started and never touches a window or a widget: whatever
// must happen on the user-interface thread goes through callOnUiThread, which waits for
// the answer. cancel() asks the worker to stop; Thread_DoTasks polls isCancelled().
// stopped() is emitted on the user-interface thread once the thread has ended.
//
// The object lives on the user-interface thread. Delete it only after stopped() or
// after cancelAndWait(): a derived worker's destructor calls cancelAndWait() first, so
// that the thread never runs into a half-destroyed object.
class ThreadTVQ : public QObject {
    Q_OBJECT

public:
    explicit ThreadTVQ(QObject* parent = nullptr);
    ~ThreadTVQ() override;

    ThreadTVQ(const ThreadTVQ&) = delete;
    ThreadTVQ& operator=(const ThreadTVQ&) = delete;

    // Set by each worker at the end of its finish step.
    std::atomic<bool> WantsToCloseWindow { false };

    // Starts the worker thread. A worker runs once: false when it was already started.
    [[nodiscard]] bool Run();
    // Started and not yet ended.
    [[nodiscard]] bool isRunning() const;

    // Asks the worker to stop at its next check. Any thread.
    void cancel();
    [[nodiscard]] bool isCancelled() const;

    // Asks the worker to stop, releases it from a hand-off that the user-interface
    // thread has not started yet, and waits until the thread has ended. Call it on the
    // user-interface thread.
    void cancelAndWait();

    // Runs job on the user-interface thread and waits for its answer: the one road from
    // a worker to the interface. Called there, it runs at once. Gives no answer
    // (std::nullopt; false for a job without a result) when the worker is torn down
    // before the job ran, or when the job threw: no exception crosses the thread or
    // escapes into the event loop. The job may outlive the wait, so it must capture
    // what it uses by value.
    template <typename Job> [[nodiscard]] auto callOnUiThread(Job job)
    {
        using Result = std::invoke_result_t<Job&>;
        if constexpr (std::is_void_v<Result>) {
            return handOff([job = std::move(job)]() mutable { job(); });
        } else {
            auto answer = std::make_shared<std::optional<Result>>();
            const bool answered
                = handOff([job = std::move(job), answer]() mutable { answer->emplace(job()); });
            return answered ? std::move(*answer) : std::optional<Result>();
        }
    }

    // The worker whose steps run on the calling thread; null on any other thread.
    [[nodiscard]] static ThreadTVQ* current();

signals:
    // The thread has ended; emitted on the user-interface thread.
    void stopped();

protected:
    // The three steps, in turn on the worker thread.
    [[nodiscard]] virtual bool Thread_Initialize() = 0;
    [[nodiscard]] virtual bool Thread_DoTasks() = 0;
    virtual void Thread_Finish(bool result) = 0;

private:
    struct HandOff;

    // A job for the user-interface thread; true once it has run to its end there.
    [[nodiscard]] bool handOff(std::function<void()> job);
    void runSteps();
    void threadEnded();

    std::unique_ptr<QThread> thread_;
    std::atomic<bool> cancelled_ { false };
    std::shared_ptr<HandOff> handOff_;
};
