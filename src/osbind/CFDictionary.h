#pragma once

#include "osbind/CFObject.h"
#include "osbind/CFPropertyList.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <memory>

class CFMutableDictionary;
class iCFDictionaryApplier;

// An immutable core-object dictionary, which retains its keys and values, compares keys
// by value and keeps its entries in the order they were added. Raw keys and values are
// the references themselves, handed out neither retained nor wrapped; raw lists are
// blocks of 4 bytes an entry (host byte order), keys and values in matching order.
//
// Checks name the operation and "CFDictionary"; a failed create raises
// CFNilObjectException ("Constructor", "CFDictionary").
class CFDictionary : public CFObject, public CFPropertyList {
public:
    // `count` entries read from the two blocks. A missing block, a negative count or a
    // block shorter than the count needs is refused before anything is read
    // (CFNilObjectException "Constructor(MemoryBlocks)"); a number that names no object
    // is refused as a failed create.
    CFDictionary(const QByteArray* keys, const QByteArray* values, std::int32_t count);
    // An entry for each key with the value of the same index. A missing element raises
    // NilObjectException; fewer values than keys are refused as above; extra values are
    // ignored.
    CFDictionary(const QList<const CFObject*>& keys, const QList<const CFObject*>& values);
    // Wraps a dictionary reference (see CFObject).
    CFDictionary(std::int32_t reference, bool retain);
    CFDictionary(CFDictionary&&) noexcept = default;
    CFDictionary& operator=(CFDictionary&&) noexcept = default;
    ~CFDictionary() override = default;

    [[nodiscard]] std::int32_t Count() const;
    // The value of a key; 0 when the key is absent.
    [[nodiscard]] std::int32_t RawValue(std::int32_t key) const;
    // False for key 0.
    [[nodiscard]] bool HasKey(std::int32_t key) const;
    // False for a missing key, without a check of the dictionary.
    [[nodiscard]] bool HasKey(const CFObject* key) const;

    void GetRawKeysAndValues(QByteArray& keys, QByteArray& values) const;
    [[nodiscard]] QByteArray GetRawKeys() const;
    [[nodiscard]] QByteArray GetRawValues() const;

    // The value of a key, wrapped with its own retain; nothing when the key is absent. A
    // missing key raises NilObjectException.
    [[nodiscard]] std::unique_ptr<CFObject> Value(const CFObject* key) const;
    // The keys, the values, or both, wrapped with their own retains, in matching order.
    // A value of a type without a wrapper class raises KeyNotFoundException.
    [[nodiscard]] QList<std::shared_ptr<CFObject>> GetKeys() const;
    [[nodiscard]] QList<std::shared_ptr<CFObject>> GetValues() const;
    void GetKeysAndValues(
        QList<std::shared_ptr<CFObject>>& keys, QList<std::shared_ptr<CFObject>>& values) const;
    // Gives every entry, wrapped, to the applier (see CoreFoundation::WalkDictionary). A
    // missing applier raises CFNilObjectException ("ApplyFunction", "CFDictionary").
    void ApplyFunction(
        const std::shared_ptr<iCFDictionaryApplier>& applier, std::int32_t context) const;

    // Nothing when the copy cannot be made.
    [[nodiscard]] std::unique_ptr<CFMutableDictionary> GetMutableCopy() const;

protected:
    // Stores a reference the subclass made and checks it with the subclass's name.
    struct Made { };
    CFDictionary(Made, std::int32_t reference, const QString& className);
};
