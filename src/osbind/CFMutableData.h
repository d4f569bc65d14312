#pragma once

#include "osbind/CFData.h"

#include <QByteArray>

#include <cstdint>

// A mutable core-object run of bytes. Every constructor but the wrapping one makes
// mutable data. Ranges are kept inside the data and blocks: a start outside 0..Length
// changes nothing, and a count that reaches past the end of the data or of the block is
// shortened to it.
//
// Checks name the operation and "CFMutableData".
class CFMutableData : public CFData {
public:
    CFMutableData();
    explicit CFMutableData(const QByteArray& bytes);
    // Wraps a mutable data reference (see CFObject).
    CFMutableData(std::int32_t reference, bool retain);
    CFMutableData(CFMutableData&&) noexcept = default;
    CFMutableData& operator=(CFMutableData&&) noexcept = default;
    ~CFMutableData() override = default;

    // Replaces the held data by new mutable data of the bytes.
    CFMutableData& operator=(const QByteArray& bytes);

    using CFData::Length;
    // Cuts the data or pads it with zero bytes; a negative length changes nothing.
    void Length(std::int32_t length);
    void IncreaseLength(std::int32_t extraLength);

    void Append(const QByteArray& block);
    // The block's first `length` bytes (no more than it holds).
    void Append(const QByteArray& block, std::int32_t length);
    void Delete(std::int32_t start, std::int32_t length);
    // Replaces the range with the whole block; no block deletes the range.
    void ReplaceBytes(std::int32_t start, std::int32_t length, const QByteArray* block);
};
