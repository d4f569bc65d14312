#pragma once

#include "platform/files/FileManagerCodes.h"
#include "platform/files/FileManagerRecords.h"

#include <QByteArray>

#include <cstdint>

// Open forks of files. A file has one named fork here, its resource fork (see
// ResourceForkAttribute.h); it is opened by its reference record and the fork's name,
// and is then known by a fork number (1 to 32,767) until it is closed. Each open fork
// keeps its own current position, which reads and writes move. Thread-safe.
namespace FileManager {

// The size of the name record: a 16-bit length in UTF-16 units, then up to 255 units,
// host order.
constexpr qsizetype kUniStr255Size = 512;

// The resource fork's name, into a name record of at least 512 bytes.
[[nodiscard]] OSErr getResourceForkName(QByteArray& nameRecord);

// Opens the fork pb.forkName names (pb.forkNameLength units, 0 to 255) of the regular
// file pb.ref names, for reading, or for writing too when pb.permissions has
// kWritePermission; the number goes to pb.forkRefNum.
[[nodiscard]] OSErr openFork(FSForkIOParam& pb);

// Removes the named fork of the file; errFSForkNotFound when it has none.
[[nodiscard]] OSErr deleteFork(FSForkIOParam& pb);

// The fork's size, into pb.positionOffset.
[[nodiscard]] OSErr getForkSize(FSForkIOParam& pb);

// Reads up to pb.requestCount bytes (no more than the buffer holds) into pb.buffer from
// the position that pb.positionMode and pb.positionOffset give; pb.actualCount says how
// many. A position before the start is posErr; fewer bytes than asked, eofErr.
[[nodiscard]] OSErr readFork(FSForkIOParam& pb);

// Writes pb.requestCount bytes of pb.buffer at the position given as for reads; a fork
// opened for reading only gives wrPermErr.
[[nodiscard]] OSErr writeFork(FSForkIOParam& pb);

// Closes an open fork; rfNumErr for a number that names none.
[[nodiscard]] OSErr closeFork(std::int16_t forkRefNum);

} // namespace FileManager
