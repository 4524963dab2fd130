// kestrova-convert: turns a tile file, a calculator file or a picture into
// any file Kestrova writes, for build scripts.
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/document.h"
#include "kestrova/error_texts.h"
#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/file_io.h"
#include "kestrova/input_kind.h"
#include "kestrova/pictures.h"
#include "kestrova/source_export.h"
#include "kestrova/translations.h"
#include "kestrova/version.h"

namespace {

// The converter's texts go through Qt's translations, in the context
// "kestrova-convert" (spelled out at each text, where lupdate finds it).

// A text marked with QT_TRANSLATE_NOOP, in the user's language, as UTF-8.
std::string Tr(const char* text) {
  return QCoreApplication::translate("kestrova-convert", text).toStdString();
}

// The help, in parts that each make sense on their own.
std::string Usage() {
  return QCoreApplication::translate("kestrova-convert",
                                     "Usage: kestrova-convert [options] INPUT OUTPUT\n")
             .toStdString() +
         "\n" +
         QCoreApplication::translate(
             "kestrova-convert",
             "Reads INPUT, a tile file (.t16), a calculator file (.89z, .9xz, .v2y) or a\n"
             "picture (PNG, BMP, GIF, PPM...), deciding by its content, and writes its\n"
             "tiles to OUTPUT in the format OUTPUT's extension names (any letter case):\n")
             .toStdString() +
         //: The extensions stay as they are; lines of at most 79 characters, the
         //: descriptions in one column.
         QCoreApplication::translate(
             "kestrova-convert",
             "  .t16  16x16 tile file\n"
             "  .89z  TI-89 variable file\n"
             "  .9xz  TI-92 Plus variable file\n"
             "  .v2y  Voyage 200 variable file\n"
             "  .png  picture sheet: the tiles in a grid, indexed 4-colour PNG\n"
             "  .tsx  Tiled tileset, with the picture sheet beside it (same name, .png,\n"
             "        replaced if there)\n"
             "  .h    C header of unsigned short arrays\n"
             "  .s    assembly source for GNU as\n"
             "  .asm  assembly source for A68k\n")
             .toStdString() +
         "\n" +
         //: The options, their values (NAME, N, L), "separate" and "interleaved"
         //: stay as they are; lines of at most 79 characters, the descriptions
         //: in one column.
         QCoreApplication::translate(
             "kestrova-convert",
             "Options (each only where it applies; any other use is refused):\n"
             "  --name NAME        variable name to store in .t16, .89z, .9xz, .v2y (1 to 8\n"
             "                     characters, a letter first, then letters or digits), the\n"
             "                     tileset's name in .tsx; by default the input's own, or,\n"
             "                     for an input without one (a picture), one made of the\n"
             "                     letters and digits of its file name\n"
             "  --symbol NAME      name of the arrays and labels in .h, .s and .asm; by\n"
             "                     default the variable name (--name, the input's own, or\n"
             "                     one made of the input's file name)\n"
             "  --columns N        tiles across a .png picture sheet or a .tsx tileset,\n"
             "                     1 to 1024 (default 16)\n"
             "  --scale N          pixels per tile pixel in a .png picture sheet, 1 to 8\n"
             "                     (default 1)\n"
             "  --layout L         separate (light and dark planes apart, the default) or\n"
             "                     interleaved (row by row, light then dark) in .h, .s, .asm\n"
             "  --skip-blank       leave out blank tiles of a picture input\n"
             "  --skip-duplicates  leave out tiles of a picture input that came before\n"
             "  --help             show this help and exit\n"
             "  --version          show the version and exit\n")
             .toStdString() +
         "\n" +
         QCoreApplication::translate(
             "kestrova-convert",
             "It never replaces INPUT. On success it exits with 0, printing nothing but a\n"
             "warning line when the system could not confirm that the output is on disk.\n"
             "Otherwise it prints one line on standard error (and, for a wrong command\n"
             "line, a line pointing to --help), exits non-zero and writes nothing.\n")
             .toStdString();
}

// The text with %1 to %9 replaced by the arguments, byte for byte: a file
// name that is not UTF-8 goes out as it came.
std::string Fill(const QString& text, std::initializer_list<std::string_view> arguments) {
  const std::string pattern = text.toStdString();
  std::string filled;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const auto index = static_cast<std::size_t>(next - '1');
    if (pattern[i] == '%' && next >= '1' && next <= '9' && index < arguments.size()) {
      filled += *(arguments.begin() + index);
      ++i;
    } else {
      filled += pattern[i];
    }
  }
  return filled;
}

