// The editor's recovery copy of a document with unsaved changes: everything
// needed to put the document back as it was (tiles, variable name, the file it
// came from and its format), in a small binary file that is refused whole when
// any byte of it is wrong.
//
// Layout, numbers little-endian:
//   17 bytes  "KESTROVA-RECOVERY"
//    1 byte   version, 1
//    1 byte   format (FileFormat's value, 1..4)
//    8 bytes  savedAt, signed seconds since the epoch
//    2 bytes  name length N, then N bytes of name
//    2 bytes  path length P, then P bytes of path
//    2 bytes  tile count C, 1..65535, then 64 * C bytes of tiles
//    4 bytes  CRC-32 (the one of zlib and PNG) of every byte before it
// Nothing may follow the checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/file_format.h"
#include "kestrova/file_io.h"
#include "kestrova/tile.h"

namespace kestrova {

inline constexpr std::string_view kRecoveryMagic = "KESTROVA-RECOVERY";
inline constexpr std::uint8_t kRecoveryVersion = 1;
// The longest name and path a recovery file holds, in bytes.
inline constexpr std::size_t kMaxRecoveryText = 65535;
inline constexpr std::size_t kMaxRecoveryTiles = 65535;
// The largest recovery file there can be; anything larger is refused unread.
inline constexpr std::size_t kMaxRecoveryFileBytes = kRecoveryMagic.size() + 1 + 1 + 8 +
                                                     (2 + kMaxRecoveryText) * 2 + 2 +
                                                     kTileBytes * kMaxRecoveryTiles + 4;

struct RecoveryContents {
  std::string name;  // the variable name's bytes, as the window holds them
  std::string path;  // the document's file (local bytes), empty for a new document
  FileFormat format = FileFormat::TileFile;
  std::int64_t savedAt = 0;  // seconds since the epoch when written
  std::vector<Tile> tiles;   // 1..65535

  friend bool operator==(const RecoveryContents&, const RecoveryContents&) = default;
};

// Throws TooManyTiles for more than 65535 tiles, std::invalid_argument for
// none, a format outside FileFormat, or a name or path longer than 65535
// bytes.
std::vector<std::uint8_t> EncodeRecoveryFile(const RecoveryContents& contents);
// Throws BadRecoveryFile, naming no file, for anything EncodeRecoveryFile
// would not have written: another kind of file, another version, a file larger
// than kMaxRecoveryFileBytes, one cut short anywhere, bytes after the
// checksum, a checksum that does not match, a format value outside 1..4 or a
// tile count of 0.
RecoveryContents DecodeRecoveryFile(std::span<const std::uint8_t> bytes);

// Writes through WriteFileAtomically: a failed write leaves the previous copy.
void WriteRecoveryFile(const std::string& path, const RecoveryContents& contents);
// Reads through InputFile (so only regular files) and refuses what
// DecodeRecoveryFile refuses, with the same errors carrying the path. A file
// larger than any recovery file is refused without being read.
RecoveryContents ReadRecoveryFile(const std::string& path);
// The same from a file already open, its errors naming path.
RecoveryContents ReadRecoveryFile(const InputFile& file, const std::string& path);

}  // namespace kestrova
