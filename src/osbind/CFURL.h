#pragma once

#include "osbind/CFObject.h"

#include <QString>

#include <cstdint>
#include <memory>

class CFString;
class FSRef;
class QFileInfo;

// A core-object URL of a file or folder. Only POSIX paths (path style 0) make a URL; a
// relative path is taken from the current folder.
//
// Checks name the operation and "CFURL"; a path that makes no URL raises
// CFNilObjectException ("Constructor", "CFURL").
class CFURL : public CFObject {
public:
    // A missing path raises NilObjectException.
    CFURL(const CFString* path, std::int32_t pathStyle, bool isDirectory);
    CFURL(const QString& path, std::int32_t pathStyle, bool isDirectory);
    // The URL of the item a file reference names. No reference raises
    // CFNilObjectException ("Constructor", "CFURL") at once; one without a record,
    // NilObjectException.
    explicit CFURL(const FSRef* file);
    // Wraps a URL reference (see CFObject).
    CFURL(std::int32_t reference, bool retain);
    CFURL(CFURL&&) noexcept = default;
    CFURL& operator=(CFURL&&) noexcept = default;
    ~CFURL() override = default;

    // The URL's text as a string of its own; nothing when the URL has none.
    [[nodiscard]] std::unique_ptr<CFString> GetString() const;

    // Gives the held URL back, then holds the URL of the file. A file that makes no
    // reference raises that FSRefException and leaves the wrapper empty.
    CFURL& Operator_Convert(const QFileInfo& file);

    // The reference of the item the URL names; nothing when it names none.
    [[nodiscard]] std::unique_ptr<FSRef> GetFSRef() const;

protected:
    // Stores a reference made by a constructor and checks it.
    struct Made { };
    CFURL(Made, std::int32_t reference);
};
