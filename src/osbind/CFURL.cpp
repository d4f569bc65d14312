#include "osbind/CFURL.h"

#include "osbind/CFString.h"
#include "osbind/NilObjectException.h"

#include "platform/cf/Url.h"

namespace {

const QString kClass = QStringLiteral("CFURL");

std::int32_t urlOf(const CFString* path, std::int32_t pathStyle, bool isDirectory)
{
    if (path == nullptr) {
        throw NilObjectException();
    }
    return cf::urlCreateWithFileSystemPath(path->GetReference(), pathStyle, isDirectory);
}

} // namespace

CFURL::CFURL(Made, std::int32_t reference)
{
    pCFObjectRef = reference;
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFURL::CFURL(const CFString* path, std::int32_t pathStyle, bool isDirectory)
    : CFURL(Made {}, urlOf(path, pathStyle, isDirectory))
{ }

CFURL::CFURL(const QString& path, std::int32_t pathStyle, bool isDirectory)
    : CFURL(Made {}, [&] {
        const CFString string(path);
        return urlOf(&string, pathStyle, isDirectory);
    }())
{ }

CFURL::CFURL(std::int32_t reference, bool retain)
    : CFObject(reference, retain)
{ }

std::unique_ptr<CFString> CFURL::GetString() const
{
    AssertValidObject(QStringLiteral("GetString"), kClass);
    const std::int32_t string = cf::urlGetString(pCFObjectRef);
    if (string == 0) {
        return nullptr;
    }
    // The URL keeps its string: the wrapper takes a retain of its own.
    return std::make_unique<CFString>(string, true);
}
