/*
 * Changes entries of the core dictionary whose reference the wrapper holds. The calls that take
 * wrappers reduce them to reference numbers and pass on to the raw calls, which check the numbers
 * and reach the core layer. Setting with no value ends in the removal path, so that path's checks
 * and error names apply there.
 */
#include "osbind/CFMutableDictionary.h"

#include "osbind/CFNilObjectException.h"
#include "osbind/CoreFoundation.h"
#include "osbind/NilObjectException.h"

#include "platform/cf/Dictionary.h"

namespace {

const QString kClass = QStringLiteral("CFMutableDictionary");

} // namespace

CFMutableDictionary::CFMutableDictionary()
    : CFDictionary(Made {},
        cf::dictionaryCreateMutable(
            &CoreFoundation::DictionaryKeyCallbacks(), &CoreFoundation::DictionaryValueCallbacks()),
        kClass)
{ }

CFMutableDictionary::CFMutableDictionary(std::int32_t reference, bool retain)
    : CFDictionary(reference, retain)
{ }

void CFMutableDictionary::Value(const CFObject* key, const CFObject* value)
{
    const QString name = QStringLiteral("Value");
    AssertValidObject(name, kClass);
    if (key == nullptr) {
        throw CFNilObjectException(name, kClass);
    }
    if (value == nullptr) {
        // With a key wrapper that holds 0 this raises under the name "Remove", not "Value". A
        // value wrapper that exists but holds 0 passes this test and is turned into a removal by
        // RawValue.
        Remove(key);
        return;
    }
    RawValue(key->GetReference(), value->GetReference());
}

void CFMutableDictionary::RawValue(std::int32_t key, std::int32_t value)
{
    const QString name = QStringLiteral("RawValue");
    AssertValidObject(name, kClass);
    // The key is judged before the value, so a key that names no object raises even when the value
    // is 0.
    if (key == 0 || !cf::isLive(key)) {
        throw CFNilObjectException(name, kClass);
    }
    if (value == 0) {
        RemoveRaw(key);
        return;
    }
    if (!cf::isLive(value)) {
        throw CFNilObjectException(name, kClass);
    }
    cf::dictionarySetValue(pCFObjectRef, key, value);
}

void CFMutableDictionary::Remove(const CFObject* key)
{
    // Tested before RemoveRaw checks the wrapper, so a missing key raises NilObjectException even
    // on a released dictionary.
    if (key == nullptr) {
        throw NilObjectException();
    }
    RemoveRaw(key->GetReference());
}

void CFMutableDictionary::RemoveRaw(std::int32_t key)
{
    const QString name = QStringLiteral("Remove");
    AssertValidObject(name, kClass);
    if (key == 0) {
        throw CFNilObjectException(name, kClass);
    }
    cf::dictionaryRemoveValue(pCFObjectRef, key);
}

void CFMutableDictionary::RemoveAll()
{
    AssertValidObject(QStringLiteral("RemoveAll"), kClass);
    cf::dictionaryRemoveAllValues(pCFObjectRef);
}
