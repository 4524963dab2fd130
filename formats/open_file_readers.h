// The tile and variable file readers working on a file already open, so that
// ReadDocument decides by the content and decodes the same open file: a file
// renamed into place in between cannot be read in the other's stead.
#pragma once

#include <string>

#include "kestrova/file_io.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

namespace kestrova::detail {

// What ReadTileFile does once the file is open; path is for the errors.
TileFileContents ReadTileFile(const InputFile& file, const std::string& path);
// What ReadVariableFile does once the file is open; path is for the errors.
VariableFileContents ReadVariableFile(const InputFile& file, const std::string& path);

}  // namespace kestrova::detail