// The text with every control character (a line feed in a file name, a zero
// byte, U+0085 NEXT LINE) and the line and paragraph separators (U+2028,
// U+2029) written as \xNN, a byte at a time, so that a message stays on one
// line for whatever reads it.
std::string Escaped(std::string_view text) {
  std::string escaped;
  const auto hex = [&escaped](unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";  // no-tr: hex digits
    escaped += "\\x";
    escaped += kDigits[byte >> 4];
    escaped += kDigits[byte & 15];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = [&](std::size_t k) {
      return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
    };
    std::size_t length = 0;  // of a UTF-8 sequence to escape
    if (byte < 0x20 || byte == 0x7F) {
      length = 1;
    } else if (byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {
      length = 2;  // U+0080 to U+009F
    } else if (byte == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
      length = 3;  // U+2028, U+2029
    }
    if (length == 0) {
      escaped += static_cast<char>(byte);
      continue;
    }
    for (std::size_t k = 0; k < length; ++k) hex(next(k));
    i += length - 1;
  }
  return escaped;
}

// Every refusal goes out here: one line on standard error.
int Refuse(const std::string& message) {
  std::fprintf(stderr,
               "kestrova-convert: %s\n",  // no-tr: program name prefix
               Escaped(message).c_str());
  return 1;
}

// A wrong command line: the refusal and where to read how it goes.
int UsageError(const std::string& message) {
  std::fprintf(stderr,
               "kestrova-convert: %s\n%s\n",  // no-tr: program name prefix
               Escaped(message).c_str(),
               QCoreApplication::translate("kestrova-convert", "Try 'kestrova-convert --help'.")
                   .toStdString()
                   .c_str());
  return 2;
}

// Qt's own messages (a damaged JPEG's, a PNG's) would come before the
// converter's one line, or stand alone on success: they are dropped. What
// went wrong is in the refusal.
void DropQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    Refuse(message.toStdString());
    std::abort();
  }
}

// Standard error is closed to the libraries while they decode and encode
// pictures: libpng prints its errors there itself, before Qt hears of them.
// What went wrong reaches the converter as an exception or a failed read.
class QuietLibraries {
 public:
  QuietLibraries() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietLibraries() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietLibraries(const QuietLibraries&) = delete;
  QuietLibraries& operator=(const QuietLibraries&) = delete;

 private:
  int saved_ = -1;
};

// The file an error concerns, or `fallback` for one that names none.
std::string FileOf(const kestrova::FileError& error, const std::string& fallback) {
  return error.Path().empty() ? fallback : error.Path();
}

