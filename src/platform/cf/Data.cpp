/*
 * Stores byte arrays as objects of the handle table and edits them in place. A call turns its
 * handle into a shared pointer, which keeps the object alive for the rest of the call, then checks
 * the range or the new size, and only then touches the bytes. Changes go through findMutableData,
 * the one place that tests the mutable flag.
 */
#include "platform/cf/Data.h"

#include <QHash>

#include <limits>
#include <memory>

namespace cf {

namespace {

// Data never grows past what a 32-bit length can count.
constexpr qint64 kMaxLength = std::numeric_limits<std::int32_t>::max();

class DataObject final : public Object {
public:
    DataObject(QByteArray value, bool isMutable)
        : Object(dataTypeId())
        , bytes(std::move(value))
        , mutableBytes(isMutable)
    { }

    bool equals(const Object& other) const override
    {
        // The cast relies on the caller having compared the type ids, as cf::equal does before it
        // calls this.
        return bytes == static_cast<const DataObject&>(other).bytes;
    }
    std::uint32_t hash() const override { return static_cast<std::uint32_t>(qHash(bytes)); }
    QString description() const override
    {
        return QStringLiteral("<%1>").arg(QString::fromLatin1(bytes.toHex()));
    }

    QByteArray bytes;
    const bool mutableBytes;
};

std::shared_ptr<DataObject> findData(Ref ref)
{
    return lookupAs<DataObject>(ref);
}

std::shared_ptr<DataObject> findMutableData(Ref ref)
{
    std::shared_ptr<DataObject> data = findData(ref);
    if (data != nullptr && !data->mutableBytes) {
        noteMisuse();
        return nullptr;
    }
    return data;
}

// A range may end exactly at the size: with 5 bytes, location 5 and length 0 pass, while location
// 4 and length 2 give 6 and are refused. The cast makes the sum 64-bit, so two large values can't
// wrap round and look small.
bool rangeInside(Range range, qsizetype size)
{
    if (range.location < 0 || range.length < 0
        || static_cast<qint64>(range.location) + range.length > size) {
        noteMisuse();
        return false;
    }
    return true;
}

// Refuses growth that would make dataLength's 32-bit cast lose the size: 2147483640 bytes plus 8
// is over the limit of 2147483647.
bool fitsAfterGrowth(qsizetype size, qint64 growth)
{
    if (growth < 0 || size + growth > kMaxLength) {
        noteMisuse();
        return false;
    }
    return true;
}

} // namespace

TypeId dataTypeId()
{
    // The static makes the registration happen once; registerType hands out a new id whenever it
    // is called, even for a name it has seen.
    static const TypeId type = registerType(QStringLiteral("Data"));
    return type;
}

Ref dataCreate(QByteArrayView bytes)
{
    return create(std::make_shared<DataObject>(bytes.toByteArray(), false));
}

Ref dataCreateMutable()
{
    return create(std::make_shared<DataObject>(QByteArray(), true));
}

Ref dataCreateMutableCopy(Ref data)
{
    const std::shared_ptr<DataObject> source = findData(data);
    return source == nullptr ? 0 : create(std::make_shared<DataObject>(source->bytes, true));
}

std::int32_t dataLength(Ref data)
{
    const std::shared_ptr<DataObject> source = findData(data);
    return source == nullptr ? 0 : static_cast<std::int32_t>(source->bytes.size());
}

std::optional<QByteArray> dataBytes(Ref data, Range range)
{
    const std::shared_ptr<DataObject> source = findData(data);
    if (source == nullptr || !rangeInside(range, source->bytes.size())) {
        return std::nullopt;
    }
    return source->bytes.mid(range.location, range.length);
}

void dataAppendBytes(Ref mutableData, QByteArrayView bytes)
{
    const std::shared_ptr<DataObject> target = findMutableData(mutableData);
    if (target != nullptr && fitsAfterGrowth(target->bytes.size(), bytes.size())) {
        target->bytes.append(bytes);
    }
}

void dataDeleteBytes(Ref mutableData, Range range)
{
    const std::shared_ptr<DataObject> target = findMutableData(mutableData);
    if (target != nullptr && rangeInside(range, target->bytes.size())) {
        target->bytes.remove(range.location, range.length);
    }
}

void dataSetLength(Ref mutableData, std::int32_t length)
{
    const std::shared_ptr<DataObject> target = findMutableData(mutableData);
    if (target == nullptr) {
        return;
    }
    if (length < 0) {
        noteMisuse();
        return;
    }
    const qsizetype old = target->bytes.size();
    target->bytes.resize(length);
    // QByteArray::resize leaves added bytes uninitialised, so they are cleared here. Going from 3
    // bytes to 5 fills places 3 and 4; a shorter length just cuts the end off.
    if (length > old) {
        std::fill(target->bytes.begin() + old, target->bytes.end(), '\0');
    }
}

void dataIncreaseLength(Ref mutableData, std::int32_t extraLength)
{
    const std::shared_ptr<DataObject> target = findMutableData(mutableData);
    if (target != nullptr && fitsAfterGrowth(target->bytes.size(), extraLength)) {
        target->bytes.append(QByteArray(extraLength, '\0'));
    }
}

void dataReplaceBytes(Ref mutableData, Range range, QByteArrayView bytes)
{
    const std::shared_ptr<DataObject> target = findMutableData(mutableData);
    // The range must be checked first, since the size left after the cut is only meaningful for a
    // range inside the bytes. Replacing 4 of 10 bytes by 6 is tested as 6 + 6.
    if (target == nullptr || !rangeInside(range, target->bytes.size())
        || !fitsAfterGrowth(target->bytes.size() - range.length, bytes.size())) {
        return;
    }
    target->bytes.replace(range.location, range.length, bytes);
}

} // namespace cf
