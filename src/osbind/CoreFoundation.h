#pragma once

#include "platform/cf/Array.h"
#include "platform/cf/Dictionary.h"

#include <cstdint>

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

} // namespace CoreFoundation
