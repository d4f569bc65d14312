#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// One open fork of a file, known by its fork number, which this object owns: it closes
// the fork when it goes. Reads start where asked; writes go to the fork's current
// position, which reads and writes move. Failures are never raised: the results say
// so, and LastError keeps the code.
class ForkRef {
public:
    // Takes over the open fork with that number (0: none).
    explicit ForkRef(std::int32_t forkRefNum);
    ~ForkRef();
    ForkRef(ForkRef&& other) noexcept;
    ForkRef& operator=(ForkRef&& other) noexcept;
    ForkRef(const ForkRef&) = delete;
    ForkRef& operator=(const ForkRef&) = delete;

    [[nodiscard]] std::int32_t GetRefNum() const { return pForkRefNum; }
    [[nodiscard]] std::int32_t LastError() const { return pLastError; }

    // The fork's size in 8 bytes: its high 32 bits as an integer, then its low 32 bits,
    // each in host order. Nothing on failure.
    [[nodiscard]] std::optional<QByteArray> GetSize();

    // Reads from `position` into the buffer, no more than it holds; the bytes read, 0 at
    // or past the end, -1 on failure (a position before the start: LastError -40; no
    // buffer: 3).
    [[nodiscard]] std::int32_t ReadData(std::int32_t position, QByteArray* buffer);

    // Writes the whole block at the current position; the code (no data: 2).
    [[nodiscard]] std::int32_t WriteData(const QByteArray* data);

    // Closes the fork now (the code goes to LastError); the object then holds none.
    void Destructor();

private:
    std::int32_t pForkRefNum = 0;
    std::int32_t pLastError = 0;
};
