#pragma once

#include <QString>

#include <cstdint>

// The base of every core-object wrapper. A wrapper holds one object reference and owns
// it: one retain belongs to the wrapper, and the wrapper releases it once, at its end or
// at an explicit Destructor. Releasing empties the wrapper (it then holds 0), so that an
// operation that replaces the reference of a living wrapper owns the new reference, and
// any checked operation of a released wrapper raises CFNilObjectException.
//
// A wrapper is moved, never copied (a copy constructor of a subclass makes a new
// object); a moved-from wrapper holds 0.
class CFObject {
public:
    // Wraps a reference. One obtained from a create or copy call is taken over as it is
    // (retain false); any other is retained (retain true). 0 raises CFNilObjectException
    // ("Constructor", "CFObject") before anything is retained.
    CFObject(std::int32_t reference, bool retain);
    virtual ~CFObject();
    CFObject(CFObject&& other) noexcept;
    CFObject& operator=(CFObject&& other) noexcept;
    CFObject(const CFObject&) = delete;
    CFObject& operator=(const CFObject&) = delete;

    // The held reference, lent: not retained for the caller; 0 when none.
    [[nodiscard]] std::int32_t Handle() const { return pCFObjectRef; }
    [[nodiscard]] std::int32_t GetReference() const { return pCFObjectRef; }

    // Releases the held reference, when there is one, and empties the wrapper.
    void Destructor();
    // Raises CFNilObjectException with the two names when the wrapper holds nothing.
    void AssertValidObject(const QString& methodName, const QString& className) const;

    [[nodiscard]] std::int32_t GetRetainCount() const;
    // The type identifier of the held object.
    [[nodiscard]] std::int32_t ID() const;
    // Equal by value (two strings of the same characters, arrays of equal elements).
    [[nodiscard]] bool Equals(const CFObject& other) const;

protected:
    // For the subclasses' constructors, which store the reference they made and check it.
    CFObject() = default;

    std::int32_t pCFObjectRef = 0;
};
