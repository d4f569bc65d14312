#pragma once

#include "osbind/CFDictionary.h"

#include <cstdint>

// A mutable core-object dictionary. It is made empty, by GetMutableCopy or around a
// mutable dictionary reference; the block and list constructors of CFDictionary, which
// would give an immutable dictionary, are not offered.
//
// A key must be an object: a missing key or 0 raises CFNilObjectException; a missing
// value or 0 removes the key. A number that names no object, as key or value, is
// refused with CFNilObjectException and nothing changes.
class CFMutableDictionary : public CFDictionary {
public:
    CFMutableDictionary();
    CFMutableDictionary(std::int32_t reference, bool retain);
    CFMutableDictionary(CFMutableDictionary&&) noexcept = default;
    CFMutableDictionary& operator=(CFMutableDictionary&&) noexcept = default;
    ~CFMutableDictionary() override = default;

    // Adds the entry or replaces its value.
    void Value(const CFObject* key, const CFObject* value);
    void RawValue(std::int32_t key, std::int32_t value);
    using CFDictionary::RawValue;
    using CFDictionary::Value;
    // A missing key raises NilObjectException; an absent key is no error.
    void Remove(const CFObject* key);
    // 0 raises CFNilObjectException ("Remove", "CFMutableDictionary").
    void RemoveRaw(std::int32_t key);
    void RemoveAll();
};
