#pragma once

#include <QString>

#include <cstdint>

// How the slide editors read the numbers the user types. Nothing is refused: a text
// without a number reads as 0, and no value is compared with a limit. A point is the
// decimal separator whatever the locale.
namespace EditorTextNumbers {

// A time field's "hh:mm:ss.ff" in seconds. The fields count from the left ("01:30" is
// one hour and thirty minutes); the fraction is the digits after the first point read
// as a decimal fraction ("5" is 0.5, "05" is 0.05); a missing part counts 0.
[[nodiscard]] double durationSeconds(const QString& text);

// A title size: the leading decimal number with its fraction dropped, saturated to the
// 32-bit range.
[[nodiscard]] std::int32_t titleSize(const QString& text);

// A transition length in seconds: the longest leading decimal number ("2." is 2,
// ".5" is 0.5).
[[nodiscard]] double transitionSeconds(const QString& text);

} // namespace EditorTextNumbers
