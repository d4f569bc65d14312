/*
 * Keeps a process-wide map from call name to forced status, shared by the functions below under
 * one mutex. failCall and clearCallFailures change the map and its flag together; injectedFailure
 * reads the flag first and goes to the map only when it is set.
 */
#include "platform/cf/CallFailures.h"

#include <QHash>

#include <atomic>
#include <mutex>

namespace cf {

namespace {

struct Failures {
    std::mutex mutex;
    QHash<QString, std::int32_t> statuses;
    // Lets every call that a test has not failed skip the lock.
    std::atomic<bool> any { false };
};

Failures& failures()
{
    static Failures instance;
    return instance;
}

} // namespace

void failCall(const QString& call, std::int32_t status)
{
    Failures& f = failures();
    const std::lock_guard lock(f.mutex);
    f.statuses.insert(call, status);
    // Set while the lock is held, so a reader that sees it waits until the map change is complete.
    f.any = true;
}

void clearCallFailures()
{
    Failures& f = failures();
    const std::lock_guard lock(f.mutex);
    f.statuses.clear();
    f.any = false;
}

std::optional<std::int32_t> injectedFailure(const char* call)
{
    Failures& f = failures();
    if (!f.any) {
        return std::nullopt;
    }
    const std::lock_guard lock(f.mutex);
    const auto found = f.statuses.constFind(QString::fromLatin1(call));
    if (found == f.statuses.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace cf
