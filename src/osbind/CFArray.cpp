/*
 * Creates, reads and copies arrays of core-object references. The constructors that make an array
 * finish with AssertValidObject, which turns a failed create into an exception, while the one that
 * wraps a given reference leaves it to CFObject. Reads check the object and then the bounds; Value
 * and Values build on RawValue and RawValues and give each wrapper a retain of its own.
 */
#include "osbind/CFArray.h"

#include "osbind/CFMutableArray.h"
#include "osbind/CoreFoundation.h"
#include "osbind/NilObjectException.h"

#include "platform/cf/Array.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kClass = QStringLiteral("CFArray");

// The references of a block, or nothing when the block is too short or holds a number
// that names no object.
std::optional<std::vector<cf::Ref>> referencesIn(const QByteArray& block, std::int32_t count)
{
    // The product is taken in 64 bits because a large count times 4 would overflow 32. A count of
    // 3 needs 12 bytes; further bytes are ignored.
    if (count < 0 || static_cast<qint64>(block.size()) < static_cast<qint64>(count) * 4) {
        return std::nullopt;
    }
    std::vector<cf::Ref> references(static_cast<std::size_t>(count));
    std::memcpy(references.data(), block.constData(), references.size() * sizeof(cf::Ref));
    for (const cf::Ref reference : references) {
        if (reference != 0 && !cf::isLive(reference)) {
            return std::nullopt;
        }
    }
    return references;
}

} // namespace

CFArray::CFArray(Made, std::int32_t reference, const QString& className)
{
    // Takes the reference over without another retain, as it comes straight from a create call.
    // The class name is a parameter so that a subclass's failure is reported under its own name.
    pCFObjectRef = reference;
    AssertValidObject(QStringLiteral("Constructor"), className);
}

CFArray::CFArray()
    : CFArray(Made {}, cf::arrayCreate({}, nullptr), kClass)
{ }

CFArray::CFArray(const QList<const CFObject*>& values)
{
    if (values.isEmpty()) {
        pCFObjectRef = cf::arrayCreate({}, nullptr);
    } else {
        std::vector<cf::Ref> references;
        references.reserve(static_cast<std::size_t>(values.size()));
        for (const CFObject* value : values) {
            // Thrown before the array is created, so there is no reference to give back.
            if (value == nullptr) {
                throw NilObjectException();
            }
            references.push_back(value->GetReference());
        }
        pCFObjectRef = cf::arrayCreate(references, &CoreFoundation::ArrayCallbacks());
    }
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFArray::CFArray(const QByteArray& values, std::int32_t count)
{
    // A refused block skips the create call and leaves the check below to raise the exception.
    if (const auto references = referencesIn(values, count)) {
        pCFObjectRef = cf::arrayCreate(*references, &CoreFoundation::ArrayCallbacks());
    }
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFArray::CFArray(std::int32_t reference, bool retain)
    : CFObject(reference, retain)
{ }

std::int32_t CFArray::Count() const
{
    AssertValidObject(QStringLiteral("Count"), kClass);
    return cf::arrayCount(pCFObjectRef);
}

std::int32_t CFArray::RawValue(std::int32_t index) const
{
    AssertValidObject(QStringLiteral("RawValue"), kClass);
    // The 0 returned here looks the same as a stored 0; compare the index with Count() to tell
    // them apart.
    if (index < 0 || index >= cf::arrayCount(pCFObjectRef)) {
        return 0;
    }
    return cf::arrayValueAt(pCFObjectRef, index);
}

QList<std::int32_t> CFArray::RawValues(std::int32_t start, std::int32_t count) const
{
    AssertValidObject(QStringLiteral("RawValues"), kClass);
    const std::int32_t from = std::max(start, 0);
    const std::int64_t available = static_cast<std::int64_t>(cf::arrayCount(pCFObjectRef)) - from;
    // With 5 elements, start 3 and count 10 leave 2 available and take 2. Start 7 makes the
    // available number -2, and the result is empty, as it is for a negative count. Start -2 with
    // count 3 takes elements 0 to 2: the part before the array is not deducted from the count.
    const std::int64_t taken = std::min<std::int64_t>(count, available);
    if (taken <= 0) {
        return {};
    }
    return cf::arrayValues(pCFObjectRef, { from, static_cast<std::int32_t>(taken) });
}

std::unique_ptr<CFObject> CFArray::Value(std::int32_t index) const
{
    return CoreFoundation::CreateObjectFromReference(RawValue(index), true);
}

QList<std::shared_ptr<CFObject>> CFArray::Values(std::int32_t start, std::int32_t count) const
{
    QList<std::shared_ptr<CFObject>> objects;
    for (const std::int32_t value : RawValues(start, count)) {
        // Skipping the 0s closes the gaps, so positions can differ from the array's: from a, 0, b
        // the result is a, b, with b at 1 and not 2.
        if (std::shared_ptr<CFObject> object
            = CoreFoundation::CreateObjectFromReference(value, true)) {
            objects.append(std::move(object));
        }
    }
    return objects;
}

std::unique_ptr<CFMutableArray> CFArray::GetMutableCopy() const
{
    AssertValidObject(QStringLiteral("GetMutableCopy"), kClass);
    const std::int32_t copy = cf::arrayCreateMutableCopy(pCFObjectRef);
    if (copy == 0) {
        return nullptr;
    }
    // The copy arrives with a reference of its own, so the wrapper takes it over without a further
    // retain.
    return std::make_unique<CFMutableArray>(copy, false);
}
