#pragma once

#include "platform/cf/Array.h"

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

// The routines of the record.
std::int32_t RetainCallback(std::int32_t value);
void ReleaseCallback(std::int32_t value);
// A new string the caller owns; 0 for 0.
std::int32_t CopyDescriptionCallback(std::int32_t value);
// Two nulls are equal; a null equals nothing else.
bool EqualCallback(std::int32_t first, std::int32_t second);

} // namespace CoreFoundation
