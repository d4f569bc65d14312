#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// Handles: numbers that stand for byte buffers of this layer, as the old platform's
// memory handles stood for relocatable blocks. A handle is never 0 and, once disposed,
// names nothing until the numbers come round again. Thread-safe.
namespace MemoryHandles {

using Handle = std::int32_t;

// A new handle holding a copy of the bytes.
[[nodiscard]] Handle newHandle(const QByteArray& bytes);
// Frees the handle's buffer; nothing for a handle that names none.
void disposeHandle(Handle handle);
// A copy of the handle's bytes; nothing for a handle that names none.
[[nodiscard]] std::optional<QByteArray> handleBytes(Handle handle);
// Replaces the handle's bytes; false for a handle that names none.
[[nodiscard]] bool setHandleBytes(Handle handle, const QByteArray& bytes);
// How many handles are alive.
[[nodiscard]] std::int64_t liveHandleCount();

} // namespace MemoryHandles
