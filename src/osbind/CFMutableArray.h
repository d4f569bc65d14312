#pragma once

#include "osbind/CFArray.h"

#include <QByteArray>

#include <cstdint>

// A mutable core-object array that retains what it holds. It is made empty, by
// GetMutableCopy or around a mutable array reference; the list and block constructors
// of CFArray, which would give an immutable array, are not offered.
//
// A value must be an object: a missing wrapper, one that holds nothing, 0, a number that
// names no object and every memory block (whose address is no object) are refused with
// CFNilObjectException, and nothing changes. Insertion indices are kept within
// 0..Count, the setters' within the elements; an index that still lies outside the array
// changes nothing.
class CFMutableArray : public CFArray {
public:
    CFMutableArray();
    CFMutableArray(std::int32_t reference, bool retain);
    CFMutableArray(CFMutableArray&&) noexcept = default;
    CFMutableArray& operator=(CFMutableArray&&) noexcept = default;
    ~CFMutableArray() override = default;

    void Append(const CFObject* value);
    void RawAppend(const QByteArray& value);
    void RawAppend(std::int32_t value);
    void Insert(std::int32_t index, const CFObject* value);
    void RawInsert(std::int32_t index, const QByteArray& value);
    void RawInsert(std::int32_t index, std::int32_t value);
    void SetValue(std::int32_t index, const CFObject* value);
    void SetRawValue(std::int32_t index, const QByteArray& value);
    void SetRawValue(std::int32_t index, std::int32_t value);
    // An index outside the array changes nothing.
    void Remove(std::int32_t index);
    void RemoveAll();
    // Indices outside the array change nothing.
    void Exchange(std::int32_t first, std::int32_t second);

private:
    // The value to enter, or CFNilObjectException named after the operation.
    [[nodiscard]] std::int32_t checkedValue(const QString& methodName, std::int32_t value) const;
    // A block's address is no object: always refused.
    [[noreturn]] void refuseBlock(const QString& methodName) const;
    void insertChecked(std::int32_t index, std::int32_t value);
    void setChecked(std::int32_t index, std::int32_t value);
};
