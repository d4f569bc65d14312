/*
 * Wraps an immutable run of bytes behind the reference held in the base object. New data goes
 * through the Made constructor, which stores the reference and then checks it, while existing
 * references go straight to CFObject. Reads check the reference first, and a read of the whole
 * value, the property list reader's included, ends in the ranged Value.
 */
#include "osbind/CFData.h"

#include "osbind/CFMutableData.h"
#include "osbind/CoreFoundation.h"

#include "platform/cf/Data.h"
#include "platform/cf/PropertyList.h"

#include <algorithm>

namespace {

const QString kClass = QStringLiteral("CFData");

} // namespace

CFData::CFData(Made, std::int32_t reference, const QString& className)
{
    pCFObjectRef = reference;
    AssertValidObject(QStringLiteral("Constructor"), className);
}

CFData::CFData()
    : CFData(Made {}, cf::dataCreate({}), kClass)
{ }

CFData::CFData(const QByteArray& bytes)
    : CFData(Made {}, cf::dataCreate(bytes), kClass)
{ }

// A negative length becomes reference 0, which the check refuses. The minimum keeps first() within
// the block: length 8 on a 5-byte block takes 5 bytes.
CFData::CFData(const QByteArray& block, std::int32_t length)
    : CFData(Made {},
        length < 0 ? 0
                   : cf::dataCreate(
                       QByteArrayView(block).first(std::min<qsizetype>(length, block.size()))),
        kClass)
{ }

CFData::CFData(std::int32_t reference, bool retain)
    : CFObject(reference, retain)
{ }

CFData& CFData::operator=(const QByteArray& bytes)
{
    // Must come before the new reference is stored, since the old one would otherwise be
    // overwritten unreleased.
    Destructor();
    pCFObjectRef = cf::dataCreate(bytes);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
    return *this;
}

std::int32_t CFData::Length() const
{
    AssertValidObject(QStringLiteral("Length"), kClass);
    return cf::dataLength(pCFObjectRef);
}

QByteArray CFData::Value() const
{
    return Value(0, 0);
}

QByteArray CFData::Value(std::int32_t start, std::int32_t length) const
{
    AssertValidObject(QStringLiteral("GetBytes"), kClass);
    const std::int32_t size = cf::dataLength(pCFObjectRef);
    if (start < 0 || start > size || length < 0) {
        return {};
    }
    const std::int32_t rest = size - start;
    // With 10 bytes and start 8, rest is 2, so length 5 and length 0 both give 2 bytes; start 10
    // gives none.
    const std::int32_t count = length == 0 ? rest : std::min(length, rest);
    return cf::dataBytes(pCFObjectRef, { start, count }).value_or(QByteArray());
}

std::unique_ptr<CFMutableData> CFData::GetMutableCopy() const
{
    AssertValidObject(QStringLiteral("GetMutableCopy"), kClass);
    const std::int32_t copy = cf::dataCreateMutableCopy(pCFObjectRef);
    if (copy == 0) {
        return nullptr;
    }
    return std::make_unique<CFMutableData>(copy, false);
}

std::unique_ptr<CFObject> CFData::CreateObjectFromPropertyList(QString& errorText) const
{
    AssertValidObject(QStringLiteral("CreateObjectFromPropertyList"), kClass);
    errorText.clear();
    const QByteArray bytes = Value();
    // The new root is handed over to its wrapper.
    return CoreFoundation::CreateObjectFromReference(
        cf::propertyListCreateFromXml(bytes, errorText), false);
}
