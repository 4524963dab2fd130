/*
 * Maps each file format to its extension, dialog text and writer, and checks variable names.
 * Extension is the single source for recognising a path and for completing one, so a path that
 * ChooseSaveTarget completes is recognised again by FormatFromPath.
 */
#include "kestrova/file_format.h"

#include <cctype>

#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

namespace kestrova {
namespace {

// The message in VariableNameProblem spells out the 8, so both must change together.
constexpr std::size_t kMaxVariableNameLength = 8;

}  // namespace

std::string_view Extension(FileFormat format) {
  switch (format) {
    case FileFormat::Voyage200:
      return "v2y";
    case FileFormat::TI92Plus:
      return "9xz";
    case FileFormat::TI89:
      return "89z";
    case FileFormat::TileFile:
      break;
  }
  return "t16";
}

std::string_view FilterText(FileFormat format) {
  switch (format) {
    case FileFormat::Voyage200:
      return "Voyage 200 File (*.v2y)";
    case FileFormat::TI92Plus:
      return "TI 92+ File (*.9xz)";
    case FileFormat::TI89:
      return "TI 89 File (*.89z)";
    case FileFormat::TileFile:
      break;
  }
  return "16x16 Tile File (*.t16)";
}

std::optional<FileFormat> FormatFromPath(std::string_view path) {
  const auto dot = path.rfind('.');
  const auto slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: "sets.t16/icon" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  std::string extension(path.substr(dot + 1));
  // Lower case makes "ICON.V2Y" match. The cast to unsigned char is needed because tolower is
  // undefined for negative values other than EOF.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (FileFormat format : kAllFormats) {
    if (extension == Extension(format)) return format;
  }
  return std::nullopt;
}

SaveTarget ChooseSaveTarget(std::string_view path, FileFormat chosen) {
  // A known extension in the path overrides the chosen format. With TI89 chosen, "icon.9xz" stays
  // as it is and becomes TI92Plus, while "icon.v1" becomes "icon.v1.89z".
  if (const auto named = FormatFromPath(path)) return {std::string(path), *named};
  std::string withExtension(path);
  withExtension.push_back('.');
  withExtension.append(Extension(chosen));
  return {std::move(withExtension), chosen};
}

bool IsCalculatorFormat(FileFormat format) {
  return format != FileFormat::TileFile;
}

void WriteDocument(const std::string& path, FileFormat format, std::string_view name,
                   std::span<const Tile> tiles) {
  switch (format) {
    case FileFormat::TileFile:
      WriteTileFile(path, name, tiles);
      return;
    case FileFormat::Voyage200:
    case FileFormat::TI92Plus:
      // Both formats get the same signature and differ only in the path's extension, which is what
      // reading them back relies on.
      WriteVariableFile(path, kSignatureTI92Plus, name, tiles);
      return;
    case FileFormat::TI89:
      WriteVariableFile(path, kSignatureTI89, name, tiles);
      return;
  }
}

bool IsAcceptedNameCharacter(char c, bool atStart) {
  // Explicit ranges keep the answer independent of the locale and turn down accented letters.
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return !atStart && c >= '0' && c <= '9';
}

// Returns the first problem found, or nothing for a valid name. The empty check must come first,
// since name[0] is read later. "9tile" fails on its first character and "my_tile" on the
// underscore.
std::optional<std::string> VariableNameProblem(std::string_view name) {
  if (name.empty()) return "The variable's name must be at least one char.";
  const std::string quoted = "\"" + std::string(name) + "\"";
  if (name.size() > kMaxVariableNameLength) {
    return "The variable name " + quoted + " is longer than 8 characters.";
  }
  if (!IsAcceptedNameCharacter(name[0], true)) {
    return "The variable name " + quoted + " must start with a letter.";
  }
  for (char c : name.substr(1)) {
    if (!IsAcceptedNameCharacter(c, false)) {
      return "The variable name " + quoted + " may hold only letters and digits.";
    }
  }
  return std::nullopt;
}

bool IsValidVariableName(std::string_view name) {
  return !VariableNameProblem(name).has_value();
}

}  // namespace kestrova
