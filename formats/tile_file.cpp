#include "kestrova/tile_file.h"

#include <algorithm>
#include <cstring>

#include "kestrova/errors.h"
#include "kestrova/file_io.h"
#include "kestrova/tile_set.h"
#include "kestrova/variable_file.h"
#include "open_file_readers.h"

namespace kestrova {
namespace {

static_assert(sizeof(Tile) == kTileBytes, "tiles are read and written as one block");
static_assert(kTileFileHeader >= kSignatureBytes, "the header holds a whole signature");
static_assert(kMaxTileFileTiles == TileSet::kMaxTiles, "every document fits a tile file");

std::size_t NeededBytes(std::size_t count) {
  return kTileFileHeader + kTileBytes * count;
}

std::size_t CountField(const std::uint8_t* header) {
  return static_cast<std::size_t>(header[8]) | (static_cast<std::size_t>(header[9]) << 8);
}

// Checks the first bytes of a file of fileSize bytes, `start` holding
// min(fileSize, kTileFileHeader) of them. A calculator file is told apart
// before anything else, so that it is never taken for a short tile file.
void CheckStart(std::span<const std::uint8_t> start, std::uint64_t fileSize,
                const std::string& path) {
  if (HasCalculatorSignature(start)) throw CalculatorFile(path);
  if (fileSize < kTileFileHeader) throw BadFileSize(path);
}

// The name and room for the tiles, from the 10-byte header of a file of
// fileSize bytes; refuses a count of 0 or one the size cannot hold.
TileFileContents DecodeHeader(const std::uint8_t* header, std::uint64_t fileSize,
                              const std::string& path) {
  const std::size_t count = CountField(header);
  if (count == 0 || fileSize < NeededBytes(count)) throw BadFileSize(path);
  TileFileContents contents;
  const auto* nameEnd = std::find(header, header + kNameBytes, std::uint8_t{0});
  contents.name.assign(reinterpret_cast<const char*>(header),
                       static_cast<std::size_t>(nameEnd - header));
  contents.tiles.resize(count);
  return contents;
}

}  // namespace

std::vector<std::uint8_t> EncodeTileFile(std::string_view name, std::span<const Tile> tiles) {
  if (tiles.size() > kMaxTileFileTiles) {
    throw TooManyTiles(tiles.size(), kMaxTileFileTiles, "A tile file");
  }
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
  const std::string noPath;
  CheckStart(bytes.first(std::min(bytes.size(), kTileFileHeader)), bytes.size(), noPath);
  TileFileContents contents = DecodeHeader(bytes.data(), bytes.size(), noPath);
  std::memcpy(contents.tiles.data(), bytes.data() + kTileFileHeader,
              kTileBytes * contents.tiles.size());
  return contents;
}

void WriteTileFile(const std::string& path, std::string_view name, std::span<const Tile> tiles) {
  const std::vector<std::uint8_t> bytes = EncodeTileFile(name, tiles);
  WriteFileAtomically(path, bytes);
}

TileFileContents ReadTileFile(const std::string& path) {
  const InputFile file(path);
  return detail::ReadTileFile(file, path);
}

TileFileContents detail::ReadTileFile(const InputFile& file, const std::string& path) {
  std::uint8_t header[kTileFileHeader];
  const std::size_t headerBytes =
      static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), kTileFileHeader));
  file.ReadAt(0, headerBytes, header);
  CheckStart(std::span<const std::uint8_t>(header, headerBytes), file.Size(), path);
  // Everything is read and checked before the caller sees any of it; the
  // tiles go straight into their place.
  TileFileContents contents = DecodeHeader(header, file.Size(), path);
  file.ReadAt(kTileFileHeader, kTileBytes * contents.tiles.size(),
              reinterpret_cast<std::uint8_t*>(contents.tiles.data()));
  return contents;
}

}  // namespace kestrova
