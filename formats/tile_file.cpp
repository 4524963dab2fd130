#include "kestrova/tile_file.h"

#include <algorithm>
#include <cstring>

#include "kestrova/errors.h"
#include "kestrova/file_io.h"

namespace kestrova {
namespace {

std::size_t NeededBytes(std::size_t count) {
  return kTileFileHeader + kTileBytes * count;
}

std::size_t CountField(const std::uint8_t* header) {
  return static_cast<std::size_t>(header[8]) | (static_cast<std::size_t>(header[9]) << 8);
}

}  // namespace

std::vector<std::uint8_t> EncodeTileFile(std::string_view name, std::span<const Tile> tiles) {
  std::vector<std::uint8_t> bytes(NeededBytes(tiles.size()), 0);
  const std::size_t nameLength = std::min(name.size(), kNameBytes);
  std::memcpy(bytes.data(), name.data(), nameLength);
  bytes[8] = static_cast<std::uint8_t>(tiles.size() & 0xFF);
  bytes[9] = static_cast<std::uint8_t>((tiles.size() >> 8) & 0xFF);
  std::uint8_t* out = bytes.data() + kTileFileHeader;
  for (const Tile& tile : tiles) {
    std::memcpy(out, tile.data(), kTileBytes);
    out += kTileBytes;
  }
  return bytes;
}

TileFileContents DecodeTileFile(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kTileFileHeader) throw BadFileSize();
  const std::size_t count = CountField(bytes.data());
  if (count == 0 || bytes.size() < NeededBytes(count)) throw BadFileSize();

  TileFileContents contents;
  const auto* nameEnd = std::find(bytes.data(), bytes.data() + kNameBytes, std::uint8_t{0});
  contents.name.assign(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::size_t>(nameEnd - bytes.data()));
  contents.tiles.resize(count);
  const std::uint8_t* in = bytes.data() + kTileFileHeader;
  for (Tile& tile : contents.tiles) {
    std::memcpy(tile.data(), in, kTileBytes);
    in += kTileBytes;
  }
  return contents;
}

void WriteTileFile(const std::string& path, std::string_view name, std::span<const Tile> tiles) {
  const std::vector<std::uint8_t> bytes = EncodeTileFile(name, tiles);
  WriteFileAtomically(path, bytes);
}

TileFileContents ReadTileFile(const std::string& path) {
  const InputFile file(path);
  if (file.Size() < kTileFileHeader) throw BadFileSize();
  std::vector<std::uint8_t> bytes(kTileFileHeader);
  file.ReadAt(0, kTileFileHeader, bytes.data());
  const std::size_t needed = NeededBytes(CountField(bytes.data()));
  if (CountField(bytes.data()) == 0 || file.Size() < needed) throw BadFileSize();
  bytes.resize(needed);
  file.ReadAt(kTileFileHeader, needed - kTileFileHeader, bytes.data() + kTileFileHeader);
  return DecodeTileFile(bytes);
}

}  // namespace kestrova
