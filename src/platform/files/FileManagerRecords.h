#pragma once

#include <QByteArray>

#include <cstdint>

// The records that callers hand the file-manager layer. The reference record and the
// catalog record are byte blocks in the old platform's published big-endian layouts,
// since callers hold and pass those bytes around; the parameter records are plain
// structs with the old records' field names, the blocks they point at held as byte
// arrays so that the layer can check every length against the bytes really there.
namespace FileManager {

// A file reference: names one existing file, folder or volume root.
constexpr qsizetype kFSRefSize = 80;
// The catalog information record.
constexpr qsizetype kCatalogInfoSize = 144;
// The permission record inside it.
constexpr qsizetype kPermissionsSize = 16;
// The longest name of an item or a fork, in UTF-16 code units.
constexpr std::int32_t kMaxNameUnits = 255;

// Fields of the catalog information record: byte offsets.
namespace CatalogField {
constexpr qsizetype nodeFlags = 0; // 16-bit
constexpr qsizetype volume = 2; // 16-bit
constexpr qsizetype parentDirID = 4; // 32-bit
constexpr qsizetype nodeID = 8; // 32-bit
constexpr qsizetype contentModDate = 24; // 8-byte date: 48-bit seconds since 1904, 16-bit fraction
constexpr qsizetype permissions = 56; // the permission record
constexpr qsizetype dataLogicalSize = 104; // 64-bit
constexpr qsizetype dataPhysicalSize = 112; // 64-bit
constexpr qsizetype rsrcLogicalSize = 120; // 64-bit
constexpr qsizetype rsrcPhysicalSize = 128; // 64-bit
constexpr qsizetype valence = 136; // 32-bit: entries of a folder
} // namespace CatalogField

// Fields of the permission record: byte offsets inside it.
namespace PermissionField {
constexpr qsizetype userID = 0; // 32-bit
constexpr qsizetype groupID = 4; // 32-bit
constexpr qsizetype userAccess = 9; // 8-bit
constexpr qsizetype mode = 10; // 16-bit
} // namespace PermissionField

// Bits of the user-access byte.
constexpr std::uint8_t kUserNoSeeFolders = 0x01;
constexpr std::uint8_t kUserNoSeeFiles = 0x02;
constexpr std::uint8_t kUserNoMakeChanges = 0x04;
constexpr std::uint8_t kUserNotOwner = 0x80;

// Bits of the node flags.
constexpr std::uint16_t kNodeIsDirectory = 0x0010;

// Which catalog fields a call reads or writes.
namespace CatalogBit {
constexpr std::uint32_t nodeFlags = 0x00000002;
constexpr std::uint32_t volume = 0x00000004;
constexpr std::uint32_t parentDirID = 0x00000008;
constexpr std::uint32_t nodeID = 0x00000010;
constexpr std::uint32_t contentMod = 0x00000040;
constexpr std::uint32_t permissions = 0x00000400;
constexpr std::uint32_t valence = 0x00002000;
constexpr std::uint32_t dataSizes = 0x00004000;
constexpr std::uint32_t rsrcSizes = 0x00008000;
} // namespace CatalogBit

// The folder ID of every volume's root folder, and of the root's (missing) parent.
constexpr std::uint32_t kRootDirID = 2;
constexpr std::uint32_t kRootParentDirID = 1;

// Making a reference: to a folder by volume and folder ID, or to an item of a folder
// by its name.
struct FSRefParam {
    std::int16_t ioVRefNum = 0;
    const QByteArray* ref = nullptr; // the folder's reference record
    std::int32_t nameLength = 0; // in UTF-16 code units
    const QByteArray* name = nullptr; // the name's UTF-16 code units, host order
    std::int32_t ioDirID = 0;
    QByteArray* newRef = nullptr; // receives the new reference record
    std::uint32_t textEncodingHint = 0;
};

// Opening, reading, writing and closing a fork.
struct FSForkIOParam {
    std::int16_t forkRefNum = 0;
    std::int8_t permissions = 0; // kReadPermission, kWritePermission or both
    const QByteArray* ref = nullptr; // the reference record of the file
    QByteArray* buffer = nullptr; // bytes to write, or the block a read fills
    std::uint32_t requestCount = 0;
    std::uint32_t actualCount = 0; // read back: bytes read or written
    std::int16_t positionMode = 0; // one of the PositionMode values
    std::int64_t positionOffset = 0; // read back by a size query: the fork's size
    std::int32_t forkNameLength = 0; // in UTF-16 code units
    const QByteArray* forkName = nullptr; // the name's UTF-16 code units, host order
};

constexpr std::int8_t kReadPermission = 1;
constexpr std::int8_t kWritePermission = 2;

namespace PositionMode {
constexpr std::int16_t atMark = 0;
constexpr std::int16_t fromStart = 1;
constexpr std::int16_t fromEnd = 2;
constexpr std::int16_t fromMark = 3;
} // namespace PositionMode

} // namespace FileManager
