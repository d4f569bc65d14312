/*
 * Turns raw bytes and a type code into an immutable number object, and reads, compares and hashes
 * such objects. The 16 codes are first folded into six storage types, and the storage type decides
 * whether the integer or the double field holds the value. Creation, size and type queries all
 * depend on that folding, with 0 standing for an unknown code.
 */
#include "platform/cf/Number.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <memory>

namespace cf {

namespace {

// The storage type each code is kept as.
std::int32_t storageType(std::int32_t type)
{
    // For example, codes 9, 10, 14 and 15 all become 3, so a number created as kNumberLong reports
    // kNumberSInt32 later.
    switch (type) {
    case kNumberSInt8:
    case kNumberChar:
        return kNumberSInt8;
    case kNumberSInt16:
    case kNumberShort:
        return kNumberSInt16;
    case kNumberSInt32:
    case kNumberInt:
    case kNumberLong:
    case kNumberCFIndex:
    case kNumberNSInteger:
        return kNumberSInt32;
    case kNumberSInt64:
    case kNumberLongLong:
        return kNumberSInt64;
    case kNumberFloat32:
    case kNumberFloat:
    case kNumberCGFloat:
        return kNumberFloat32;
    case kNumberFloat64:
    case kNumberDouble:
        return kNumberFloat64;
    default:
        return 0;
    }
}

// memcpy allows a buffer of any alignment. The caller must have checked that it holds at least
// sizeof(T) bytes, as numberCreate does.
template <typename T> T readAs(QByteArrayView bytes)
{
    T value {};
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

// Gives NaN a fixed place so that the result is a full order: NaN against 1.0 is -1, 1.0 against
// NaN is 1, and two NaNs are 0.
std::int32_t compareDoubles(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) == std::isnan(b) ? 0 : (std::isnan(a) ? -1 : 1);
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Only the field that matches the type carries the value; the other stays 0. Read through asDouble
// or test isFloat first.
class NumberObject final : public Object {
public:
    NumberObject(std::int32_t storage, std::int64_t integer, double real)
        : Object(numberTypeId())
        , type(storage)
        , integerValue(integer)
        , realValue(real)
    { }

    [[nodiscard]] bool isFloat() const { return type == kNumberFloat32 || type == kNumberFloat64; }
    [[nodiscard]] double asDouble() const
    {
        return isFloat() ? realValue : static_cast<double>(integerValue);
    }

    [[nodiscard]] std::int32_t compare(const NumberObject& other) const
    {
        // Two integers are compared as integers because a double holds only 53 bits:
        // 9007199254740993 and 9007199254740992 would come out equal. As soon as one side is a
        // float, both are compared as doubles.
        if (!isFloat() && !other.isFloat()) {
            return integerValue < other.integerValue ? -1
                                                     : (integerValue > other.integerValue ? 1 : 0);
        }
        return compareDoubles(asDouble(), other.asDouble());
    }

    bool equals(const Object& other) const override
    {
        return compare(static_cast<const NumberObject&>(other)) == 0;
    }
    // Equal values hash alike whatever their types: whole numbers by their integer.
    std::uint32_t hash() const override
    {
        const double value = asDouble();
        // A float of 3.0 takes the integer path and hashes like the integer 3. The bound stays
        // below 2^63, about 9.22e18, so the cast to 64 bits is defined; infinities fail the bound
        // and NaN fails the first test, and both are hashed as doubles.
        if (!isFloat() || (std::trunc(value) == value && std::abs(value) < 9.0e18)) {
            return static_cast<std::uint32_t>(
                qHash(isFloat() ? static_cast<std::int64_t>(value) : integerValue));
        }
        return static_cast<std::uint32_t>(qHash(value));
    }
    QString description() const override
    {
        // 17 significant digits are enough to read the same double back. A 32-bit 0.1 shows its
        // widened value, 0.10000000149011612.
        return isFloat() ? QString::number(realValue, 'g', 17) : QString::number(integerValue);
    }

    const std::int32_t type;
    const std::int64_t integerValue;
    const double realValue;
};

std::shared_ptr<NumberObject> findNumber(Ref ref)
{
    return lookupAs<NumberObject>(ref);
}

} // namespace

TypeId numberTypeId()
{
    static const TypeId type = registerType(QStringLiteral("Number"));
    return type;
}

std::int32_t numberTypeByteSize(std::int32_t type)
{
    switch (storageType(type)) {
    case kNumberSInt8:
        return 1;
    case kNumberSInt16:
        return 2;
    case kNumberSInt32:
    case kNumberFloat32:
        return 4;
    case kNumberSInt64:
    case kNumberFloat64:
        return 8;
    default:
        return 0;
    }
}

Ref numberCreate(std::int32_t type, QByteArrayView bytes)
{
    const std::int32_t storage = storageType(type);
    // The size must match exactly, which is what makes the reads below stay inside the buffer.
    if (storage == 0 || bytes.size() != numberTypeByteSize(type)) {
        noteMisuse();
        return 0;
    }
    std::int64_t integer = 0;
    double real = 0.0;
    switch (storage) {
    case kNumberSInt8:
        integer = readAs<std::int8_t>(bytes);
        break;
    case kNumberSInt16:
        integer = readAs<std::int16_t>(bytes);
        break;
    case kNumberSInt32:
        integer = readAs<std::int32_t>(bytes);
        break;
    case kNumberSInt64:
        integer = readAs<std::int64_t>(bytes);
        break;
    case kNumberFloat32:
        real = readAs<float>(bytes);
        break;
    // Only kNumberFloat64 gets here, since storage 0 was turned away above.
    default:
        real = readAs<double>(bytes);
        break;
    }
    return create(std::make_shared<NumberObject>(storage, integer, real));
}

std::int32_t numberGetType(Ref number)
{
    const std::shared_ptr<NumberObject> n = findNumber(number);
    return n == nullptr ? 0 : n->type;
}

std::int32_t numberGetByteSize(Ref number)
{
    // A handle that names no number gives type 0, which in turn has size 0.
    return numberTypeByteSize(numberGetType(number));
}

bool numberIsFloatType(Ref number)
{
    const std::shared_ptr<NumberObject> n = findNumber(number);
    return n != nullptr && n->isFloat();
}

std::optional<double> numberDoubleValue(Ref number)
{
    const std::shared_ptr<NumberObject> n = findNumber(number);
    if (n == nullptr) {
        return std::nullopt;
    }
    return n->asDouble();
}

std::int32_t numberCompare(Ref first, Ref second)
{
    const std::shared_ptr<NumberObject> a = findNumber(first);
    const std::shared_ptr<NumberObject> b = findNumber(second);
    // A result of 0 therefore doesn't prove equality unless both handles are known to name
    // numbers.
    return a == nullptr || b == nullptr ? 0 : a->compare(*b);
}

} // namespace cf
