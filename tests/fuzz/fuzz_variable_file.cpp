// Feeds arbitrary bytes to the calculator file decoder, and through a file to
// the calculator file reader and the document reader. The readers must agree
// with the decoders: ReadVariableFile with DecodeVariableFile, ReadDocument
// with DecodeVariableFile for bytes that begin with a calculator signature and
// with DecodeTileFile for the rest, and DecodeDocument with ReadDocument. What
// the decoder accepts must hold together by the file's own offsets and sizes
// and its checksum, and must encode again to a file that decodes to the same
// tiles.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/document.h"
#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

#include "fuzz_support.h"

namespace {

using kestrova::fuzz::Check;
using kestrova::fuzz::Input;
using kestrova::fuzz::Rewrite;

// What reading or decoding came to. Any other exception escapes and ends the
// run as a crash.
struct Outcome {
  enum Kind { Decoded, BadCalculator, BadSize } kind = Decoded;
  std::string message;
  std::string errorPath;
  std::string signature;  // for calculator files
  kestrova::FileFormat format = kestrova::FileFormat::TileFile;
  std::string name;
  std::vector<kestrova::Tile> tiles;
};

template <typename Read>
Outcome Run(Read read) {
  Outcome outcome;
  try {
    read(outcome);
  } catch (const kestrova::BadCalculatorFile& error) {
    outcome.kind = Outcome::BadCalculator;
    outcome.message = error.what();
    outcome.errorPath = error.Path();
  } catch (const kestrova::BadFileSize& error) {
    outcome.kind = Outcome::BadSize;
    outcome.message = error.what();
    outcome.errorPath = error.Path();
  }
  return outcome;
}

void Take(Outcome& outcome, kestrova::VariableFileContents&& contents) {
  outcome.signature = std::move(contents.signature);
  outcome.name = std::move(contents.name);
  outcome.tiles = std::move(contents.tiles);
}

void Take(Outcome& outcome, kestrova::DocumentContents&& contents) {
  outcome.format = contents.format;
  outcome.name = std::move(contents.name);
  outcome.tiles = std::move(contents.tiles);
}

bool SameContents(const Outcome& a, const Outcome& b) {
  return a.kind == b.kind && a.message == b.message && a.name == b.name && a.tiles == b.tiles;
}

std::uint32_t Le16(const std::uint8_t* at) {
  return at[0] | (at[1] << 8);
}

std::uint64_t Le32(const std::uint8_t* at) {
  return Le16(at) | (static_cast<std::uint64_t>(Le16(at + 2)) << 16);
}

// What an accepted file must hold, read here straight from the bytes by the
// header's own offsets.
void CheckAccepted(std::span<const std::uint8_t> input, const Outcome& decoded) {
  using namespace kestrova;
  Check(decoded.signature == kSignatureTI89 || decoded.signature == kSignatureTI92Plus);
  Check(std::memcmp(input.data(), decoded.signature.data(), kSignatureBytes) == 0);
  Check(input.size() >= 82);
  Check(Le16(&input[58]) == 1);
  Check(input[72] == kTileVariableType);
  const std::uint64_t dataOffset = Le32(&input[60]);
  Check(dataOffset >= 82);
  const std::size_t count = decoded.tiles.size();
  Check(count >= 1 && count <= kMaxVariableTiles);
  const std::size_t variableSize = 2 + kTileBytes * count + 7;
  const std::uint64_t end = dataOffset + 4 + 2 + variableSize + 2;
  Check(end <= input.size());
  Check(Le32(&input[76]) == end);
  const std::uint8_t* sizeWord = &input[dataOffset + 4];
  Check(static_cast<std::size_t>((sizeWord[0] << 8) | sizeWord[1]) == variableSize);
  const std::uint8_t* variable = sizeWord + 2;
  Check(static_cast<std::size_t>((variable[0] << 8) | variable[1]) == count);
  Check(std::memcmp(variable + 2, decoded.tiles.data(), kTileBytes * count) == 0);
  Check(std::memcmp(variable + variableSize - 7, "\0TILE\0\xF8", 7) == 0);
  const std::uint32_t stored = Le16(variable + variableSize);
  const std::uint32_t older = ByteSum(variable, variableSize) & 0xFFFF;
  const std::uint32_t sum = (ByteSum(sizeWord, 2) + older) & 0xFFFF;
  Check(stored == sum || stored == older);
  const std::size_t nameLength = decoded.name.size();
  Check(nameLength <= 8);
  Check(std::memchr(decoded.name.data(), 0, nameLength) == nullptr);
  Check(std::memcmp(decoded.name.data(), &input[64], nameLength) == 0);
  Check(nameLength == 8 || input[64 + nameLength] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  const std::span<const std::uint8_t> input(data, size);
  const bool calculator = size >= 8 && std::memcmp(data, "**TI", 4) == 0 && data[7] == '*';
  const auto& file = Input();
  Rewrite(file, data, size);

  const Outcome decoded = Run([&](Outcome& o) { Take(o, DecodeVariableFile(input)); });
  const Outcome read = Run([&](Outcome& o) { Take(o, ReadVariableFile(file.path)); });
  const Outcome document = Run([&](Outcome& o) { Take(o, ReadDocument(file.path)); });
  const Outcome documentDecoded =
      Run([&](Outcome& o) { Take(o, DecodeDocument(input, file.path)); });

  // The decoder refuses only with BadCalculatorFile, naming no file; the
  // reader does just what it does and names its file.
  Check(decoded.kind != Outcome::BadSize);
  Check(decoded.errorPath.empty());
  Check(SameContents(read, decoded) && read.signature == decoded.signature);
  Check(read.errorPath == (read.kind == Outcome::Decoded ? "" : file.path));

  // The document reader and decoder agree with each other, name the file in
  // their errors, and take the calculator reader for calculator files only.
  Check(SameContents(documentDecoded, document) && documentDecoded.format == document.format);
  Check(document.errorPath == documentDecoded.errorPath);
  Check(document.errorPath == (document.kind == Outcome::Decoded ? "" : file.path));
  if (calculator) {
    Check(SameContents(document, decoded));
    if (decoded.kind == Outcome::Decoded) {
      // No extension: a "**TI92P*" file is taken for a TI-92 Plus one.
      Check(document.format ==
            (decoded.signature == kSignatureTI89 ? FileFormat::TI89 : FileFormat::TI92Plus));
      const DocumentContents voyage = DecodeDocument(input, "tiles.v2y");
      Check(voyage.format ==
            (decoded.signature == kSignatureTI89 ? FileFormat::TI89 : FileFormat::Voyage200));
    }
  } else {
    Check(decoded.kind == Outcome::BadCalculator &&
          decoded.message == "The file is not a calculator variable file");
    const Outcome tile = Run([&](Outcome& o) {
      TileFileContents contents = DecodeTileFile(input);
      o.name = std::move(contents.name);
      o.tiles = std::move(contents.tiles);
    });
    Check(SameContents(document, tile));
    Check(document.kind != Outcome::BadCalculator);
    Check(document.format == FileFormat::TileFile);
  }
  if (decoded.kind != Outcome::Decoded) return 0;

  CheckAccepted(input, decoded);
  // Encoded again under its own name, the set decodes to itself.
  if (!IsValidVariableName(decoded.name)) return 0;
  const std::vector<std::uint8_t> encoded =
      EncodeVariableFile(decoded.signature, decoded.name, decoded.tiles);
  const VariableFileContents again = DecodeVariableFile(encoded);
  Check(again.signature == decoded.signature);
  Check(again.name == decoded.name);
  Check(again.tiles == decoded.tiles);
  return 0;
}
