/*
 * Builds immutable dictionaries from raw blocks or lists of wrappers and reads them back raw or
 * wrapped. Both building constructors reduce their input to two reference vectors and meet in
 * dictionaryOf, whose 0 result the check after it turns into an exception. Reads go the other way:
 * the library's lists become byte blocks in blockOf, and the wrapped lists are made from those
 * blocks. Raw results are borrowed, so wrappers made from them take their own retain.
 */
#include "osbind/CFDictionary.h"

#include "osbind/CFMutableDictionary.h"
#include "osbind/CFNilObjectException.h"
#include "osbind/CoreFoundation.h"
#include "osbind/NilObjectException.h"

#include "platform/cf/Dictionary.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

const QString kClass = QStringLiteral("CFDictionary");
const QString kBlocksConstructor = QStringLiteral("Constructor(MemoryBlocks)");

// The caller must already have checked that count is not negative and that the block holds 4 bytes
// for each entry, because nothing is checked here. Copying avoids reading the bytes through a
// reference pointer, which would need aligned storage.
std::vector<cf::Ref> referencesIn(const QByteArray& block, std::int32_t count)
{
    std::vector<cf::Ref> references(static_cast<std::size_t>(count));
    if (!references.empty()) {
        std::memcpy(references.data(), block.constData(), references.size() * sizeof(cf::Ref));
    }
    return references;
}

bool allNameObjects(const std::vector<cf::Ref>& references)
{
    for (const cf::Ref reference : references) {
        // 0 passes this test, so only a non-zero number that names no live object stops the
        // create.
        if (reference != 0 && !cf::isLive(reference)) {
            return false;
        }
    }
    return true;
}

std::int32_t dictionaryOf(const std::vector<cf::Ref>& keys, const std::vector<cf::Ref>& values)
{
    if (!allNameObjects(keys) || !allNameObjects(values)) {
        return 0;
    }
    return cf::dictionaryCreate(keys, values, &CoreFoundation::DictionaryKeyCallbacks(),
        &CoreFoundation::DictionaryValueCallbacks());
}

QByteArray blockOf(const QList<cf::Ref>& references)
{
    QByteArray block(references.size() * static_cast<qsizetype>(sizeof(cf::Ref)), '\0');
    if (!references.isEmpty()) {
        std::memcpy(block.data(), references.constData(), static_cast<std::size_t>(block.size()));
    }
    return block;
}

// Each reference of a raw list wrapped with its own retain; none for 0.
QList<std::shared_ptr<CFObject>> wrapped(const QByteArray& block)
{
    QList<std::shared_ptr<CFObject>> objects;
    // A tail shorter than 4 bytes is ignored: 10 bytes give two entries.
    for (qsizetype offset = 0; offset + 4 <= block.size(); offset += 4) {
        cf::Ref ref = 0;
        std::memcpy(&ref, block.constData() + offset, sizeof ref);
        objects.append(CoreFoundation::CreateObjectFromReference(ref, true));
    }
    return objects;
}

} // namespace

CFDictionary::CFDictionary(Made, std::int32_t reference, const QString& className)
{
    pCFObjectRef = reference;
    AssertValidObject(QStringLiteral("Constructor"), className);
}

CFDictionary::CFDictionary(const QByteArray* keys, const QByteArray* values, std::int32_t count)
{
    // Widened before multiplying: a count of 1073741824 needs 4294967296 bytes, which does not fit
    // in 32 bits, and the size tests below depend on the true figure.
    const qint64 needed = static_cast<qint64>(count) * 4;
    if (keys == nullptr || values == nullptr || count < 0 || keys->size() < needed
        || values->size() < needed) {
        throw CFNilObjectException(kBlocksConstructor, kClass);
    }
    pCFObjectRef = dictionaryOf(referencesIn(*keys, count), referencesIn(*values, count));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFDictionary::CFDictionary(const QList<const CFObject*>& keys, const QList<const CFObject*>& values)
{
    // Checked before the loop because values is indexed by the key's position. Three keys with
    // five values use the first three values.
    if (values.size() < keys.size()) {
        throw CFNilObjectException(kBlocksConstructor, kClass);
    }
    std::vector<cf::Ref> keyRefs;
    std::vector<cf::Ref> valueRefs;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] == nullptr || values[i] == nullptr) {
            throw NilObjectException();
        }
        keyRefs.push_back(keys[i]->GetReference());
        valueRefs.push_back(values[i]->GetReference());
    }
    pCFObjectRef = dictionaryOf(keyRefs, valueRefs);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFDictionary::CFDictionary(std::int32_t reference, bool retain)
    : CFObject(reference, retain)
{ }

