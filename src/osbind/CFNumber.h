#pragma once

#include "osbind/CFObject.h"
#include "osbind/CFPropertyList.h"

#include <cstdint>

// A core-object number. Values cross as doubles; the storage type is chosen when the
// number is made: type codes 1 and 7 keep one byte, 2 and 8 two, 3, 9, 10 and 14 a
// 32-bit integer (the double truncated toward zero and saturated), 5 a 32-bit float,
// 6 and 13 a double, and every other code a double. Setting a value makes a new number
// and releases the old one at once.
//
// Checks name the operation and "CFNumber" (IsFloatType names "IsFloat"); a failed
// create raises CFNilObjectException naming the creator.
class CFNumber : public CFObject, public CFPropertyList {
public:
    CFNumber(double value, std::int32_t typeCode);
    // Wraps a number reference (see CFObject).
    CFNumber(std::int32_t reference, bool retain);
    CFNumber(CFNumber&&) noexcept = default;
    CFNumber& operator=(CFNumber&&) noexcept = default;
    ~CFNumber() override = default;

    // The storage type code (1 to 6).
    [[nodiscard]] std::int32_t Type() const;
    [[nodiscard]] std::int32_t GetType() const { return Type(); }
    [[nodiscard]] bool IsFloatType() const;
    [[nodiscard]] std::int32_t ByteSize() const;

    [[nodiscard]] double Value() const;
    [[nodiscard]] double GetValue() const { return Value(); }
    operator double() const { return Value(); } // NOLINT: used wherever a double is expected
    // Stores the value as a double.
    void Value(double value);
    CFNumber& operator=(double value);
    void SetValue(double value, std::int32_t typeCode);

    // -1, 0 or 1 by value. A missing other raises NilObjectException; an other that
    // holds nothing raises CFNilObjectException ("Compare", "CFNumber").
    [[nodiscard]] std::int32_t Compare(const CFNumber* other) const;
    [[nodiscard]] bool GreaterThan(const CFNumber* other) const { return Compare(other) == 1; }
    [[nodiscard]] bool LessThan(const CFNumber* other) const { return Compare(other) == -1; }

private:
    void CreateNumberOfType(double value, std::int32_t typeCode);
};
