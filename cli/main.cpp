// kestrova-convert: turns a .t16 tile file into a tile file or a calculator
// variable file, for build scripts.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/tile_file.h"
#include "kestrova/version.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: kestrova-convert [--name NAME] INPUT.t16 OUTPUT\n"
    "\n"
    "Writes the tiles of INPUT.t16 to OUTPUT in the format its extension names:\n"
    "  .t16  16x16 tile file\n"
    "  .89z  TI-89 variable file\n"
    "  .9xz  TI-92 Plus variable file\n"
    "  .v2y  Voyage 200 variable file\n"
    "\n"
    "Options:\n"
    "  --name NAME  variable name to store (1 to 8 characters, a letter first,\n"
    "               then letters or digits); by default the tile file's own\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n";

int Refuse(const std::string& message) {
  std::fprintf(stderr, "kestrova-convert: %s\n", message.c_str());
  return 1;
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// The file an error concerns, or `fallback` for one that names none.
std::string FileOf(const kestrova::FileError& error, const std::string& fallback) {
  return Quoted(error.Path().empty() ? fallback : error.Path());
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "kestrova-convert: %s\nTry 'kestrova-convert --help'.\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> name;
  std::vector<std::string> paths;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      paths.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage.data(), stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("kestrova-convert %s\n", kestrova::kVersion);
      return 0;
    } else if (arg == "--name") {
      if (i + 1 >= argc) return UsageError("--name needs a value");
      name = argv[++i];
    } else if (arg.starts_with("--name=")) {
      name = std::string(arg.substr(7));
    } else {
      return UsageError("unknown option '" + std::string(arg) + "'");
    }
  }
  if (paths.size() != 2) return UsageError("expected an input tile file and an output file");

  const std::string& input = paths[0];
  const std::string& output = paths[1];
  if (name) {
    if (const auto problem = kestrova::VariableNameProblem(*name)) return Refuse(*problem);
  }
  const std::optional<kestrova::FileFormat> format = kestrova::FormatFromPath(output);
  if (!format) {
    return Refuse("Unknown output type for " + Quoted(output) + ": use .t16, .89z, .9xz or .v2y.");
  }

  kestrova::TileFileContents contents;
  try {
    contents = kestrova::ReadTileFile(input);
  } catch (const kestrova::CalculatorFile& error) {
    return Refuse(FileOf(error, input) + " is a calculator variable file, not a tile file.");
  } catch (const kestrova::BadFileSize& error) {
    return Refuse("Bad file size: " + FileOf(error, input) + ".");
  } catch (const kestrova::FileError& error) {
    return Refuse("Could not open " + FileOf(error, input) + ": " + error.what() + ".");
  } catch (const std::exception& error) {
    return Refuse(error.what());
  }
  // The stored name goes out as it is into a tile file; a calculator file
  // refuses one no calculator takes (BadVariableName, the same sentence as
  // for --name).
  if (name) contents.name = *name;
  try {
    kestrova::WriteDocument(output, *format, contents.name, contents.tiles);
  } catch (const kestrova::FileError& error) {
    return Refuse("Could not save " + FileOf(error, output) + ": " + error.what() + ".");
  } catch (const std::exception& error) {
    return Refuse(error.what());
  }
  return 0;
}
