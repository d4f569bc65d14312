/*
 * Turns a C++ bool into a wrapped core-object boolean by looking up the framework's exported
 * constant by name, and reads a wrapped boolean back.
 */
#include "osbind/CFBoolean.h"

#include "osbind/CFBundle.h"
#include "osbind/CFString.h"
#include "osbind/CFURL.h"
#include "osbind/CoreFoundation.h"

#include "platform/cf/Boolean.h"
#include "platform/cf/Bundle.h"
#include "platform/cf/Url.h"

#include <QByteArray>

#include <cstring>

namespace {

const QString kClass = QStringLiteral("CFBoolean");

} // namespace

std::int32_t CFBoolean::constantOf(bool value)
{
    const CFString path(QString::fromUtf16(cf::kCoreObjectsFrameworkPath));
    const CFURL url(&path, cf::kUrlPosixPathStyle, true);
    const CFBundle framework(&url);
    const CFString name(
        value ? QStringLiteral("kCFBooleanTrue") : QStringLiteral("kCFBooleanFalse"));
    const QByteArray exported = framework.GetDataPointerForName(&name);
    std::int32_t constant = 0;
    // The block holds the content of the exported variable, which is the constant's reference
    // itself. A name that is not found gives an empty block, so the result stays 0 and the
    // caller's AssertValidObject raises the exception.
    if (exported.size() == sizeof constant) {
        std::memcpy(&constant, exported.constData(), sizeof constant);
        // Balances the wrapper's one release.
        CoreFoundation::Retain(constant);
    }
    return constant;
}

CFBoolean::CFBoolean(bool value)
{
    pCFObjectRef = constantOf(value);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFBoolean::CFBoolean(std::int32_t reference, bool retain)
    : CFObject(reference, retain)
{ }

CFBoolean& CFBoolean::operator=(bool value)
{
    // The old constant is released before the new one is looked up, so if the lookup fails the
    // wrapper no longer holds it.
    Destructor();
    pCFObjectRef = constantOf(value);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
    return *this;
}

bool CFBoolean::Value() const
{
    AssertValidObject(QStringLiteral("Value"), kClass);
    return cf::booleanGetValue(pCFObjectRef);
}
