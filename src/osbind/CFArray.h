#pragma once

#include "osbind/CFObject.h"
#include "osbind/CFPropertyList.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <memory>

class CFMutableArray;

// An immutable core-object array. Its elements are 32-bit values (object references in
// the arrays the wrappers make, which retain what they hold); indices count from 0. Raw
// reads hand out the values themselves, neither retained nor wrapped: they stay valid
// while the element stays in the array.
//
// Checks name the operation and "CFArray"; a failed create call raises
// CFNilObjectException ("Constructor", "CFArray").
class CFArray : public CFObject, public CFPropertyList {
public:
    // An empty array.
    CFArray();
    // An array of the wrappers' objects, in order; each is retained by the array. A
    // missing element raises NilObjectException.
    explicit CFArray(const QList<const CFObject*>& values);
    // An array of `count` references read from the block (4 bytes each, host byte order;
    // 0 for no object). A block shorter than the count needs, or a number that names no
    // object, is refused as a failed create.
    CFArray(const QByteArray& values, std::int32_t count);
    // Wraps an array reference (see CFObject).
    CFArray(std::int32_t reference, bool retain);
    CFArray(CFArray&&) noexcept = default;
    CFArray& operator=(CFArray&&) noexcept = default;
    ~CFArray() override = default;

    [[nodiscard]] std::int32_t Count() const;
    // The element at the index; 0 for an index outside the array.
    [[nodiscard]] std::int32_t RawValue(std::int32_t index) const;
    // Up to `count` elements from `start` (a negative start counts as 0); what lies
    // outside the array is left out.
    [[nodiscard]] QList<std::int32_t> RawValues(std::int32_t start, std::int32_t count) const;
    // The element wrapped with its own retain (it stays valid after the element leaves
    // the array); nothing for 0 or an index outside the array. An element of a type
    // without a wrapper class raises KeyNotFoundException.
    [[nodiscard]] std::unique_ptr<CFObject> Value(std::int32_t index) const;
    // The elements of RawValues (start, count) wrapped as above, 0s left out.
    [[nodiscard]] QList<std::shared_ptr<CFObject>> Values(
        std::int32_t start, std::int32_t count) const;
    // Nothing when the copy cannot be made.
    [[nodiscard]] std::unique_ptr<CFMutableArray> GetMutableCopy() const;

protected:
    // Stores a reference the subclass made and checks it with the subclass's name.
    struct Made { };
    CFArray(Made, std::int32_t reference, const QString& className);
};
