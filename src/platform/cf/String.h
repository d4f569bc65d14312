#pragma once

#include "platform/cf/ObjectTable.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Strings of the core object layer: immutable and mutable sequences of UTF-16 code
// units. Positions, lengths and ranges count code units from 0. Both kinds share one
// type. A call given a handle that names no string, or a range outside the string,
// does nothing, gives a null answer and counts a misuse; a change asked of an immutable
// string does the same.
namespace cf {

// A stretch of code units (or of array elements): the first one and how many.
struct Range {
    std::int32_t location = 0;
    std::int32_t length = 0;
};

// Comparison options; a set of bits. Of the platform's set, only these are honoured.
inline constexpr std::uint32_t kCompareCaseInsensitive = 1;

[[nodiscard]] TypeId stringTypeId();

// New strings, owned by the caller; 0 when the source names no string or the range
// lies outside it.
[[nodiscard]] Ref stringCreateWithCharacters(QStringView characters);
[[nodiscard]] Ref stringCreateCopy(Ref string);
[[nodiscard]] Ref stringCreateWithSubstring(Ref string, Range range);
[[nodiscard]] Ref stringCreateMutable();
[[nodiscard]] Ref stringCreateMutableCopy(Ref string);

// The number of code units; 0 for a handle that names no string.
[[nodiscard]] std::int32_t stringLength(Ref string);
// The whole text; nothing for a handle that names no string.
[[nodiscard]] std::optional<QString> stringText(Ref string);
// -1, 0 or 1, comparing code units (or their case-folded forms); 0 when either names no
// string.
[[nodiscard]] std::int32_t stringCompare(Ref first, Ref second, std::uint32_t options);

// Changes of a mutable string.
void stringAppend(Ref mutableString, Ref appended);
// The index may be the length (appends).
void stringInsert(Ref mutableString, std::int32_t index, Ref inserted);
void stringDelete(Ref mutableString, Range range);
// The first letter or digit of every word upper case, the rest lower case.
void stringCapitalize(Ref mutableString);
void stringLowercase(Ref mutableString);
void stringUppercase(Ref mutableString);
// Makes the string `length` units long: cuts it, or fills it with the pad string's
// units, starting at `indexIntoPad` of the pad and repeating it.
void stringPad(Ref mutableString, Ref pad, std::int32_t length, std::int32_t indexIntoPad);
// Removes every whole occurrence of `trimmed` from both ends.
void stringTrim(Ref mutableString, Ref trimmed);
// Removes white space and line ends from both ends.
void stringTrimWhitespace(Ref mutableString);

// A new string describing any object, owned by the caller; 0 for a handle that names
// nothing.
[[nodiscard]] Ref copyDescription(Ref object);

} // namespace cf
