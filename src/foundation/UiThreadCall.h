#pragma once

#include "foundation/ThreadTVQ.h"

#include <QCoreApplication>
#include <QThread>

#include <optional>
#include <type_traits>
#include <utility>

// Runs job on the user-interface thread for code that does not know which thread calls
// it (message boxes, file dialogs), and gives its answer:
// - on the user-interface thread (or before the application exists), at once;
// - on a worker (ThreadTVQ), through that worker's callOnUiThread, whose wait the
//   worker's teardown releases;
// - on any other thread, not at all: only a worker's wait can be released when the
//   interface waits for it, so no other thread may wait for the interface.
// No answer is std::nullopt (false for a job without a result). The job may outlive
// the wait, so it must capture what it uses by value.
template <typename Job> [[nodiscard]] auto runOnUiThread(Job job)
{
    using Result = std::invoke_result_t<Job&>;
    QCoreApplication* app = QCoreApplication::instance();
    const bool here = app == nullptr || QThread::currentThread() == app->thread();
    ThreadTVQ* worker = here ? nullptr : ThreadTVQ::current();
    if (!here && worker == nullptr) {
        qWarning("Only the program's workers may wait for the user interface; the call was "
                 "dropped");
    }
    if constexpr (std::is_void_v<Result>) {
        if (here) {
            job();
            return true;
        }
        return worker != nullptr && worker->callOnUiThread(std::move(job));
    } else {
        if (here) {
            return std::optional<Result>(job());
        }
        return worker != nullptr ? worker->callOnUiThread(std::move(job)) : std::optional<Result>();
    }
}
