/*
 * Keeps the rule of one retain per wrapper. Construction takes over a retain or adds one, a move
 * passes it on and leaves 0 behind, and Destructor gives it back. The value 0 is the only mark of
 * an empty wrapper, and the checks rest on it.
 */
#include "osbind/CFObject.h"

#include "osbind/CFNilObjectException.h"
#include "osbind/CoreFoundation.h"

#include "platform/cf/ObjectTable.h"

#include <utility>

CFObject::CFObject(std::int32_t reference, bool retain)
    : pCFObjectRef(reference)
{
    AssertValidObject(QStringLiteral("Constructor"), QStringLiteral("CFObject"));
    if (retain) {
        CoreFoundation::Retain(pCFObjectRef);
    }
}

CFObject::~CFObject()
{
    Destructor();
}

CFObject::CFObject(CFObject&& other) noexcept
    : pCFObjectRef(std::exchange(other.pCFObjectRef, 0))
{ }

CFObject& CFObject::operator=(CFObject&& other) noexcept
{
    // Without this test, moving a wrapper onto itself would release its object and leave it empty.
    if (this != &other) {
        Destructor();
        pCFObjectRef = std::exchange(other.pCFObjectRef, 0);
    }
    return *this;
}

void CFObject::Destructor()
{
    // The field is cleared before the release, so a second call, or the C++ destructor after an
    // explicit call, finds 0 and does not release twice.
    const std::int32_t held = std::exchange(pCFObjectRef, 0);
    if (held != 0) {
        cf::release(held);
    }
}

void CFObject::AssertValidObject(const QString& methodName, const QString& className) const
{
    if (pCFObjectRef == 0) {
        throw CFNilObjectException(methodName, className);
    }
}

std::int32_t CFObject::GetRetainCount() const
{
    AssertValidObject(QStringLiteral("GetRetainCount"), QStringLiteral("CFObject"));
    return cf::retainCount(pCFObjectRef);
}

std::int32_t CFObject::ID() const
{
    AssertValidObject(QStringLiteral("ID"), QStringLiteral("CFObject"));
    return CoreFoundation::GetTypeOfObject(pCFObjectRef);
}

bool CFObject::Equals(const CFObject& other) const
{
    AssertValidObject(QStringLiteral("Equals"), QStringLiteral("CFObject"));
    other.AssertValidObject(QStringLiteral("Equals"), QStringLiteral("CFObject"));
    return cf::equal(pCFObjectRef, other.pCFObjectRef);
}
