#pragma once

#include "osbind/CFObject.h"
#include "osbind/CFPropertyList.h"
#include "osbind/TextEncoding.h"

#include <QByteArray>
#include <QString>

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>

class CFMutableString;

// An immutable core-object string. Text crosses into it and out of it as UTF-16;
// lengths, positions and ranges count UTF-16 code units from 0, except Characters,
// which counts characters from 1 as the program's own text functions do.
//
// Checks name the operation and "CFString"; the readers that go through Value() name
// "Length". A failed create call raises CFNilObjectException ("Constructor",
// "CFString").
class CFString : public CFObject, public CFPropertyList {
public:
    // An empty string.
    CFString();
    explicit CFString(const QString& text);
    // Wraps a string reference (see CFObject).
    CFString(std::int32_t reference, bool retain);
    // A new string with the other's text.
    CFString(const CFString& other);
    // A new string of part of the other's text; the range is kept inside the text.
    CFString(const CFString& other, std::int32_t start, std::int32_t length);
    CFString(CFString&&) noexcept = default;
    CFString& operator=(CFString&&) noexcept = default;
    CFString& operator=(const CFString&) = delete;
    ~CFString() override = default;

    // Replaces the held string by a new one with the text; the old one is released at
    // once.
    CFString& operator=(const QString& text);

    [[nodiscard]] std::int32_t Length() const;
    [[nodiscard]] QString Value() const;
    // The text in an encoding; with none, its UTF-16 units as bytes in the host's order.
    [[nodiscard]] QByteArray Value(std::optional<TextEncoding> encoding) const;
    [[nodiscard]] QByteArray ASCIIString() const;
    [[nodiscard]] QByteArray UTF8String() const;
    [[nodiscard]] QByteArray HOSTString(TextEncoding encoding) const;
    [[nodiscard]] QString HOSTString() const;
    operator QString() const { return Value(); } // NOLINT: used wherever text is expected

    // `length` characters from the character at `start` (counting from 1); what lies
    // outside the text is left out.
    [[nodiscard]] QString Characters(std::int32_t start, std::int32_t length) const;

    [[nodiscard]] QString Operator_Add(const QString& text) const;
    [[nodiscard]] QString Operator_AddRight(const QString& text) const;
    // -1, 0 or 1, comparing the texts by their UTF-16 code units.
    [[nodiscard]] std::int32_t Operator_Compare(const QString& text) const;
    // As above; a missing other gives -1, so a wrapper never equals none.
    [[nodiscard]] std::int32_t Operator_Compare(const CFString* other) const;

    // The core layer's comparison with its option bits (cf::kCompareCaseInsensitive).
    [[nodiscard]] std::int32_t Compare(const CFString& other, std::int32_t options) const;
    [[nodiscard]] CFString Copy() const;
    // Nothing when the copy cannot be made.
    [[nodiscard]] std::unique_ptr<CFMutableString> GetMutableCopy() const;

    friend QString operator+(const CFString& string, const QString& text)
    {
        return string.Operator_Add(text);
    }
    friend QString operator+(const QString& text, const CFString& string)
    {
        return string.Operator_AddRight(text);
    }
    friend bool operator==(const CFString& string, const QString& text)
    {
        return string.Operator_Compare(text) == 0;
    }
    friend std::strong_ordering operator<=>(const CFString& string, const QString& text)
    {
        return string.Operator_Compare(text) <=> 0;
    }
    friend bool operator==(const CFString& first, const CFString& second)
    {
        return first.Operator_Compare(&second) == 0;
    }
    friend std::strong_ordering operator<=>(const CFString& first, const CFString& second)
    {
        return first.Operator_Compare(&second) <=> 0;
    }

protected:
    // Stores a reference the subclass made and checks it with the subclass's name.
    struct Made { };
    CFString(Made, std::int32_t reference, const QString& className);
};
