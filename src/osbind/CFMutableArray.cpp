/*
 * Edits an array in place, refusing bad values before the library is called. Operations that add
 * or replace pass their value through checkedValue, which checks the array and then the value
 * under the operation's name. Insert and set then clamp the index, whereas Remove and Exchange
 * ignore one that is out of range. The memory block overloads end in refuseBlock.
 */
#include "osbind/CFMutableArray.h"

#include "osbind/CFNilObjectException.h"
#include "osbind/CoreFoundation.h"

#include "platform/cf/Array.h"

#include <algorithm>

namespace {

const QString kClass = QStringLiteral("CFMutableArray");

} // namespace

CFMutableArray::CFMutableArray()
    : CFArray(Made {}, cf::arrayCreateMutable(&CoreFoundation::ArrayCallbacks()), kClass)
{ }

CFMutableArray::CFMutableArray(std::int32_t reference, bool retain)
    : CFArray(reference, retain)
{ }

std::int32_t CFMutableArray::checkedValue(const QString& methodName, std::int32_t value) const
{
    AssertValidObject(methodName, kClass);
    // The live test catches raw integers that name no object, which the array would otherwise be
    // asked to retain.
    if (value == 0 || !cf::isLive(value)) {
        throw CFNilObjectException(methodName, kClass);
    }
    return value;
}

void CFMutableArray::refuseBlock(const QString& methodName) const
{
    AssertValidObject(methodName, kClass);
    throw CFNilObjectException(methodName, kClass);
}

void CFMutableArray::insertChecked(std::int32_t index, std::int32_t value)
{
    // With 3 elements, index 9 becomes 3 and appends, and index -2 becomes 0 and puts the value
    // first.
    cf::arrayInsertValueAt(pCFObjectRef, std::clamp(index, 0, Count()), value);
}

void CFMutableArray::setChecked(std::int32_t index, std::int32_t value)
{
    const std::int32_t count = Count();
    // An empty array has no element to set, and std::clamp is undefined when the upper bound, here
    // -1, lies below the lower. With 3 elements, index 7 sets element 2.
    if (count == 0) {
        return;
    }
    cf::arraySetValueAt(pCFObjectRef, std::clamp(index, 0, count - 1), value);
}

void CFMutableArray::Append(const CFObject* value)
{
    const QString name = QStringLiteral("Append");
    cf::arrayAppendValue(pCFObjectRef, checkedValue(name, value ? value->GetReference() : 0));
}

void CFMutableArray::RawAppend(const QByteArray&)
{
    refuseBlock(QStringLiteral("RawAppend:MemoryBlock"));
}

void CFMutableArray::RawAppend(std::int32_t value)
{
    cf::arrayAppendValue(pCFObjectRef, checkedValue(QStringLiteral("RawAppend:Integer"), value));
}

void CFMutableArray::Insert(std::int32_t index, const CFObject* value)
{
    insertChecked(index, checkedValue(QStringLiteral("Insert"), value ? value->GetReference() : 0));
}

void CFMutableArray::RawInsert(std::int32_t, const QByteArray&)
{
    refuseBlock(QStringLiteral("RawInsert:MemoryBlock"));
}

void CFMutableArray::RawInsert(std::int32_t index, std::int32_t value)
{
    insertChecked(index, checkedValue(QStringLiteral("RawInsert:Integer"), value));
}

void CFMutableArray::SetValue(std::int32_t index, const CFObject* value)
{
    // A refusal here names the operation "Value", not "SetValue", so callers that read the
    // exception's method name see that text.
    setChecked(index, checkedValue(QStringLiteral("Value"), value ? value->GetReference() : 0));
}

void CFMutableArray::SetRawValue(std::int32_t, const QByteArray&)
{
    refuseBlock(QStringLiteral("RawValue:MemoryBlock"));
}

void CFMutableArray::SetRawValue(std::int32_t index, std::int32_t value)
{
    setChecked(index, checkedValue(QStringLiteral("RawValue:Integer"), value));
}

void CFMutableArray::Remove(std::int32_t index)
{
    AssertValidObject(QStringLiteral("Remove"), kClass);
    // Not clamped as in Insert: with 3 elements, index 3 removes nothing rather than the last one.
    if (index >= 0 && index < Count()) {
        cf::arrayRemoveValueAt(pCFObjectRef, index);
    }
}

void CFMutableArray::RemoveAll()
{
    AssertValidObject(QStringLiteral("RemoveAll"), kClass);
    cf::arrayRemoveAllValues(pCFObjectRef);
}

void CFMutableArray::Exchange(std::int32_t first, std::int32_t second)
{
    AssertValidObject(QStringLiteral("Exchange"), kClass);
    const std::int32_t count = Count();
    if (first >= 0 && first < count && second >= 0 && second < count) {
        cf::arrayExchangeValues(pCFObjectRef, first, second);
    }
}
