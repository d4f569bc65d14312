#include "platform/cf/Array.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace cf {

namespace {

Ref retainObject(Ref value)
{
    return value == 0 ? value : retain(value);
}

void releaseObject(Ref value)
{
    if (value != 0) {
        release(value);
    }
}

Ref describeObject(Ref value)
{
    return value == 0 ? 0 : copyDescription(value);
}

bool equalObjects(Ref first, Ref second)
{
    return first == second || equal(first, second);
}

class ArrayObject final : public Object {
public:
    ArrayObject(const ArrayCallBacks* record, bool isMutable)
        : Object(arrayTypeId())
        , callbacks(record == nullptr ? std::nullopt : std::optional(*record))
        , mutableValues(isMutable)
    { }
    ~ArrayObject() override
    {
        const QList<Ref> leaving = std::exchange(values, {});
        for (const Ref value : leaving) {
            leave(value);
        }
    }

    Ref enter(Ref value) const
    {
        return callbacks && callbacks->retain != nullptr ? callbacks->retain(value) : value;
    }
    void leave(Ref value) const
    {
        if (callbacks && callbacks->release != nullptr) {
            callbacks->release(value);
        }
    }

    bool equals(const Object& other) const override
    {
        const auto& that = static_cast<const ArrayObject&>(other);
        if (values.size() != that.values.size()) {
            return false;
        }
        for (qsizetype i = 0; i < values.size(); ++i) {
            const bool same = callbacks && callbacks->equal != nullptr
                ? callbacks->equal(values[i], that.values[i])
                : values[i] == that.values[i];
            if (!same) {
                return false;
            }
        }
        return true;
    }

    std::uint32_t hash() const override { return static_cast<std::uint32_t>(values.size()); }

    QString description() const override
    {
        QStringList lines;
        for (const Ref value : values) {
            QString text = QString::number(value);
            if (callbacks && callbacks->copyDescription != nullptr) {
                const Ref described = callbacks->copyDescription(value);
                if (described != 0) {
                    text = stringText(described).value_or(text);
                    release(described);
                }
            }
            lines.append(QStringLiteral("    ") + text);
        }
        return QStringLiteral("(\n%1\n)").arg(lines.join(QStringLiteral(",\n")));
    }

    QList<Ref> values;
    const std::optional<ArrayCallBacks> callbacks;
    const bool mutableValues;
};

std::shared_ptr<ArrayObject> findArray(Ref ref)
{
    return lookupAs<ArrayObject>(ref);
}

std::shared_ptr<ArrayObject> findMutableArray(Ref ref)
{
    std::shared_ptr<ArrayObject> array = findArray(ref);
    if (array != nullptr && !array->mutableValues) {
        noteMisuse();
        return nullptr;
    }
    return array;
}

bool indexInside(const ArrayObject& array, std::int32_t index)
{
    if (index < 0 || index >= array.values.size()) {
        noteMisuse();
        return false;
    }
    return true;
}

} // namespace

const ArrayCallBacks& typeArrayCallBacks()
{
    static const ArrayCallBacks record { 0, &retainObject, &releaseObject, &describeObject,
        &equalObjects };
    return record;
}

TypeId arrayTypeId()
{
    static const TypeId type = registerType(QStringLiteral("Array"));
    return type;
}

Ref arrayCreate(std::span<const Ref> values, const ArrayCallBacks* callbacks)
{
    auto array = std::make_shared<ArrayObject>(callbacks, false);
    array->values.reserve(static_cast<qsizetype>(values.size()));
    for (const Ref value : values) {
        array->values.append(array->enter(value));
    }
    return create(std::move(array));
}

Ref arrayCreateMutable(const ArrayCallBacks* callbacks)
{
    return create(std::make_shared<ArrayObject>(callbacks, true));
}

Ref arrayCreateMutableCopy(Ref array)
{
    const std::shared_ptr<ArrayObject> source = findArray(array);
    if (source == nullptr) {
        return 0;
    }
    auto copy
        = std::make_shared<ArrayObject>(source->callbacks ? &*source->callbacks : nullptr, true);
    copy->values.reserve(source->values.size());
    for (const Ref value : source->values) {
        copy->values.append(copy->enter(value));
    }
    return create(std::move(copy));
}

std::int32_t arrayCount(Ref array)
{
    const std::shared_ptr<ArrayObject> source = findArray(array);
    return source == nullptr ? 0 : static_cast<std::int32_t>(source->values.size());
}

Ref arrayValueAt(Ref array, std::int32_t index)
{
    const std::shared_ptr<ArrayObject> source = findArray(array);
    if (source == nullptr || !indexInside(*source, index)) {
        return 0;
    }
    return source->values[index];
}

QList<Ref> arrayValues(Ref array, Range range)
{
    const std::shared_ptr<ArrayObject> source = findArray(array);
    if (source == nullptr) {
        return {};
    }
    if (range.location < 0 || range.length < 0
        || static_cast<qint64>(range.location) + range.length > source->values.size()) {
        noteMisuse();
        return {};
    }
    return source->values.mid(range.location, range.length);
}

void arrayAppendValue(Ref mutableArray, Ref value)
{
    const std::shared_ptr<ArrayObject> target = findMutableArray(mutableArray);
    if (target != nullptr) {
        target->values.append(target->enter(value));
    }
}

void arrayInsertValueAt(Ref mutableArray, std::int32_t index, Ref value)
{
    const std::shared_ptr<ArrayObject> target = findMutableArray(mutableArray);
    if (target == nullptr) {
        return;
    }
    if (index < 0 || index > target->values.size()) {
        noteMisuse();
        return;
    }
    target->values.insert(index, target->enter(value));
}

void arraySetValueAt(Ref mutableArray, std::int32_t index, Ref value)
{
    const std::shared_ptr<ArrayObject> target = findMutableArray(mutableArray);
    if (target == nullptr || !indexInside(*target, index)) {
        return;
    }
    const Ref entering = target->enter(value);
    const Ref leaving = std::exchange(target->values[index], entering);
    target->leave(leaving);
}

void arrayRemoveValueAt(Ref mutableArray, std::int32_t index)
{
    const std::shared_ptr<ArrayObject> target = findMutableArray(mutableArray);
    if (target == nullptr || !indexInside(*target, index)) {
        return;
    }
    const Ref leaving = target->values.takeAt(index);
    target->leave(leaving);
}

void arrayRemoveAllValues(Ref mutableArray)
{
    const std::shared_ptr<ArrayObject> target = findMutableArray(mutableArray);
    if (target == nullptr) {
        return;
    }
    const QList<Ref> leaving = std::exchange(target->values, {});
    for (const Ref value : leaving) {
        target->leave(value);
    }
}

void arrayExchangeValues(Ref mutableArray, std::int32_t first, std::int32_t second)
{
    const std::shared_ptr<ArrayObject> target = findMutableArray(mutableArray);
    if (target == nullptr || !indexInside(*target, first) || !indexInside(*target, second)) {
        return;
    }
    target->values.swapItemsAt(first, second);
}

} // namespace cf
