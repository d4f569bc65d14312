#pragma once

#include "osbind/CFObject.h"
#include "osbind/CFPropertyList.h"

#include <cstdint>

// A core-object boolean: one of the two constants that stand for true and false in
// property lists. The constant is found by name in the built-in bundle of the core
// objects' framework, every time a wrapper is made from a value.
//
// Checks name the operation and "CFBoolean"; a constant that cannot be found raises
// CFNilObjectException ("Constructor", "CFBoolean").
class CFBoolean : public CFObject, public CFPropertyList {
public:
    explicit CFBoolean(bool value);
    // Wraps a boolean reference (see CFObject).
    CFBoolean(std::int32_t reference, bool retain);
    CFBoolean(CFBoolean&&) noexcept = default;
    CFBoolean& operator=(CFBoolean&&) noexcept = default;
    ~CFBoolean() override = default;

    // Gives the held constant back and holds the constant of the value.
    CFBoolean& operator=(bool value);

    [[nodiscard]] bool Value() const;
    [[nodiscard]] explicit operator bool() const { return Value(); }

private:
    // The constant of the value, with a retain for the wrapper; 0 when it is not found.
    [[nodiscard]] static std::int32_t constantOf(bool value);
};
