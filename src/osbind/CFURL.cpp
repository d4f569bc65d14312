/*
 * Makes core URLs from paths or file records and turns them back into strings and records. The
 * urlOf helpers check their arguments and create the reference before a constructor stores
 * anything, so a bad argument leaves nothing to release. The two readers raise for an empty
 * wrapper but return nullptr when the core layer has no answer.
 */
#include "osbind/CFURL.h"

#include "osbind/CFNilObjectException.h"
#include "osbind/CFString.h"
#include "osbind/FSRef.h"
#include "osbind/NilObjectException.h"

#include "platform/cf/Url.h"
#include "platform/files/FileUrls.h"

namespace {

const QString kClass = QStringLiteral("CFURL");

std::int32_t urlOf(const CFString* path, std::int32_t pathStyle, bool isDirectory)
{
    if (path == nullptr) {
        throw NilObjectException();
    }
    return cf::urlCreateWithFileSystemPath(path->GetReference(), pathStyle, isDirectory);
}

std::int32_t urlOf(const FSRef* file)
{
    if (file == nullptr) {
        throw CFNilObjectException(QStringLiteral("Constructor"), kClass);
    }
    // The local shared pointer keeps the record alive while the call below uses its raw address. A
    // missing file and a file without a record raise different exceptions.
    const std::shared_ptr<QByteArray> record = file->GetFSRefStruct();
    if (record == nullptr) {
        throw NilObjectException();
    }
    return FileManager::urlCreateFromFSRef(record.get());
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
        // The temporary wrapper lives until the lambda returns, so its reference stays valid
        // throughout the create call.
        const CFString string(path);
        return urlOf(&string, pathStyle, isDirectory);
    }())
{ }

CFURL::CFURL(const FSRef* file)
    : CFURL(Made {}, urlOf(file))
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

CFURL& CFURL::Operator_Convert(const QFileInfo& file)
{
    // The old URL is given up before the new one is attempted: if a step below raises, the wrapper
    // is left holding 0. A failed create is reported as "Constructor", as in the constructors.
    Destructor();
    const FSRef reference(file);
    pCFObjectRef = urlOf(&reference);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
    return *this;
}

std::unique_ptr<FSRef> CFURL::GetFSRef() const
{
    AssertValidObject(QStringLiteral("GetFSRef"), kClass);
    QByteArray record;
    // The call fills the record, which is passed on only when it reports success.
    if (!FileManager::urlGetFSRef(pCFObjectRef, record)) {
        return nullptr;
    }
    return std::make_unique<FSRef>(std::make_shared<QByteArray>(record));
}
