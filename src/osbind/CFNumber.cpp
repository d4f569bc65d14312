/*
 * Packs a double into the bytes of a storage type and has the core layer make a number of them.
 * The constructor and the setters share CreateNumberOfType, which replaces the held reference
 * instead of editing the number. It does not check the result itself: each caller asserts
 * afterwards under its own name, so a failed create is reported as the operation that was asked
 * for.
 */
#include "osbind/CFNumber.h"

#include "osbind/NilObjectException.h"

#include "platform/cf/Number.h"

#include <QByteArray>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

const QString kClass = QStringLiteral("CFNumber");

// A double as a 32-bit integer: truncated toward zero, saturated, NaN giving 0.
std::int32_t toInt32(double value)
{
    // NaN fails every ordered comparison, so it would slip past both limits below and reach the
    // cast.
    if (std::isnan(value)) {
        return 0;
    }
    // The limits are tested before the cast because converting a double outside the integer's
    // range is undefined. Both limits are exact as doubles.
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// Gives the value's own bytes in the host's order, so the buffer's size follows from T. The T
// picked in each case below has to fit the type code passed with it.
template <typename T> QByteArray bytesOf(T value)
{
    QByteArray buffer(sizeof(T), '\0');
    std::memcpy(buffer.data(), &value, sizeof(T));
    return buffer;
}

} // namespace

CFNumber::CFNumber(double value, std::int32_t typeCode)
{
    CreateNumberOfType(value, typeCode);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFNumber::CFNumber(std::int32_t reference, bool retain)
    : CFObject(reference, retain)
{ }

void CFNumber::CreateNumberOfType(double value, std::int32_t typeCode)
{
    // Empties the wrapper first, so a failed create leaves 0 behind for the caller's assertion to
    // find, not the old number.
    Destructor();
    QByteArray buffer;
    std::int32_t passed = typeCode;
    switch (typeCode) {
    case cf::kNumberSInt8:
    case cf::kNumberChar:
        // Narrowed as a memory-block write narrows: the low byte.
        buffer = bytesOf(static_cast<std::int8_t>(toInt32(value)));
        break;
    case cf::kNumberSInt16:
    case cf::kNumberShort:
        // Saturation happens at 32 bits, not 16, and the low two bytes are then kept: 70000
        // becomes 4464, and 1e10 becomes 2147483647 and then -1.
        buffer = bytesOf(static_cast<std::int16_t>(toInt32(value)));
        break;
    case cf::kNumberSInt32:
    case cf::kNumberLong:
    case cf::kNumberInt:
    case cf::kNumberCFIndex:
        buffer = bytesOf(toInt32(value));
        break;
    case cf::kNumberFloat32:
        buffer = bytesOf(static_cast<float>(value));
        break;
    case cf::kNumberDouble:
    case cf::kNumberFloat64:
        buffer = bytesOf(value);
        break;
    default:
        buffer = bytesOf(value);
        // The code is replaced along with the buffer so that the two agree: the bytes are those of
        // a double. The code that was asked for is not kept.
        passed = cf::kNumberFloat64;
        break;
    }
    pCFObjectRef = cf::numberCreate(passed, buffer);
}

std::int32_t CFNumber::Type() const
{
    AssertValidObject(QStringLiteral("Type"), kClass);
    return cf::numberGetType(pCFObjectRef);
}

bool CFNumber::IsFloatType() const
{
    AssertValidObject(QStringLiteral("IsFloat"), kClass);
    return cf::numberIsFloatType(pCFObjectRef);
}

std::int32_t CFNumber::ByteSize() const
{
    AssertValidObject(QStringLiteral("ByteSize"), kClass);
    return cf::numberGetByteSize(pCFObjectRef);
}

double CFNumber::Value() const
{
    AssertValidObject(QStringLiteral("Value"), kClass);
    // A number the core layer cannot give as a double reads as 0.0 and raises nothing.
    return cf::numberDoubleValue(pCFObjectRef).value_or(0.0);
}

void CFNumber::Value(double value)
{
    // The earlier storage type is not carried over: a number made as a 16-bit integer holds a
    // double after this. SetValue is the way to choose a type.
    CreateNumberOfType(value, cf::kNumberFloat64);
    AssertValidObject(QStringLiteral("Value"), kClass);
}

CFNumber& CFNumber::operator=(double value)
{
    CreateNumberOfType(value, cf::kNumberFloat64);
    AssertValidObject(QStringLiteral("Operator_Convert"), kClass);
    return *this;
}

void CFNumber::SetValue(double value, std::int32_t typeCode)
{
    CreateNumberOfType(value, typeCode);
    AssertValidObject(QStringLiteral("SetValue"), kClass);
}

std::int32_t CFNumber::Compare(const CFNumber* other) const
{
    AssertValidObject(QStringLiteral("Compare"), kClass);
    // Comes after the check of this wrapper, so a released number raises CFNilObjectException even
    // when the other is missing.
    if (other == nullptr) {
        throw NilObjectException();
    }
    // A number emptied by a failed replacement must not reach the comparison.
    other->AssertValidObject(QStringLiteral("Compare"), kClass);
    return cf::numberCompare(pCFObjectRef, other->GetReference());
}
