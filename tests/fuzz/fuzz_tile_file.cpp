// Feeds arbitrary bytes to the tile file decoder, and through a file to the
// tile file reader. The decoder must refuse them with CalculatorFile exactly
// when they begin with a calculator file's signature, otherwise with
// BadFileSize exactly when their size does not fit their tile count, or else
// decode them so that encoding the result gives back the bytes it read. The
// reader must do just what the decoder does, naming the file in its errors.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "kestrova/errors.h"
#include "kestrova/tile_file.h"

#include "fuzz_support.h"

namespace {

using kestrova::fuzz::Check;
using kestrova::fuzz::Input;
using kestrova::fuzz::Rewrite;

// What reading or decoding came to.
struct Outcome {
  enum Kind { Decoded, BadSize, Calculator } kind = Decoded;
  std::string errorPath;
  kestrova::TileFileContents contents;
};

template <typename Read>
Outcome Run(Read read) {
  Outcome outcome;
  try {
    outcome.contents = read();
  } catch (const kestrova::BadFileSize& error) {
    outcome.kind = Outcome::BadSize;
    outcome.errorPath = error.Path();
  } catch (const kestrova::CalculatorFile& error) {
    outcome.kind = Outcome::Calculator;
    outcome.errorPath = error.Path();
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  const std::span<const std::uint8_t> input(data, size);
  const bool calculator = size >= 8 && std::memcmp(data, "**TI", 4) == 0 && data[7] == '*';
  const std::size_t count = size >= kTileFileHeader ? (data[8] | (data[9] << 8)) : 0;
  const bool fits = !calculator && count > 0 && size >= kTileFileHeader + kTileBytes * count;

  const Outcome decoded = Run([&] { return DecodeTileFile(input); });
  const auto& file = Input();
  Rewrite(file, data, size);
  const Outcome read = Run([&] { return ReadTileFile(file.path); });

  // The reader agrees with the decoder and names its file.
  Check(read.kind == decoded.kind);
  Check(decoded.errorPath.empty());
  Check(read.errorPath == (read.kind == Outcome::Decoded ? "" : file.path));
  Check(read.contents.name == decoded.contents.name);
  Check(read.contents.tiles == decoded.contents.tiles);

  Check((decoded.kind == Outcome::Calculator) == calculator);
  Check((decoded.kind == Outcome::Decoded) == fits);
  if (!fits) return 0;
  const TileFileContents& contents = decoded.contents;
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
