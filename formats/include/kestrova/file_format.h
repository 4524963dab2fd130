// The four kinds of file a document is saved as, in the order the save dialog
// lists them.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kestrova/file_kind.h"
#include "kestrova/tile.h"

namespace kestrova {

inline constexpr std::array<FileFormat, 4> kAllFormats = {
    FileFormat::TileFile, FileFormat::Voyage200, FileFormat::TI92Plus, FileFormat::TI89};

// "t16", "v2y", "9xz", "89z".
std::string_view Extension(FileFormat format);
// "16x16 Tile File (*.t16)" and so on.
std::string_view FilterText(FileFormat format);
// The format named by the path's extension, in any letter case.
std::optional<FileFormat> FormatFromPath(std::string_view path);

// Where Save As writes and in which format: a path whose extension names one
// of the four formats is written in that format, whatever type was chosen;
// any other path gets the chosen format's extension added ("game" and
// "game.png" become "game.t16" for a tile file).
struct SaveTarget {
  std::string path;
  FileFormat format;
  bool operator==(const SaveTarget&) const = default;
};
SaveTarget ChooseSaveTarget(std::string_view path, FileFormat chosen);

// The three calculators' variable files, as opposed to the tile file.
bool IsCalculatorFormat(FileFormat format);

// Writes the document in the given format. Refused before anything is
// written: a set too large for the format (TooManyTiles) and, for a
// calculator file, a name VariableNameProblem refuses (BadVariableName). The
// tile file stores its name byte for byte, unchecked.
void WriteDocument(const std::string& path, FileFormat format, std::string_view name,
                   std::span<const Tile> tiles);

// Why no calculator takes name as a variable name, as a sentence showing the
// name in double quotes; nullopt for a good name: 1 to 8 characters, an ASCII
// letter first, then ASCII letters or digits.
std::optional<std::string> VariableNameProblem(std::string_view name);
// VariableNameProblem(name) says nothing.
bool IsValidVariableName(std::string_view name);
// What may be typed into a name: letters anywhere, digits after the first place.
bool IsAcceptedNameCharacter(char c, bool atStart);

}  // namespace kestrova
