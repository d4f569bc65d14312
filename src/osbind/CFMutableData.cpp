/*
 * Edits a run of bytes in place. The edits check the reference first; starts outside the data and
 * negative lengths are then ignored without an exception, and ranges that run past the end are
 * cut. Creation and assignment from bytes share mutableDataWith.
 */
#include "osbind/CFMutableData.h"

#include "platform/cf/Data.h"

#include <algorithm>

namespace {

const QString kClass = QStringLiteral("CFMutableData");

std::int32_t mutableDataWith(const QByteArray& bytes)
{
    // The reference is returned unchecked; the constructor and the assignment that use it make the
    // check themselves.
    const std::int32_t data = cf::dataCreateMutable();
    cf::dataAppendBytes(data, bytes);
    return data;
}

} // namespace

CFMutableData::CFMutableData()
    : CFData(Made {}, cf::dataCreateMutable(), kClass)
{ }

CFMutableData::CFMutableData(const QByteArray& bytes)
    : CFData(Made {}, mutableDataWith(bytes), kClass)
{ }

CFMutableData::CFMutableData(std::int32_t reference, bool retain)
    : CFData(reference, retain)
{ }

CFMutableData& CFMutableData::operator=(const QByteArray& bytes)
{
    Destructor();
    // The base class's assignment would store immutable data, so the new reference must come from
    // mutableDataWith for later edits to work.
    pCFObjectRef = mutableDataWith(bytes);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
    return *this;
}

void CFMutableData::Length(std::int32_t length)
{
    AssertValidObject(QStringLiteral("Length"), kClass);
    if (length >= 0) {
        cf::dataSetLength(pCFObjectRef, length);
    }
}

void CFMutableData::IncreaseLength(std::int32_t extraLength)
{
    AssertValidObject(QStringLiteral("IncreaseLength"), kClass);
    if (extraLength > 0) {
        cf::dataIncreaseLength(pCFObjectRef, extraLength);
    }
}

void CFMutableData::Append(const QByteArray& block)
{
    // The cap keeps the cast in range: a size of 2147483648 could otherwise turn negative, and
    // nothing would be appended.
    Append(block, static_cast<std::int32_t>(std::min<qsizetype>(block.size(), INT32_MAX)));
}

void CFMutableData::Append(const QByteArray& block, std::int32_t length)
{
    AssertValidObject(QStringLiteral("Append"), kClass);
    if (length > 0) {
        cf::dataAppendBytes(
            pCFObjectRef, QByteArrayView(block).first(std::min<qsizetype>(length, block.size())));
    }
}

void CFMutableData::Delete(std::int32_t start, std::int32_t length)
{
    AssertValidObject(QStringLiteral("Delete"), kClass);
    const std::int32_t size = cf::dataLength(pCFObjectRef);
    if (start < 0 || start > size || length <= 0) {
        return;
    }
    // With 10 bytes, start 8 and length 5 delete 2 bytes. The subtraction cannot go negative, as
    // start is at most size here.
    cf::dataDeleteBytes(pCFObjectRef, { start, std::min(length, size - start) });
}

void CFMutableData::ReplaceBytes(std::int32_t start, std::int32_t length, const QByteArray* block)
{
    AssertValidObject(QStringLiteral("ReplaceBytes"), kClass);
    if (block == nullptr) {
        Delete(start, length);
        return;
    }
    const std::int32_t size = cf::dataLength(pCFObjectRef);
    // Length 0 is allowed here, unlike in Delete: no bytes are replaced and the block goes in at
    // start, or at the end when start equals size.
    if (start < 0 || start > size || length < 0) {
        return;
    }
    cf::dataReplaceBytes(pCFObjectRef, { start, std::min(length, size - start) }, *block);
}
