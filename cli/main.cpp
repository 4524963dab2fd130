// kestrova-convert: turns a tile file, a calculator file or a picture into
// any file Kestrova writes, for build scripts.
#include <QCoreApplication>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/document.h"
#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/input_kind.h"
#include "kestrova/pictures.h"
#include "kestrova/source_export.h"
#include "kestrova/version.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: kestrova-convert [options] INPUT OUTPUT\n"
    "\n"
    "Reads INPUT, a tile file (.t16), a calculator file (.89z, .9xz, .v2y) or a\n"
    "picture (PNG, BMP, GIF, PPM...), deciding by its content, and writes its\n"
    "tiles to OUTPUT in the format OUTPUT's extension names (any letter case):\n"
    "  .t16  16x16 tile file\n"
    "  .89z  TI-89 variable file\n"
    "  .9xz  TI-92 Plus variable file\n"
    "  .v2y  Voyage 200 variable file\n"
    "  .png  picture sheet: the tiles in a grid, indexed 4-colour PNG\n"
    "  .tsx  Tiled tileset, with the picture sheet beside it (same name, .png)\n"
    "  .h    C header of unsigned short arrays\n"
    "  .s    assembly source for GNU as\n"
    "  .asm  assembly source for A68k\n"
    "\n"
    "Options:\n"
    "  --name NAME        variable name to store (1 to 8 characters, a letter\n"
    "                     first, then letters or digits); by default the input's\n"
    "                     own (a picture has none)\n"
    "  --symbol NAME      name of the arrays and labels in .h, .s and .asm; by\n"
    "                     default the variable name\n"
    "  --columns N        tiles across a picture sheet or tileset (default 16)\n"
    "  --scale N          pixels per tile pixel in a picture sheet, 1 to 8\n"
    "                     (default 1)\n"
    "  --layout L         separate (light and dark planes apart, the default) or\n"
    "                     interleaved (row by row, light then dark) in .h, .s, .asm\n"
    "  --skip-blank       leave out blank tiles of a picture\n"
    "  --skip-duplicates  leave out tiles of a picture that came before\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "On success it exits with 0. Otherwise it prints one line on standard error,\n"
    "exits non-zero and writes nothing.\n";

int Refuse(const std::string& message) {
  std::fprintf(stderr, "kestrova-convert: %s\n", message.c_str());
  return 1;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "kestrova-convert: %s\nTry 'kestrova-convert --help'.\n", message.c_str());
  return 2;
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// The file an error concerns, or `fallback` for one that names none.
std::string FileOf(const kestrova::FileError& error, const std::string& fallback) {
  return Quoted(error.Path().empty() ? fallback : error.Path());
}

std::string Sentence(const std::string& text) {
  return !text.empty() && text.back() == '.' ? text : text + ".";
}

