#pragma once

#include "platform/cf/Array.h"
#include "platform/cf/Dictionary.h"

#include <cstdint>
#include <memory>

class CFObject;
class iCFDictionaryApplier;

// The retain routine, the type look-up and the array callback record that every
// core-object wrapper needs.
namespace CoreFoundation {

// Retains the object; nothing for 0.
void Retain(std::int32_t ref);
// The object's type identifier (handed out at run time).
[[nodiscard]] std::int32_t GetTypeOfObject(std::int32_t ref);

// The record of the arrays the wrappers make: values retained on entry and released on
// exit (0 skipped), described and compared by the core layer. The same record every
// time.
[[nodiscard]] const cf::ArrayCallBacks& ArrayCallbacks();

// The records of the dictionaries the wrappers make: keys and values retained on entry
// and released on exit (0 skipped), keys compared by value and found by their hash. The
// same records every time.
[[nodiscard]] const cf::DictionaryKeyCallBacks& DictionaryKeyCallbacks();
[[nodiscard]] const cf::DictionaryValueCallBacks& DictionaryValueCallbacks();

// The routines of the records.
std::int32_t RetainCallback(std::int32_t value);
void ReleaseCallback(std::int32_t value);
// A new string the caller owns; 0 for 0.
std::int32_t CopyDescriptionCallback(std::int32_t value);
// Two nulls are equal; a null equals nothing else.
bool EqualCallback(std::int32_t first, std::int32_t second);
// 0 for 0.
std::uint32_t HashCallback(std::int32_t value);

// The wrapper of the class that belongs to the reference's type (the immutable class for
// mutable objects); nothing for 0. With retain true the wrapper takes its own retain;
// with false it takes the caller's reference over. A type without a wrapper class
// raises KeyNotFoundException and leaves the caller's counts as they were (a
// handed-over reference is released).
[[nodiscard]] std::unique_ptr<CFObject> CreateObjectFromReference(std::int32_t ref, bool retain);
// Builds the table of the types' factories; CreateObjectFromReference builds it on first
// use.
void InitFactory();

// Runs one walk of a dictionary with the applier: every entry reaches Apply, wrapped.
// A walk inside an applier has its own applier and gives the outer one back when it
// ends; the outermost walk leaves its applier set. An exception raised while an entry
// is wrapped or applied stops the walk and is raised again once the walk has returned.
void WalkDictionary(std::int32_t dictionary, const std::shared_ptr<iCFDictionaryApplier>& applier,
    std::int32_t context);
// The applier of the current walk (or of the last outermost one); nothing before any.
[[nodiscard]] std::shared_ptr<iCFDictionaryApplier> CustomDictionaryApplier();
void CustomDictionaryApplier(std::shared_ptr<iCFDictionaryApplier> applier);
// The routine the core layer's walk calls once for each entry.
void DictionaryApplierFunction(std::int32_t key, std::int32_t value, std::int32_t context);

} // namespace CoreFoundation
