// The four kinds of file a document is saved as, in the order the save dialog
// lists them.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kestrova/tile.h"

namespace kestrova {

enum class FileFormat : int {
  TileFile = 1,
  Voyage200 = 2,
  TI92Plus = 3,
  TI89 = 4,
};

inline constexpr std::array<FileFormat, 4> kAllFormats = {
    FileFormat::TileFile, FileFormat::Voyage200, FileFormat::TI92Plus, FileFormat::TI89};

// "t16", "v2y", "9xz", "89z".
std::string_view Extension(FileFormat format);
// "16x16 Tile File (*.t16)" and so on.
std::string_view FilterText(FileFormat format);
// The format named by the path's extension, in any letter case.
std::optional<FileFormat> FormatFromPath(std::string_view path);

// Writes the document in the given format; a calculator file is refused
// (TooManyTiles) before anything is written when the set is too large.
void WriteDocument(const std::string& path, FileFormat format, std::string_view name,
                   std::span<const Tile> tiles);

// 1 to 8 characters, a letter first, then letters or digits.
bool IsValidVariableName(std::string_view name);
// What may be typed into a name: letters anywhere, digits after the first place.
bool IsAcceptedNameCharacter(char c, bool atStart);

}  // namespace kestrova
