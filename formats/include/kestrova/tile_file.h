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

struct TileFileContents {
  std::string name;  // the stored bytes up to the first zero, as they are
  std::vector<Tile> tiles;
};

// Only the first 8 bytes of a longer name are stored.
std::vector<std::uint8_t> EncodeTileFile(std::string_view name, std::span<const Tile> tiles);
// Throws BadFileSize for fewer than 10 bytes, a count of 0, or fewer bytes than
// the count needs. Bytes after the last tile are ignored.
TileFileContents DecodeTileFile(std::span<const std::uint8_t> bytes);

void WriteTileFile(const std::string& path, std::string_view name, std::span<const Tile> tiles);
// Reads and checks the whole file before returning anything.
TileFileContents ReadTileFile(const std::string& path);

}  // namespace kestrova
