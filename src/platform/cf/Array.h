#pragma once

#include "platform/cf/ObjectTable.h"
#include "platform/cf/String.h"

#include <QList>

#include <cstdint>
#include <span>

// Arrays of the core object layer: ordered 32-bit values, immutable or mutable, with
// the callback record they were made with. A value entering an array is given to the
// record's retain callback and a value leaving it to its release callback; an array
// made without a record holds plain numbers. Both kinds share one type. Indices count
// from 0. A call given a handle that names no array, an index or range outside the
// array, or a change asked of an immutable array does nothing, gives a null answer and
// counts a misuse.
namespace cf {

// How an array treats its values. Any callback may be missing: a missing retain or
// release does nothing, a missing equality compares the values as numbers.
struct ArrayCallBacks {
    std::int32_t version = 0;
    Ref (*retain)(Ref value) = nullptr;
    void (*release)(Ref value) = nullptr;
    Ref (*copyDescription)(Ref value) = nullptr;
    bool (*equal)(Ref first, Ref second) = nullptr;
};

// The record of an array that holds objects: retains entering values and releases
// leaving ones (skipping 0), compares them by value and describes them.
[[nodiscard]] const ArrayCallBacks& typeArrayCallBacks();

[[nodiscard]] TypeId arrayTypeId();

// New arrays, owned by the caller; `callbacks` may be nullptr (plain numbers). The
// record is copied.
[[nodiscard]] Ref arrayCreate(std::span<const Ref> values, const ArrayCallBacks* callbacks);
[[nodiscard]] Ref arrayCreateMutable(const ArrayCallBacks* callbacks);
// A mutable array with the source's values and callback record.
[[nodiscard]] Ref arrayCreateMutableCopy(Ref array);

// The number of values; 0 for a handle that names no array.
[[nodiscard]] std::int32_t arrayCount(Ref array);
// The value itself, neither retained nor wrapped; 0 for an index outside the array.
[[nodiscard]] Ref arrayValueAt(Ref array, std::int32_t index);
// The values of a range, not retained; empty when the range lies outside the array.
[[nodiscard]] QList<Ref> arrayValues(Ref array, Range range);

// Changes of a mutable array.
void arrayAppendValue(Ref mutableArray, Ref value);
// The index may be the count (appends).
void arrayInsertValueAt(Ref mutableArray, std::int32_t index, Ref value);
void arraySetValueAt(Ref mutableArray, std::int32_t index, Ref value);
void arrayRemoveValueAt(Ref mutableArray, std::int32_t index);
void arrayRemoveAllValues(Ref mutableArray);
void arrayExchangeValues(Ref mutableArray, std::int32_t first, std::int32_t second);

} // namespace cf
