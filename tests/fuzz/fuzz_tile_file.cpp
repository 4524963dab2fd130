// Feeds arbitrary bytes to the tile file decoder. It must either refuse them
// with BadFileSize, exactly when their size does not fit their tile count, or
// decode them so that encoding the result gives back the bytes it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "kestrova/errors.h"
#include "kestrova/tile_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  const std::span<const std::uint8_t> input(data, size);
  const std::size_t count = size >= kTileFileHeader ? (data[8] | (data[9] << 8)) : 0;
  const bool fits = count > 0 && size >= kTileFileHeader + kTileBytes * count;

  TileFileContents contents;
  try {
    contents = DecodeTileFile(input);
  } catch (const BadFileSize&) {
    Check(!fits);
    return 0;
  }
  Check(fits);
  Check(contents.tiles.size() == count);

  // The name is the stored bytes up to the first zero, or all eight.
  const std::size_t nameLength = contents.name.size();
  Check(nameLength <= kNameBytes);
  Check(std::memchr(contents.name.data(), 0, nameLength) == nullptr);
  Check(std::memcmp(contents.name.data(), data, nameLength) == 0);
  Check(nameLength == kNameBytes || data[nameLength] == 0);

  // Encoding gives the count and the tiles byte for byte; the name field holds
  // the name padded with zeros, whatever followed the first zero before.
  const std::vector<std::uint8_t> encoded = EncodeTileFile(contents.name, contents.tiles);
  const std::size_t used = kTileFileHeader + kTileBytes * count;
  Check(encoded.size() == used);
  Check(std::memcmp(encoded.data(), data, nameLength) == 0);
  for (std::size_t i = nameLength; i < kNameBytes; ++i) Check(encoded[i] == 0);
  Check(std::memcmp(encoded.data() + kNameBytes, data + kNameBytes, used - kNameBytes) == 0);

  // And decoding that again changes nothing.
  const TileFileContents again = DecodeTileFile(encoded);
  Check(again.name == contents.name);
  Check(again.tiles == contents.tiles);
  return 0;
}
