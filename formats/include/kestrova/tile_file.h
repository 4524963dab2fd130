// The editor's own document file (.t16): an 8-byte name, a little-endian tile
// count and the tiles, 64 bytes each.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/tile.h"

namespace kestrova {

inline constexpr std::size_t kTileFileHeader = 10;
inline constexpr std::size_t kNameBytes = 8;
// The count is an unsigned 16-bit number.
inline constexpr std::size_t kMaxTileFileTiles = 65535;

struct TileFileContents {
  std::string name;  // the stored bytes up to the first zero, as they are
  std::vector<Tile> tiles;
};

// The name is stored byte for byte, unchecked; only the first 8 bytes of a
// longer one are kept. Throws TooManyTiles for more than kMaxTileFileTiles.
std::vector<std::uint8_t> EncodeTileFile(std::string_view name, std::span<const Tile> tiles);
// Throws CalculatorFile for bytes that begin with a calculator file's
// signature (see HasCalculatorSignature), whatever follows it; otherwise
// BadFileSize for fewer than 10 bytes, a count of 0, or fewer bytes than the
// count needs. Bytes after the last tile are ignored.
TileFileContents DecodeTileFile(std::span<const std::uint8_t> bytes);

// Refuses an oversized set before anything is written.
void WriteTileFile(const std::string& path, std::string_view name, std::span<const Tile> tiles);
// Reads and checks the whole file before returning anything. Refuses what
// DecodeTileFile refuses, with the same errors carrying the path, and what
// InputFile refuses.
TileFileContents ReadTileFile(const std::string& path);

}  // namespace kestrova
