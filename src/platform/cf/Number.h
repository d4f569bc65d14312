#pragma once

#include "platform/cf/ObjectTable.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>

// Numbers of the core object layer: a value of one of the platform's storage types,
// held as a 64-bit integer or a double. Numbers compare by value whatever their types.
// A call given a handle that names no number gives a null answer and counts a misuse.
namespace cf {

// The platform's number-type codes (1 SInt8 to 16 CGFloat).
enum NumberType : std::int32_t {
    kNumberSInt8 = 1,
    kNumberSInt16 = 2,
    kNumberSInt32 = 3,
    kNumberSInt64 = 4,
    kNumberFloat32 = 5,
    kNumberFloat64 = 6,
    kNumberChar = 7,
    kNumberShort = 8,
    kNumberInt = 9,
    kNumberLong = 10,
    kNumberLongLong = 11,
    kNumberFloat = 12,
    kNumberDouble = 13,
    kNumberCFIndex = 14,
    kNumberNSInteger = 15,
    kNumberCGFloat = 16,
};

[[nodiscard]] TypeId numberTypeId();

// The bytes a value of that type takes (long and the index types are 32-bit, as on the
// platform the program comes from); 0 for a code outside 1 to 16.
[[nodiscard]] std::int32_t numberTypeByteSize(std::int32_t type);

// A new number read from `bytes` (host byte order), owned by the caller; 0 for an unknown
// type or a buffer of another size than the type's.
[[nodiscard]] Ref numberCreate(std::int32_t type, QByteArrayView bytes);

// The storage type (a signed integer or float code from 1 to 6); 0 for no number.
[[nodiscard]] std::int32_t numberGetType(Ref number);
[[nodiscard]] std::int32_t numberGetByteSize(Ref number);
[[nodiscard]] bool numberIsFloatType(Ref number);
// The value as a double (integers converted); nothing for no number.
[[nodiscard]] std::optional<double> numberDoubleValue(Ref number);
// -1, 0 or 1 by value; 0 when either names no number. NaN is below every other value.
[[nodiscard]] std::int32_t numberCompare(Ref first, Ref second);

} // namespace cf
