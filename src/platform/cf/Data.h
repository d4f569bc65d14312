#pragma once

#include "platform/cf/ObjectTable.h"
#include "platform/cf/String.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

// Byte buffers of the core object layer, immutable and mutable; both kinds share one
// type. Ranges count bytes from 0. A call given a handle that names no data object, a
// range outside the bytes, a negative length or a change asked of immutable data does
// nothing, gives a null answer and counts a misuse.
namespace cf {

[[nodiscard]] TypeId dataTypeId();

// New data, owned by the caller.
[[nodiscard]] Ref dataCreate(QByteArrayView bytes);
[[nodiscard]] Ref dataCreateMutable();
[[nodiscard]] Ref dataCreateMutableCopy(Ref data);

// The number of bytes; 0 for a handle that names no data.
[[nodiscard]] std::int32_t dataLength(Ref data);
// A copy of the bytes of a range; nothing for a range outside the data.
[[nodiscard]] std::optional<QByteArray> dataBytes(Ref data, Range range);

// Changes of mutable data.
void dataAppendBytes(Ref mutableData, QByteArrayView bytes);
void dataDeleteBytes(Ref mutableData, Range range);
// Bytes added at the end are zero.
void dataSetLength(Ref mutableData, std::int32_t length);
void dataIncreaseLength(Ref mutableData, std::int32_t extraLength);
void dataReplaceBytes(Ref mutableData, Range range, QByteArrayView bytes);

} // namespace cf