std::int32_t CFDictionary::Count() const
{
    AssertValidObject(QStringLiteral("Count"), kClass);
    return cf::dictionaryCount(pCFObjectRef);
}

std::int32_t CFDictionary::RawValue(std::int32_t key) const
{
    AssertValidObject(QStringLiteral("RawValue"), kClass);
    return cf::dictionaryGetValue(pCFObjectRef, key);
}

bool CFDictionary::HasKey(std::int32_t key) const
{
    // The dictionary is checked before the key, so a wrapper that holds nothing raises even for
    // key 0.
    AssertValidObject(QStringLiteral("HasKey"), kClass);
    return key != 0 && cf::dictionaryContainsKey(pCFObjectRef, key);
}

bool CFDictionary::HasKey(const CFObject* key) const
{
    return key != nullptr && HasKey(key->GetReference());
}

void CFDictionary::GetRawKeysAndValues(QByteArray& keys, QByteArray& values) const
{
    AssertValidObject(QStringLiteral("GetRawKeysAndValues"), kClass);
    // Keys and values are read back to back from the same dictionary, so positions match: the
    // third entry sits at bytes 8 to 11 of both blocks.
    keys = blockOf(cf::dictionaryKeys(pCFObjectRef));
    values = blockOf(cf::dictionaryValues(pCFObjectRef));
}

QByteArray CFDictionary::GetRawKeys() const
{
    AssertValidObject(QStringLiteral("GetRawKeys"), kClass);
    return blockOf(cf::dictionaryKeys(pCFObjectRef));
}

QByteArray CFDictionary::GetRawValues() const
{
    AssertValidObject(QStringLiteral("GetRawValues"), kClass);
    return blockOf(cf::dictionaryValues(pCFObjectRef));
}

std::unique_ptr<CFObject> CFDictionary::Value(const CFObject* key) const
{
    if (key == nullptr) {
        throw NilObjectException();
    }
    // RawValue gives a borrowed reference, or 0 for an absent key, so true is passed to let the
    // wrapper keep the value alive by itself.
    return CoreFoundation::CreateObjectFromReference(RawValue(key->GetReference()), true);
}

QList<std::shared_ptr<CFObject>> CFDictionary::GetKeys() const
{
    return wrapped(GetRawKeys());
}

QList<std::shared_ptr<CFObject>> CFDictionary::GetValues() const
{
    return wrapped(GetRawValues());
}

void CFDictionary::GetKeysAndValues(
    QList<std::shared_ptr<CFObject>>& keys, QList<std::shared_ptr<CFObject>>& values) const
{
    QByteArray rawKeys;
    QByteArray rawValues;
    GetRawKeysAndValues(rawKeys, rawValues);
    // Both lists come from one reading, so they are of one length; a walk of the
    // smaller could never read past either.
    const qsizetype size = std::min(rawKeys.size(), rawValues.size());
    // Both lists are built before either output is assigned, so an exception while wrapping leaves
    // the caller's lists as they were.
    QList<std::shared_ptr<CFObject>> newKeys = wrapped(rawKeys.first(size));
    QList<std::shared_ptr<CFObject>> newValues = wrapped(rawValues.first(size));
    keys = std::move(newKeys);
    values = std::move(newValues);
}

void CFDictionary::ApplyFunction(
    const std::shared_ptr<iCFDictionaryApplier>& applier, std::int32_t context) const
{
    AssertValidObject(QStringLiteral("ApplyFunction"), kClass);
    if (applier == nullptr) {
        throw CFNilObjectException(QStringLiteral("ApplyFunction"), kClass);
    }
    CoreFoundation::WalkDictionary(pCFObjectRef, applier, context);
}

std::unique_ptr<CFMutableDictionary> CFDictionary::GetMutableCopy() const
{
    AssertValidObject(QStringLiteral("GetMutableCopy"), kClass);
    const std::int32_t copy = cf::dictionaryCreateMutableCopy(pCFObjectRef);
    if (copy == 0) {
        return nullptr;
    }
    // The copy is already owned by this call, so false hands that ownership to the wrapper; true
    // would add a retain that nothing balances.
    return std::make_unique<CFMutableDictionary>(copy, false);
}
