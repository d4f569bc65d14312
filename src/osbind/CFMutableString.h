#pragma once

#include "osbind/CFString.h"

#include <QString>

#include <cstdint>

// A mutable core-object string. It is made empty, from a text, by GetMutableCopy or
// around a mutable string reference; the copy and substring constructors of CFString,
// which would give an immutable string, are not offered. Positions count UTF-16 code
// units from 0, and positions and ranges outside the string are kept inside it.
class CFMutableString : public CFString {
public:
    CFMutableString();
    explicit CFMutableString(const QString& text);
    CFMutableString(std::int32_t reference, bool retain);
    CFMutableString(CFMutableString&&) noexcept = default;
    CFMutableString& operator=(CFMutableString&&) noexcept = default;
    ~CFMutableString() override = default;

    // Replaces the held string by a new mutable one with the text; the old one is
    // released at once.
    CFMutableString& operator=(const QString& text);

    void Append(const CFString& string);
    // Upper-cases the first letter of every word and lower-cases the rest.
    void Capitalize();
    void Delete(std::int32_t start, std::int32_t length);
    void Insert(std::int32_t index, const CFString& string);
    void ToLowercase();
    void ToUppercase();
    // Cuts the string to `length` units, or fills it up to that length with the pad's
    // units, starting at `indexIntoPad` of the pad.
    void Pad(std::int32_t length, const CFString& pad, std::int32_t indexIntoPad);
    // Removes whole occurrences of `string` from both ends.
    void Trim(const CFString& string);
    // Removes white space from both ends.
    void Trim();
    // Keeps the first `length` units.
    void Truncate(std::int32_t length);
};