std::string LowerExtension(const std::string& path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

enum class Output { Document, Sheet, Tileset, Source };

struct Options {
  std::optional<std::string> name, symbol;
  int columns = 16;
  int scale = 1;
  kestrova::SourceLayout layout = kestrova::SourceLayout::Separate;
  kestrova::ImportOptions import;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<std::string> paths;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // --option VALUE or --option=VALUE.
    const auto value = [&](std::string_view option) -> std::optional<std::string> {
      if (arg == option) {
        if (i + 1 >= argc) return std::nullopt;
        return std::string(argv[++i]);
      }
      return std::string(arg.substr(option.size() + 1));
    };
    const auto is = [&](std::string_view option) {
      return arg == option ||
             (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=');
    };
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
    } else if (arg == "--skip-blank") {
      options.import.skipBlank = true;
    } else if (arg == "--skip-duplicates") {
      options.import.skipDuplicates = true;
    } else if (is("--name") || is("--symbol") || is("--columns") || is("--scale") ||
               is("--layout")) {
      const std::string option(arg.substr(0, arg.find('=')));
      const std::optional<std::string> given = value(option);
      if (!given) return UsageError(option + " needs a value");
      if (option == "--name") {
        options.name = *given;
      } else if (option == "--symbol") {
        options.symbol = *given;
      } else if (option == "--columns") {
        const std::optional<int> n = Number(*given);
        if (!n || *n < 1 || *n > 65535) return UsageError("--columns takes a number from 1 up");
        options.columns = *n;
      } else if (option == "--scale") {
        const std::optional<int> n = Number(*given);
        if (!n || *n < 1 || *n > 8) return UsageError("--scale takes a number from 1 to 8");
        options.scale = *n;
      } else if (*given == "separate") {
        options.layout = kestrova::SourceLayout::Separate;
      } else if (*given == "interleaved") {
        options.layout = kestrova::SourceLayout::Interleaved;
      } else {
        return UsageError("--layout takes separate or interleaved");
      }
    } else {
      return UsageError("unknown option '" + std::string(arg) + "'");
    }
  }
  if (paths.size() != 2) return UsageError("expected an input file and an output file");
  const std::string& input = paths[0];
  const std::string& output = paths[1];

  // What to write, from the output's extension.
  const std::optional<kestrova::FileFormat> format = kestrova::FormatFromPath(output);
  const std::string extension = LowerExtension(output);
  Output kind = Output::Document;
  kestrova::SourceKind source = kestrova::SourceKind::CHeader;
  if (format) {
    kind = Output::Document;
  } else if (extension == "png") {
    kind = Output::Sheet;
  } else if (extension == "tsx") {
    kind = Output::Tileset;
  } else if (extension == "h" || extension == "s" || extension == "asm") {
    kind = Output::Source;
    source = extension == "h"   ? kestrova::SourceKind::CHeader
             : extension == "s" ? kestrova::SourceKind::GnuAssembly
                                : kestrova::SourceKind::A68kAssembly;
  } else {
    return Refuse("Unknown output type for " + Quoted(output) +
                  ": use .t16, .89z, .9xz, .v2y, .png, .tsx, .h, .s or .asm.");
  }
  if (options.name) {
    if (const auto problem = kestrova::VariableNameProblem(*options.name)) return Refuse(*problem);
  }

  // Pictures are read through Qt, which wants an application object (no
  // display is needed).
  int qtArgc = 1;
  QCoreApplication application(qtArgc, argv);

  std::string name;
  std::vector<kestrova::Tile> tiles;
  try {
    // Decided as the editor's Open decides it.
    kestrova::InputContents read = kestrova::ReadInput(input, options.import);
    if (read.kind == kestrova::InputKind::Picture) {
      if (read.picture.tiles.empty()) {
        return Refuse(Quoted(input) +
                      " holds no tiles to convert (it is smaller than 16 x 16, "
                      "or every tile was skipped).");
      }
      tiles = std::move(read.picture.tiles);
    } else {
      name = std::move(read.document.name);
      tiles = std::move(read.document.tiles);
    }
  } catch (const kestrova::BadFileSize& error) {
    return Refuse("Bad file size: " + FileOf(error, input) + ".");
  } catch (const kestrova::FileError& error) {
    return Refuse("Could not open " + FileOf(error, input) + ": " + Sentence(error.what()));
  } catch (const std::exception& error) {
    return Refuse(Sentence(error.what()));
  }
  if (options.name) name = *options.name;
  const std::string symbol = options.symbol.value_or(name);

  // Every refusal comes before anything is written.
  try {
    switch (kind) {
      case Output::Document:
        // The name goes out as it is into a tile file; a calculator file
        // refuses one no calculator takes.
        kestrova::WriteDocument(output, *format, name, tiles);
        break;
      case Output::Sheet:
        kestrova::WriteSheet(output, tiles, options.columns, options.scale);
        break;
      case Output::Tileset: {
        const auto slash = output.rfind('/');
        std::string base = output.substr(slash == std::string::npos ? 0 : slash + 1);
        base = base.substr(0, base.rfind('.'));
        kestrova::WriteTiledTileset(output, name.empty() ? base : name, tiles, options.columns);
        break;
      }
      case Output::Source:
        kestrova::WriteSource(output, source, symbol, tiles, options.layout);
        break;
    }
  } catch (const kestrova::FileError& error) {
    return Refuse("Could not save " + FileOf(error, output) + ": " + Sentence(error.what()));
  } catch (const std::exception& error) {
    return Refuse(Sentence(error.what()));
  }
  return 0;
}
