#pragma once

#include <cstdint>

// The result codes of the file-manager layer: 0 for success, a negative number for each
// kind of failure, as the file managers of the old desktop platform numbered them, so
// that callers which pass them on unchanged keep their meaning.
namespace FileManager {

using OSErr = std::int32_t;

constexpr OSErr noErr = 0;
constexpr OSErr dskFulErr = -34; // the file system is full, or the fork too large for it
constexpr OSErr nsvErr = -35; // no such volume
constexpr OSErr ioErr = -36; // any failure without a closer code
constexpr OSErr bdNamErr = -37; // a name that cannot name an item in a folder
constexpr OSErr eofErr = -39; // a read reached the end before its count
constexpr OSErr posErr = -40; // a position before the start of a fork
constexpr OSErr tmfoErr = -42; // too many open forks or files
constexpr OSErr fnfErr = -43; // no such item, or the item a record names is gone
constexpr OSErr wPrErr = -44; // the volume is read-only
constexpr OSErr fBsyErr = -47; // the item is busy
constexpr OSErr dupFNErr = -48; // the item exists already
constexpr OSErr paramErr = -50; // a parameter that cannot be used
constexpr OSErr rfNumErr = -51; // a fork number that names no open fork
constexpr OSErr wrPermErr = -61; // a write to a fork opened for reading
constexpr OSErr memFullErr = -108;
constexpr OSErr dirNFErr = -120; // no such folder
constexpr OSErr wrgVolTypErr = -123; // the volume cannot hold the asked thing (named forks)
constexpr OSErr errFSBadFSRef = -1401; // a reference record this layer did not make
constexpr OSErr errFSBadForkName = -1402;
constexpr OSErr errFSBadInfoBitmap = -1405; // catalog fields this layer cannot set
constexpr OSErr errFSForkNotFound = -1409;
constexpr OSErr notAFileErr = -1302; // a fork of something that is not a regular file
constexpr OSErr afpAccessDenied = -5000; // permissions forbid it

// The code for the errno of a failed system call; ioErr for one without a closer code.
[[nodiscard]] OSErr codeFromErrno(int errnoValue);

} // namespace FileManager