// An error's description in the user's language where it has a translation;
// otherwise byte for byte, file names in it as they are.
std::string Described(const char* what) {
  const QString translated = kestrova::ErrorText(what);
  return translated == QString::fromUtf8(what) ? std::string(what) : translated.toStdString();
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

// The widest picture sheet has this many columns (at scale 1).
constexpr int kMaxColumns = kestrova::kMaxPictureSide / kestrova::kTileSide;

struct Options {
  std::optional<std::string> name, symbol;
  int columns = 16;
  int scale = 1;
  kestrova::SourceLayout layout = kestrova::SourceLayout::Separate;
  kestrova::ImportOptions import;
  std::set<std::string> given;  // the options on the command line
};

// The outputs an option acts on, as the sentence lists them; an option used
// with another output is refused.
struct OptionUse {
  std::string_view option;
  std::vector<Output> outputs;
  const char* listed;  // translated where it is shown
};

const OptionUse kOptionUses[] = {
    {"--name",
     {Output::Document, Output::Tileset, Output::Source},
     QT_TRANSLATE_NOOP("kestrova-convert", ".t16, .89z, .9xz, .v2y, .tsx, .h, .s and .asm")},
    {"--symbol", {Output::Source}, QT_TRANSLATE_NOOP("kestrova-convert", ".h, .s and .asm")},
    {"--layout", {Output::Source}, QT_TRANSLATE_NOOP("kestrova-convert", ".h, .s and .asm")},
    {"--columns",
     {Output::Sheet, Output::Tileset},
     QT_TRANSLATE_NOOP("kestrova-convert", ".png and .tsx")},
    {"--scale",
     {Output::Sheet},
     QT_TRANSLATE_NOOP("kestrova-convert", ".png (a tileset's picture is at the tiles' own size)")},
};

// The file's name without its folder and its last extension.
std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const auto dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return base;
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// A variable name made of a file name: its ASCII letters and digits from the
// first letter on, at most 8 ("my-tiles 2.png" gives "mytiles2"); empty when
// it holds no letter.
std::string VariableNameFrom(const std::string& path) {
  std::string name;
  for (char c : BaseName(path)) {
    if (name.size() == 8) break;
    if (IsAsciiLetter(c) || (!name.empty() && IsAsciiDigit(c))) name += c;
  }
  return name;
}

// A symbol made of a file name: its ASCII letters and digits from the first
// letter on, every run of other characters one underscore, none at the end,
// at most kMaxSymbolLength ("my-tiles 2.png" gives "my_tiles_2").
std::string SymbolFrom(const std::string& path) {
  std::string symbol;
  bool gap = false;
  for (char c : BaseName(path)) {
    if (IsAsciiLetter(c) || (!symbol.empty() && IsAsciiDigit(c))) {
      if (gap) {
        if (symbol.size() + 2 > kestrova::kMaxSymbolLength) break;
        symbol += '_';
        gap = false;
      }
      if (symbol.size() == kestrova::kMaxSymbolLength) break;
      symbol += c;
    } else if (!symbol.empty()) {
      gap = true;
    }
  }
  return symbol;
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(DropQtMessage);
  // Pictures are read through Qt, which wants an application object (no
  // display is needed); the translations want one too.
  int qtArgc = 1;
  QCoreApplication application(qtArgc, argv);
  kestrova::InstallTranslations();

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
      std::fputs(Usage().c_str(), stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("kestrova-convert %s\n", kestrova::kVersion);  // no-tr: program name and version
      return 0;
    } else if (arg == "--skip-blank") {
      options.import.skipBlank = true;
      options.given.emplace(arg);
    } else if (arg == "--skip-duplicates") {
      options.import.skipDuplicates = true;
      options.given.emplace(arg);
    } else if (is("--name") || is("--symbol") || is("--columns") || is("--scale") ||
               is("--layout")) {
      const std::string option(arg.substr(0, arg.find('=')));
      const std::optional<std::string> given = value(option);
      if (!given) {
        //: %1 is an option, such as --name.
        return UsageError(
            Fill(QCoreApplication::translate("kestrova-convert", "%1 needs a value."), {option}));
      }
      options.given.insert(option);
      const auto number = [&](int most) -> std::optional<int> {
        const std::optional<int> n = Number(*given);
        if (!n || *n < 1 || *n > most) return std::nullopt;
        return n;
      };
      if (option == "--name") {
        options.name = *given;
      } else if (option == "--symbol") {
        options.symbol = *given;
      } else if (option == "--columns") {
        const std::optional<int> n = number(kMaxColumns);
        if (!n) {
          return UsageError(
              Fill(QCoreApplication::translate(
                       "kestrova-convert", "--columns takes a number from 1 to %1, not \"%2\"."),
                   {std::to_string(kMaxColumns), *given}));
        }
        options.columns = *n;
      } else if (option == "--scale") {
        const std::optional<int> n = number(kestrova::kMaxSheetScale);
        if (!n) {
          return UsageError(
              Fill(QCoreApplication::translate("kestrova-convert",
                                               "--scale takes a number from 1 to %1, not \"%2\"."),
                   {std::to_string(kestrova::kMaxSheetScale), *given}));
        }
        options.scale = *n;
      } else if (*given == "separate") {
        options.layout = kestrova::SourceLayout::Separate;
      } else if (*given == "interleaved") {
        options.layout = kestrova::SourceLayout::Interleaved;
      } else {
        //: "separate" and "interleaved" are the values to type: they stay as they are.
        return UsageError(
            Fill(QCoreApplication::translate("kestrova-convert",
                                             "--layout takes separate or interleaved, not \"%1\"."),
                 {*given}));
      }
    } else {
      return UsageError(
          Fill(QCoreApplication::translate("kestrova-convert", "Unknown option \"%1\"."), {arg}));
    }
  }
  if (paths.size() != 2)
    return UsageError(
        QCoreApplication::translate("kestrova-convert", "Give an input file and an output file.")
            .toStdString());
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
    return UsageError(
        Fill(QCoreApplication::translate("kestrova-convert",
                                         "Unknown output type for \"%1\": use .t16, "
                                         ".89z, .9xz, .v2y, .png, .tsx, .h, .s or .asm."),
             {output}));
  }
  // An option that would change nothing is refused, not left unused.
  for (const OptionUse& use : kOptionUses) {
    if (options.given.contains(std::string(use.option)) &&
        std::find(use.outputs.begin(), use.outputs.end(), kind) == use.outputs.end()) {
      //: %1 is an option, %2 the output's extension (png, h...), %3 a list of
      //: extensions, such as ".png and .tsx".
      return UsageError(
          Fill(QCoreApplication::translate("kestrova-convert",
                                           "%1 does not apply to a .%2 output, only to %3."),
               {use.option, extension, Tr(use.listed)}));
    }
  }
  if (kind == Output::Source && options.name && options.symbol) {
    //: %1 is the output's extension: h, s or asm.
    return UsageError(
        Fill(QCoreApplication::translate(
                 "kestrova-convert",
                 "--name does not apply to a .%1 output given --symbol: the symbol names "
                 "everything in it."),
             {extension}));
  }
  if (options.name && kind != Output::Source) {
    if (const auto problem = kestrova::VariableNameProblem(*options.name)) return Refuse(*problem);
  }

  std::string name;
  std::vector<kestrova::Tile> tiles;
  bool picture = false;
  bool tileFile = false;  // what a non-picture input is, for a refusal
  try {
    const QuietLibraries quiet;
    // Decided as the editor's Open decides it.
    kestrova::InputContents read = kestrova::ReadInput(input, options.import);
    picture = read.kind == kestrova::InputKind::Picture;
    if (picture) {
      tiles = std::move(read.picture.tiles);
    } else {
      name = std::move(read.document.name);
      tiles = std::move(read.document.tiles);
      tileFile = read.document.format == kestrova::FileFormat::TileFile;
    }
  } catch (const kestrova::BadFileSize& error) {
    return Refuse(Fill(QCoreApplication::translate("kestrova-convert", "Bad file size: \"%1\"."),
                       {FileOf(error, input)}));
  } catch (const kestrova::FileError& error) {
    //: %1 is a file, %2 the reason, a sentence.
    return Refuse(Fill(QCoreApplication::translate("kestrova-convert", "Could not open \"%1\": %2"),
                       {FileOf(error, input), Sentence(Described(error.what()))}));
  } catch (const std::exception& error) {
    return Refuse(Sentence(Described(error.what())));
  }
  if (picture && tiles.empty()) {
    return Refuse(Fill(QCoreApplication::translate("kestrova-convert",
                                                   "\"%1\" holds no tiles to convert (it is "
                                                   "smaller than 16 x 16, or every tile was "
                                                   "skipped)."),
                       {input}));
  }
  if (!picture) {
    for (std::string_view option : {"--skip-blank", "--skip-duplicates"}) {
      if (options.given.contains(std::string(option))) {
        //: %1 is an option, %2 the input file.
        return UsageError(Fill(
            tileFile
                ? QCoreApplication::translate("kestrova-convert",
                                              "%1 applies only to a picture input; \"%2\" is a "
                                              "tile file.")
                : QCoreApplication::translate("kestrova-convert",
                                              "%1 applies only to a picture input; \"%2\" is a "
                                              "calculator file."),
            {option, input}));
      }
    }
  }

  // The name to store: --name, the input's own, or, for an input without
  // one, one made of its file name. A name the output cannot take is
  // refused, saying where it came from and what to give instead.
  std::string symbol;
  if (kind == Output::Document) {
    if (options.name) {
      name = *options.name;
    } else if (name.empty()) {
      name = VariableNameFrom(input);
      if (name.empty() && format != kestrova::FileFormat::TileFile) {
        return Refuse(Fill(QCoreApplication::translate(
                               "kestrova-convert",
                               "\"%1\" has no variable name, and its file name has no letter to "
                               "make one of: give one with --name."),
                           {input}));
      }
    } else if (format != kestrova::FileFormat::TileFile) {
      if (const auto problem = kestrova::VariableNameProblem(name)) {
        //: %1 is what is wrong with the name, a sentence; %2 the input file.
        return Refuse(Fill(QCoreApplication::translate(
                               "kestrova-convert",
                               "%1 It is the name stored in \"%2\": give another with --name."),
                           {Sentence(*problem), input}));
      }
    }
  } else if (kind == Output::Tileset) {
    // Else the input's own, or one made of the input's file name: its
    // letters and digits, or the whole name without its extension when it
    // has no letter (a tileset's name may be anything).
    if (options.name) {
      name = *options.name;
    } else if (name.empty()) {
      name = VariableNameFrom(input);
      if (name.empty()) name = BaseName(input);
    }
  } else if (kind == Output::Source) {
    if (options.symbol) {
      symbol = *options.symbol;
      if (const auto problem = kestrova::SymbolProblem(symbol, source)) return Refuse(*problem);
    } else {
      //: %1 is what is wrong with the symbol, a sentence.
      QString from = QCoreApplication::translate(
          "kestrova-convert", "%1 It is the name given with --name: give a symbol with --symbol.");
      if (options.name) {
        symbol = *options.name;
      } else if (!name.empty()) {
        symbol = name;
        //: %1 is what is wrong with the symbol, a sentence; %2 the input file.
        from = QCoreApplication::translate("kestrova-convert",
                                           "%1 It is the variable name stored in \"%2\": give a "
                                           "symbol with --symbol.");
      } else {
        symbol = SymbolFrom(input);
        //: %1 is what is wrong with the symbol, a sentence.
        from = QCoreApplication::translate(
            "kestrova-convert",
            "%1 It was made of the input's file name: give a symbol with --symbol.");
        if (symbol.empty()) {
          return Refuse(Fill(QCoreApplication::translate(
                                 "kestrova-convert",
                                 "\"%1\" has no variable name, and its file name has no letter "
                                 "to make a symbol of: give one with --symbol."),
                             {input}));
        }
      }
      if (const auto problem = kestrova::SymbolProblem(symbol, source)) {
        return Refuse(Fill(from, {Sentence(*problem), input}));
      }
    }
  }

  // Every refusal comes before anything is written. The input is never
  // replaced, by the output or by a tileset's picture, however its path is
  // spelled or linked to.
  if (kestrova::IsSameFile(input, output))
    return Refuse(Fill(QCoreApplication::translate(
                           "kestrova-convert",
                           "Could not save \"%1\": It is the input file, which is never replaced."),
                       {output}));
  if (kind == Output::Tileset && kestrova::IsSameFile(input, kestrova::TiledSheetPath(output))) {
    //: %1 is the tileset to write, %2 its picture sheet.
    return Refuse(Fill(QCoreApplication::translate("kestrova-convert",
                                                   "Could not save \"%1\": Its picture sheet "
                                                   "\"%2\" is the input file, which is never "
                                                   "replaced."),
                       {output, kestrova::TiledSheetPath(output)}));
  }
  try {
    const QuietLibraries quiet;
    switch (kind) {
      case Output::Document:
        // The name goes out as it is into a tile file; a calculator file
        // refuses one no calculator takes.
        kestrova::WriteDocument(output, *format, name, tiles);
        break;
      case Output::Sheet:
        kestrova::WriteSheet(output, tiles, options.columns, options.scale);
        break;
      case Output::Tileset:
        kestrova::WriteTiledTileset(output, name, tiles, options.columns);
        break;
      case Output::Source:
        kestrova::WriteSource(output, source, symbol, tiles, options.layout);
        break;
    }
  } catch (const kestrova::UnconfirmedWrite& error) {
    // Written and in place; only its folder could not be flushed.
    //: %1 is the file written, %2 the reason, a sentence.
    const std::string warning =
        Fill(QCoreApplication::translate(
                 "kestrova-convert",
                 "\"%1\" was written, but the system could not confirm that it is on disk: %2"),
             {FileOf(error, output), Sentence(Described(error.what()))});
    //: The start of a line that warns of a problem, as in other programs.
    std::fprintf(
        stderr, "kestrova-convert: %s\n",  // no-tr: program name prefix
        Escaped(Fill(QCoreApplication::translate("kestrova-convert", "warning: %1"), {warning}))
            .c_str());
    return 0;
  } catch (const kestrova::FileError& error) {
    //: %1 is a file, %2 the reason, a sentence.
    return Refuse(Fill(QCoreApplication::translate("kestrova-convert", "Could not save \"%1\": %2"),
                       {FileOf(error, output), Sentence(Described(error.what()))}));
  } catch (const std::exception& error) {
    return Refuse(Sentence(Described(error.what())));
  }
  return 0;
}
