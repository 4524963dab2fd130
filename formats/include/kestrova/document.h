// Opening a document from any file Kestrova writes: the reader looks at the
// content to tell a tile file from a calculator file, never at the name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/file_format.h"
#include "kestrova/tile.h"

namespace kestrova {

struct DocumentContents {
  std::string name;
  std::vector<Tile> tiles;
  FileFormat format = FileFormat::TileFile;  // TileFile, or the calculator format of the file
};

// Reads a tile file or a calculator file, deciding by the content (the
// signature, see HasCalculatorSignature), never by the extension. For
// "**TI92P*" files (the Voyage 200 and the TI-92 Plus write the same bytes)
// the path's extension picks Voyage200 for .v2y and TI92Plus otherwise;
// "**TI89**" is TI89.
//
// A calculator file is decoded as DecodeVariableFile does, refused with
// BadCalculatorFile (which includes another calculator's file); anything else
// as DecodeTileFile does, refused with BadFileSize. Unlike those two, the
// errors carry path, so that DecodeDocument(bytes of a file, its path) fails
// just as ReadDocument(its path) does.
DocumentContents DecodeDocument(std::span<const std::uint8_t> bytes, std::string_view path);
// Opens path once through InputFile (so only regular files, refused as
// ReadTileFile refuses them) and reads it as DecodeDocument decodes it.
DocumentContents ReadDocument(const std::string& path);

}  // namespace kestrova
