/*
 * Keeps byte buffers in a process-wide table under integer handles. Callers never get a reference
 * into the table: bytes are passed in and out by value, and each function holds the one lock for
 * its whole run.
 */
#include "platform/files/MemoryHandles.h"

#include <limits>
#include <mutex>
#include <unordered_map>

namespace MemoryHandles {

namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<Handle, QByteArray> buffers;
    Handle next = 1;
};

Table& table()
{
    static Table handles;
    return handles;
}

} // namespace

Handle newHandle(const QByteArray& bytes)
{
    Table& handles = table();
    const std::lock_guard guard(handles.lock);
    for (;;) {
        const Handle handle = handles.next;
        // The wrap from 2,147,483,647 goes to 1, which keeps 0 and negative numbers out. After a
        // wrap a number may still be in use; emplace then changes nothing and the loop tries the
        // next.
        handles.next = handle == std::numeric_limits<Handle>::max() ? 1 : handle + 1;
        if (handles.buffers.emplace(handle, bytes).second) {
            return handle;
        }
    }
}

void disposeHandle(Handle handle)
{
    Table& handles = table();
    const std::lock_guard guard(handles.lock);
    handles.buffers.erase(handle);
}

std::optional<QByteArray> handleBytes(Handle handle)
{
    Table& handles = table();
    const std::lock_guard guard(handles.lock);
    const auto found = handles.buffers.find(handle);
    if (found == handles.buffers.end()) {
        return std::nullopt;
    }
    // An empty buffer comes back as an engaged optional, distinct from an unknown handle.
    return found->second;
}

bool setHandleBytes(Handle handle, const QByteArray& bytes)
{
    Table& handles = table();
    const std::lock_guard guard(handles.lock);
    const auto found = handles.buffers.find(handle);
    if (found == handles.buffers.end()) {
        return false;
    }
    found->second = bytes;
    return true;
}

std::int64_t liveHandleCount()
{
    Table& handles = table();
    const std::lock_guard guard(handles.lock);
    return static_cast<std::int64_t>(handles.buffers.size());
}

} // namespace MemoryHandles
