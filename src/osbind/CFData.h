#pragma once

#include "osbind/CFObject.h"
#include "osbind/CFPropertyList.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class CFMutableData;

// An immutable core-object run of bytes. Bytes (a memory block or the program's text,
// which is bytes without an encoding) go in and come out unchanged. Reads are kept
// inside the data: a read from a start outside 0..Length gives no bytes, and a count
// of 0 means the rest.
//
// Checks name the operation and "CFData"; a failed create raises CFNilObjectException
// ("Constructor", "CFData").
class CFData : public CFObject, public CFPropertyList {
public:
    // Empty data.
    CFData();
    // The bytes of the block (or text).
    explicit CFData(const QByteArray& bytes);
    // The block's first `length` bytes (no more than it holds); a negative length is
    // refused as a failed create.
    CFData(const QByteArray& block, std::int32_t length);
    // Wraps a data reference (see CFObject).
    CFData(std::int32_t reference, bool retain);
    CFData(CFData&&) noexcept = default;
    CFData& operator=(CFData&&) noexcept = default;
    ~CFData() override = default;

    // Replaces the held data by new data of the bytes; the old one is released at once.
    CFData& operator=(const QByteArray& bytes);

    [[nodiscard]] std::int32_t Length() const;
    // All bytes.
    [[nodiscard]] QByteArray Value() const;
    // Up to `length` bytes from `start` (0: to the end).
    [[nodiscard]] QByteArray Value(std::int32_t start, std::int32_t length) const;
    operator QByteArray() const { return Value(); } // NOLINT: used wherever text is expected

    // Nothing when the copy cannot be made.
    [[nodiscard]] std::unique_ptr<CFMutableData> GetMutableCopy() const;

    // The root of the XML property list the bytes hold, wrapped in the class of its type
    // (arrays and dictionaries immutable), and the error text emptied; nothing when the
    // bytes hold no property list, with the reader's text saying why.
    [[nodiscard]] std::unique_ptr<CFObject> CreateObjectFromPropertyList(QString& errorText) const;

protected:
    // Stores a reference the subclass made and checks it with the subclass's name.
    struct Made { };
    CFData(Made, std::int32_t reference, const QString& className);
};
