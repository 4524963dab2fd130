// The calculators' computer-side variable file (.89z, .9xz, .v2y) holding the
// whole tile set as one variable of type 0x1C tagged "TILE".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/tile.h"

namespace kestrova {

inline constexpr std::size_t kSignatureBytes = 8;
inline constexpr std::string_view kSignatureTI89 = "**TI89**";
inline constexpr std::string_view kSignatureTI92Plus = "**TI92P*";  // also the Voyage 200's
// The variable's size is a 16-bit word: 2 + 64 * n + 7 must stay within 65535.
inline constexpr std::size_t kMaxVariableTiles = 1023;
inline constexpr std::uint8_t kTileVariableType = 0x1C;

// True when bytes begin like a file the TI link programs write: "**TI" in the
// first four bytes and '*' in the eighth. That covers every calculator's
// signature ("**TI89**", "**TI92P*", "**TI83F*", "**TI73**", "**TI85**" and
// the rest) and the flash files' "**TIFL**". Fewer than 8 bytes never match.
bool HasCalculatorSignature(std::span<const std::uint8_t> bytes);

std::uint32_t ByteSum(const std::uint8_t* bytes, std::size_t length);
std::uint32_t ReverseBytes32(std::uint32_t value);

// Throws BadVariableName for a name VariableNameProblem refuses, and
// TooManyTiles for more than kMaxVariableTiles tiles.
std::vector<std::uint8_t> EncodeVariableFile(std::string_view signature, std::string_view name,
                                             std::span<const Tile> tiles);
// Refuses a bad name or an oversized set before anything is written.
void WriteVariableFile(const std::string& path, std::string_view signature, std::string_view name,
                       std::span<const Tile> tiles);

struct VariableFileContents {
  std::string signature;  // kSignatureTI89 or kSignatureTI92Plus
  std::string name;       // the name field's bytes up to the first zero, as they are
  std::vector<Tile> tiles;
};

// Decodes a file holding one tile set: what EncodeVariableFile writes, in any
// folder and with any comment. Every offset and size in the header is checked
// against the bytes there are before anything is read through it.
//
// Accepted besides what EncodeVariableFile writes:
// - the checksum older versions wrote, which leaves out the variable's size
//   word (the sum from offset 88 instead of 86);
// - any attribute (locked, archived), and whatever stands where libtifiles
//   does not look either: offsets 8-9, 74-75 and 80-81, the four bytes at the
//   data offset, and a gap between the header and the data;
// - bytes after the end of the file as the header's file-size field gives it
//   (a transfer's padding). The field itself must be where the checksum ends,
//   which is where libtifiles looks for it; bytes after the checksum that the
//   field counts are refused.
//
// Everything else is refused with BadCalculatorFile, whose what() names the
// fault, e.g. "The variable is of type 0x0C, not a tile set (0x1C)": no
// calculator signature; another calculator's signature; a group file or no
// variable; another variable type; the data starting inside the header; the
// file cut short; a file-size field that does not end at the checksum; no
// "TILE" tag or another one; a tile count of 0 or one the variable's size does
// not match; any other checksum. The decoder's errors carry no path.
VariableFileContents DecodeVariableFile(std::span<const std::uint8_t> bytes);
// Reads the file through InputFile (so only regular files) and refuses what
// DecodeVariableFile refuses, the errors carrying the path. Only the header
// and the variable are read, however long the file.
VariableFileContents ReadVariableFile(const std::string& path);

}  // namespace kestrova
