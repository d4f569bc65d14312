#pragma once

#include "osbind/CFObject.h"

#include <QDateTime>

#include <cstdint>

// A core-object date. Its absolute time is the date's count of seconds less that of
// 1 January 2001 00:00:00 local time, both counted on the local wall clock, so a date
// converts there and back exactly whatever the time zone.
class CFDate : public CFObject {
public:
    // An invalid date is refused as a failed create (CFNilObjectException
    // "Constructor", "CFDate").
    explicit CFDate(const QDateTime& date);
    // Wraps a date reference (see CFObject).
    CFDate(std::int32_t reference, bool retain);
    CFDate(CFDate&&) noexcept = default;
    CFDate& operator=(CFDate&&) noexcept = default;
    ~CFDate() override = default;

    // The local date and time; a wrapper that holds nothing raises
    // CFNilObjectException ("Operator_Convert", "CFDate").
    [[nodiscard]] QDateTime Operator_Convert() const;
    operator QDateTime() const { return Operator_Convert(); } // NOLINT: a date converts
};
