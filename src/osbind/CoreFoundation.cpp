#include "osbind/CoreFoundation.h"

#include "platform/cf/ObjectTable.h"
#include "platform/cf/String.h"

namespace CoreFoundation {

void Retain(std::int32_t ref)
{
    if (ref != 0) {
        cf::retain(ref);
    }
}

std::int32_t GetTypeOfObject(std::int32_t ref)
{
    return cf::typeOf(ref);
}

const cf::ArrayCallBacks& ArrayCallbacks()
{
    static const cf::ArrayCallBacks record { 0, &RetainCallback, &ReleaseCallback,
        &CopyDescriptionCallback, &EqualCallback };
    return record;
}

const cf::DictionaryKeyCallBacks& DictionaryKeyCallbacks()
{
    static const cf::DictionaryKeyCallBacks record { 0, &RetainCallback, &ReleaseCallback,
        &CopyDescriptionCallback, &EqualCallback, &HashCallback };
    return record;
}

const cf::DictionaryValueCallBacks& DictionaryValueCallbacks()
{
    static const cf::DictionaryValueCallBacks record { 0, &RetainCallback, &ReleaseCallback,
        &CopyDescriptionCallback, &EqualCallback };
    return record;
}

std::int32_t RetainCallback(std::int32_t value)
{
    Retain(value);
    return value;
}

void ReleaseCallback(std::int32_t value)
{
    if (value != 0) {
        cf::release(value);
    }
}

std::int32_t CopyDescriptionCallback(std::int32_t value)
{
    return value == 0 ? 0 : cf::copyDescription(value);
}

bool EqualCallback(std::int32_t first, std::int32_t second)
{
    if (first == 0 || second == 0) {
        return first == second;
    }
    return cf::equal(first, second);
}

std::uint32_t HashCallback(std::int32_t value)
{
    return value == 0 ? 0 : cf::hash(value);
}

} // namespace CoreFoundation
