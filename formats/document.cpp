/*
 * Turns a file, or bytes already in memory, into a format, a name and tiles. The leading signature
 * alone picks the variable file or tile file reader; the path's extension only helps to name the
 * calculator format.
 */
#include "kestrova/document.h"

#include <algorithm>
#include <utility>

#include "kestrova/errors.h"
#include "kestrova/file_io.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"
#include "open_file_readers.h"

namespace kestrova {
namespace {

FileFormat CalculatorFormat(std::string_view signature, std::string_view path) {
  if (signature == kSignatureTI89) return FileFormat::TI89;
  // Voyage 200 and TI-92 Plus files are written with the same signature, so only the extension
  // tells them apart. Without a Voyage 200 extension the answer is TI92Plus.
  return FormatFromPath(path) == FileFormat::Voyage200 ? FileFormat::Voyage200
                                                       : FileFormat::TI92Plus;
}

DocumentContents FromVariableFile(VariableFileContents&& read, std::string_view path) {
  DocumentContents contents;
  contents.format = CalculatorFormat(read.signature, path);
  contents.name = std::move(read.name);
  contents.tiles = std::move(read.tiles);
  return contents;
}

DocumentContents FromTileFile(TileFileContents&& read) {
  DocumentContents contents;
  contents.format = FileFormat::TileFile;
  contents.name = std::move(read.name);
  contents.tiles = std::move(read.tiles);
  return contents;
}

}  // namespace

DocumentContents DecodeDocument(std::span<const std::uint8_t> bytes, std::string_view path) {
  if (HasCalculatorSignature(bytes)) {
    try {
      return FromVariableFile(DecodeVariableFile(bytes), path);
    } catch (const BadCalculatorFile& error) {
      // The decoder was given bytes only, so its error is thrown again with the path added and its
      // reason kept.
      throw BadCalculatorFile(std::string(path), error.what());
    }
  }
  try {
    return FromTileFile(DecodeTileFile(bytes));
  } catch (const BadFileSize&) {
    throw BadFileSize(std::string(path));
  }
}

DocumentContents ReadDocument(const std::string& path) {
  const InputFile file(path);
  std::uint8_t start[kSignatureBytes];
  const std::size_t startBytes =
      static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), kSignatureBytes));
  // ReadAt fails if the file ends early, so a file shorter than a signature is asked only for the
  // bytes it has.
  file.ReadAt(0, startBytes, start);
  if (HasCalculatorSignature(std::span<const std::uint8_t>(start, startBytes))) {
    return FromVariableFile(detail::ReadVariableFile(file, path), path);
  }
  return FromTileFile(detail::ReadTileFile(file, path));
}

}  // namespace kestrova
