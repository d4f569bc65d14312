#pragma once

#include "platform/cf/ObjectTable.h"

#include <QList>

#include <cstdint>
#include <span>

// Dictionaries of the core object layer: entries of a 32-bit key and a 32-bit value, kept
// in the order they were first added, found by the key record's hash and equality.
// Immutable and mutable dictionaries share one type. A call given a handle that names
// no dictionary, or a change asked of an immutable one, does nothing, gives a null
// answer and counts a misuse.
namespace cf {

// How a dictionary treats its keys. Any callback may be missing: a missing retain or
// release does nothing, a missing equality compares the keys as numbers and a missing
// hash hashes them as numbers.
struct DictionaryKeyCallBacks {
    std::int32_t version = 0;
    Ref (*retain)(Ref value) = nullptr;
    void (*release)(Ref value) = nullptr;
    Ref (*copyDescription)(Ref value) = nullptr;
    bool (*equal)(Ref first, Ref second) = nullptr;
    std::uint32_t (*hash)(Ref value) = nullptr;
};

// How a dictionary treats its values; as above.
struct DictionaryValueCallBacks {
    std::int32_t version = 0;
    Ref (*retain)(Ref value) = nullptr;
    void (*release)(Ref value) = nullptr;
    Ref (*copyDescription)(Ref value) = nullptr;
    bool (*equal)(Ref first, Ref second) = nullptr;
};

// The records of a dictionary of objects: keys and values retained on entry and released
// on exit (skipping 0), compared by value; keys found by their hash.
[[nodiscard]] const DictionaryKeyCallBacks& typeDictionaryKeyCallBacks();
[[nodiscard]] const DictionaryValueCallBacks& typeDictionaryValueCallBacks();

// Called once for each entry of a walk, with the walk's context.
using DictionaryApplier = void (*)(Ref key, Ref value, std::int32_t context);

[[nodiscard]] TypeId dictionaryTypeId();

// New dictionaries, owned by the caller; the records may be nullptr (plain numbers) and
// are copied. The two lists must be of one length; a later equal key replaces the value
// of an earlier one.
[[nodiscard]] Ref dictionaryCreate(std::span<const Ref> keys, std::span<const Ref> values,
    const DictionaryKeyCallBacks* keyCallbacks, const DictionaryValueCallBacks* valueCallbacks);
[[nodiscard]] Ref dictionaryCreateMutable(
    const DictionaryKeyCallBacks* keyCallbacks, const DictionaryValueCallBacks* valueCallbacks);
// A mutable dictionary with the source's entries and records.
[[nodiscard]] Ref dictionaryCreateMutableCopy(Ref dictionary);

// The number of entries; 0 for a handle that names no dictionary.
[[nodiscard]] std::int32_t dictionaryCount(Ref dictionary);
// The value of the key, neither retained nor wrapped; 0 when the key is absent.
[[nodiscard]] Ref dictionaryGetValue(Ref dictionary, Ref key);
[[nodiscard]] bool dictionaryContainsKey(Ref dictionary, Ref key);
// The keys and the values, in matching order, neither retained nor wrapped.
[[nodiscard]] QList<Ref> dictionaryKeys(Ref dictionary);
[[nodiscard]] QList<Ref> dictionaryValues(Ref dictionary);
// Calls the applier once for each entry present when the walk starts, in order; the
// entries are held for the walk, so an applier may change the dictionary.
void dictionaryApplyFunction(Ref dictionary, DictionaryApplier applier, std::int32_t context);

// Changes of a mutable dictionary. Setting adds the entry or replaces its value.
void dictionarySetValue(Ref mutableDictionary, Ref key, Ref value);
// An absent key is no error.
void dictionaryRemoveValue(Ref mutableDictionary, Ref key);
void dictionaryRemoveAllValues(Ref mutableDictionary);

} // namespace cf
