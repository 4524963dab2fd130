#include "kestrova/source_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kestrova/errors.h"
#include "kestrova/file_io.h"

namespace kestrova {
namespace {

constexpr std::size_t kRowWords = kTileSide;  // words in one plane of a tile
constexpr std::size_t kWordsPerLine = 8;

// Sorted, for binary search. The keywords of every C standard from C89 to
// C23, with GNU C's asm and typeof; names beginning with an underscore are
// refused anyway, but _Bool and its kin are listed so that the refusal calls
// them what they are.
// clang-format off
constexpr std::string_view kKeywords[] = {
    "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool", "_Complex", "_Decimal128", "_Decimal32",
    "_Decimal64", "_Generic", "_Imaginary", "_Noreturn", "_Pragma", "_Static_assert",
    "_Thread_local", "alignas", "alignof", "asm", "auto", "bool", "break", "case", "char", "const",
    "constexpr", "continue", "default", "do", "double", "else", "enum", "extern", "false", "float",
    "for", "goto", "if", "inline", "int", "long", "nullptr", "register", "restrict", "return",
    "short", "signed", "sizeof", "static", "static_assert", "struct", "switch", "thread_local",
    "true", "typedef", "typeof", "typeof_unqual", "union", "unsigned", "void", "volatile", "while"};
// clang-format on

// Every name GNU as knows as a 68k or ColdFire register, in lower case and
// sorted. Wherever registers may be written without their "%" (MRI mode,
// which reads A68k-style source, and --register-prefix-optional, which
// hand-written 68k source with bare register names needs) it refuses to
// export them: "can't make register symbol global". Checked against
// binutils' register table and against the assembler itself for every name
// of up to four characters.
// clang-format off
constexpr std::string_view kRegisters[] = {
    "a0", "a0l", "a0u", "a1", "a1l", "a1u", "a2", "a2l", "a2u", "a3", "a3l", "a3u", "a4", "a4l",
    "a4u", "a5", "a5l", "a5u", "a6", "a6l", "a6u", "a7", "a7l", "a7u", "ac", "ac0", "ac1", "acc",
    "acc0", "acc1", "acc2", "acc3", "accext01", "accext23", "acr0", "acr1", "acr2", "acr3", "acr4",
    "acr5", "acr6", "acr7", "acusr", "asid", "bac0", "bac1", "bac2", "bac3", "bac4", "bac5", "bac6",
    "bac7", "bad0", "bad1", "bad2", "bad3", "bad4", "bad5", "bad6", "bad7", "bc", "buscr", "caar",
    "cac", "cacr", "cal", "cc", "ccr", "control", "cop0", "cop1", "cop2", "cop3", "cop4", "cop5",
    "cop6", "cop7", "cpucr", "crp", "d0", "d0l", "d0u", "d1", "d1l", "d1u", "d2", "d2l", "d2u",
    "d3", "d3l", "d3u", "d4", "d4l", "d4u", "d5", "d5l", "d5u", "d6", "d6l", "d6u", "d7", "d7l",
    "d7u", "dacr0", "dacr1", "dc", "dfc", "dfcr", "drp", "dtt0", "dtt1", "edrambar", "flashbar",
    "fp", "fp0", "fp1", "fp2", "fp3", "fp4", "fp5", "fp6", "fp7", "fpc", "fpcr", "fpi", "fpiar",
    "fps", "fpsr", "iacr0", "iacr1", "iaddr", "ic", "isp", "itt0", "itt1", "macsr", "mask", "mbar",
    "mbar0", "mbar1", "mbar2", "mbb", "mbo", "mmubar", "mmusr", "mpcr", "msp", "nc", "pc", "pcr",
    "pcr1l0", "pcr1l1", "pcr1u0", "pcr1u1", "pcr2l0", "pcr2l1", "pcr2u0", "pcr2u1", "pcr3l0",
    "pcr3l1", "pcr3u0", "pcr3u1", "pcsr", "psr", "rambar", "rambar0", "rambar1", "rgpiobar",
    "rombar", "rombar0", "rombar1", "scc", "secmbar", "sfc", "sfcr", "sp", "sr", "srp", "ssp",
    "status", "tc", "tcr", "tt0", "tt1", "urp", "usp", "val", "vbr", "za0", "za1", "za2", "za3",
    "za4", "za5", "za6", "za7", "zd0", "zd1", "zd2", "zd3", "zd4", "zd5", "zd6", "zd7", "zpc"};
// clang-format on

static_assert(std::is_sorted(std::begin(kKeywords), std::end(kKeywords)));
static_assert(std::is_sorted(std::begin(kRegisters), std::end(kRegisters)));

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsSymbolCharacter(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

bool IsRegisterName(std::string_view symbol) {
  std::string lower(symbol);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return std::binary_search(std::begin(kRegisters), std::end(kRegisters), std::string_view(lower));
}

// The symbol in double quotes, control characters (a zero byte would end
// the sentence early wherever it is shown) written as \xNN.
std::string Quoted(std::string_view symbol) {
  std::string quoted = "\"";
  for (char c : symbol) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char kDigits[] = "0123456789ABCDEF";
      quoted += "\\x";
      quoted += kDigits[byte >> 4];
      quoted += kDigits[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Upper-case hex digits of every byte, two characters each.
constexpr std::array<char, 512> MakeHexTable() {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::array<char, 512> table{};
  for (std::size_t b = 0; b < 256; ++b) {
    table[2 * b] = kDigits[b >> 4];
    table[2 * b + 1] = kDigits[b & 15];
  }
  return table;
}
constexpr std::array<char, 512> kHex = MakeHexTable();

// How each kind writes comments and word data.
struct Syntax {
  std::string_view commentFirst;  // opens the first line of a comment block
  std::string_view commentNext;   // opens the lines after it
  std::string_view commentEnd;    // closes the block ("" for line comments)
  std::string_view hexPrefix;     // "0x" or "$"
  std::string_view separator;     // between two words on a line
};

constexpr Syntax kCSyntax{"/* ", " * ", " */", "0x", ", "};
constexpr Syntax kGnuSyntax{"| ", "| ", "", "0x", ","};
constexpr Syntax kA68kSyntax{"; ", "; ", "", "$", ","};

const Syntax& SyntaxOf(SourceKind kind) {
  switch (kind) {
    case SourceKind::GnuAssembly:
      return kGnuSyntax;
    case SourceKind::A68kAssembly:
      return kA68kSyntax;
    case SourceKind::CHeader:
      break;
  }
  return kCSyntax;
}

// The words of one tile in the order an array of the layout holds them, as
// offsets of their high bytes in the tile: one plane's 16 rows, or the 32
// words of interleaved rows.
std::vector<std::size_t> WordOffsets(SourceLayout layout, std::size_t planeStart) {
  std::vector<std::size_t> offsets;
  for (std::size_t row = 0; row < kRowWords; ++row) {
    if (layout == SourceLayout::Separate) {
      offsets.push_back(planeStart + 2 * row);
    } else {
      offsets.push_back(2 * row);
      offsets.push_back(kPlaneBytes + 2 * row);
    }
  }
  return offsets;
}

// The text of one tile in one array: a comment line with its number, then
// its words kWordsPerLine a line. The lines are made once with blanks where
// the hex digits go, so that a tile costs a few copies and table lookups.
class TileText {
 public:
  // Each line opens with first (the tile's first line) or next, separates
  // words with the syntax's separator and ends with lineEnd, or lastEnd for
  // the tile's last line.
  TileText(const Syntax& syntax, std::string_view indent, std::vector<std::size_t> offsets,
           std::string_view first, std::string_view next, std::string_view lineEnd,
           std::string_view lastEnd)
      : offsets_(std::move(offsets)) {
    commentStart_ = std::string(indent) + std::string(syntax.commentFirst) + "tile ";
    commentEnd_ = std::string(syntax.commentEnd) + "\n";
    const std::size_t lines = offsets_.size() / kWordsPerLine;
    std::size_t size = 0;
    for (std::size_t line = 0; line < lines; ++line) {
      Template t;
      t.text = line == 0 ? first : next;
      for (std::size_t i = 0; i < kWordsPerLine; ++i) {
        if (i > 0) t.text += syntax.separator;
        t.text += syntax.hexPrefix;
        t.slots[i] = t.text.size();
        t.text += "0000";
      }
      t.text += line + 1 == lines ? lastEnd : lineEnd;
      size += t.text.size();
      lines_.push_back(std::move(t));
    }
    // The number takes at most 20 digits.
    if (commentStart_.size() + 20 + commentEnd_.size() + size > kBufferBytes) {
      throw std::logic_error("a tile's text would not fit its buffer");
    }
  }

  std::size_t Words() const { return offsets_.size(); }

  void Append(std::string& out, const Tile& tile, std::ptrdiff_t number) const {
    char buffer[kBufferBytes];
    char* p = std::copy(commentStart_.begin(), commentStart_.end(), buffer);
    p = std::to_chars(p, p + 24, number).ptr;
    p = std::copy(commentEnd_.begin(), commentEnd_.end(), p);
    const std::size_t* offset = offsets_.data();
    for (const Template& line : lines_) {
      std::memcpy(p, line.text.data(), line.text.size());
      for (std::size_t slot : line.slots) {
        const std::size_t at = *offset++;
        std::memcpy(p + slot, &kHex[2 * tile[at]], 2);
        std::memcpy(p + slot + 2, &kHex[2 * tile[at + 1]], 2);
      }
      p += line.text.size();
    }
    out.append(buffer, static_cast<std::size_t>(p - buffer));
  }

 private:
  // Room for the longest tile text: 32 words of a few characters each.
  static constexpr std::size_t kBufferBytes = 1024;

  struct Template {
    std::string text;
    std::array<std::size_t, kWordsPerLine> slots{};
  };

  std::vector<std::size_t> offsets_;
  std::string commentStart_, commentEnd_;
  std::vector<Template> lines_;
};

// Builds a file in one string, reserved up front, each tile appended whole
// by TileText: a set of 65,535 tiles costs less than twice the writing of its
// text (see bench_source_export).
class SourceWriter {
 public:
  SourceWriter(SourceKind kind, std::string_view symbol, std::span<const Tile> tiles,
               SourceLayout layout)
      : kind_(kind), syntax_(SyntaxOf(kind)), symbol_(symbol), tiles_(tiles), layout_(layout) {
    // About 8 characters a word, a comment and line breaks for every tile.
    out_.reserve(2048 + tiles.size() * (kTileBytes / 2 * 8 + 64));
  }

  std::string Build() {
    Introduction();
    if (kind_ == SourceKind::CHeader) {
      Line("#ifndef " + Guard());
      Line("#define " + Guard());
      Line("");
      Line("#define " + Name("_COUNT") + " " + std::to_string(tiles_.size()));
      if (layout_ == SourceLayout::Separate) {
        CArray(Name("_light"), 0);
        CArray(Name("_dark"), kPlaneBytes);
      } else {
        CArray(Name(""), 0);
      }
      Line("");
      Line("#endif");
    } else {
      Line(kind_ == SourceKind::GnuAssembly ? "\t.even" : "\teven");
      Export(Name("_COUNT"));
      if (kind_ == SourceKind::GnuAssembly) {
        Line("\t.set " + Name("_COUNT") + ", " + std::to_string(tiles_.size()));
      } else {
        Line(Name("_COUNT") + " equ " + std::to_string(tiles_.size()));
      }
      if (layout_ == SourceLayout::Separate) {
        Labelled(Name("_light"), 0);
        Labelled(Name("_dark"), kPlaneBytes);
      } else {
        Labelled(Name(""), 0);
      }
    }
    return std::move(out_);
  }

 private:
  std::string Name(std::string_view suffix) const { return symbol_ + std::string(suffix); }
  // The symbol keeps its case, so that "tiles" and "Tiles" exported for one
  // program get headers that do not shut each other out.
  std::string Guard() const { return "KESTROVA_" + symbol_ + "_H"; }

  void Line(std::string_view text) {
    out_ += text;
    out_ += '\n';
  }

  void Comment(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      out_ += i == 0 ? syntax_.commentFirst : syntax_.commentNext;
      out_ += lines[i];
      if (i + 1 == lines.size()) out_ += syntax_.commentEnd;
      out_ += '\n';
    }
  }

  // What the file holds and what it is for, at its top.
  void Introduction() {
    const std::size_t n = tiles_.size();
    std::vector<std::string> lines = {
        std::to_string(n) + (n == 1 ? " tile" : " tiles") +
            " of 16x16 pixels in four grays, exported by Kestrova.",
        "Each row is a 16-bit word whose highest bit is the leftmost pixel.",
    };
    const bool c = kind_ == SourceKind::CHeader;
    if (layout_ == SourceLayout::Separate) {
      if (c) {
        lines.push_back(Name("_light") + "[t] is the light plane of tile t and " + Name("_dark") +
                        "[t] its dark plane:");
      } else {
        lines.push_back(Name("_light") +
                        " holds the light plane of every tile (32 bytes each) and");
        lines.push_back(Name("_dark") + " the dark planes:");
      }
      lines.push_back("draw them with TIGCC's Sprite16 once for each plane, or with ExtGraph's");
      lines.push_back("GraySprite16_* and GrayTile16x16_* functions, the light plane first.");
    } else {
      if (c) {
        lines.push_back(Name("") + "[t] holds tile t row by row, the light plane's word of each " +
                        "row first:");
      } else {
        lines.push_back(Name("") + " holds every tile in 64 bytes, row by row, the light plane's " +
                        "word of");
        lines.push_back("each row first:");
      }
      lines.push_back("the interlaced layout of ExtGraph's GrayClipISprite16_* functions and of");
      lines.push_back("its tile map engine.");
    }
    lines.push_back(Name("_COUNT") + " is the number of tiles.");
    Comment(lines);
    Line("");
  }

  void Export(const std::string& name) {
    Line((kind_ == SourceKind::GnuAssembly ? "\t.globl " : "\txdef ") + name);
  }

  // static const unsigned short NAME[N][16 or 32] = { {...}, ... };
  void CArray(const std::string& name, std::size_t planeStart) {
    const TileText text(syntax_, "    ", WordOffsets(layout_, planeStart), "    {", "     ", ",\n",
                        "},\n");
    Line("");
    Line("static const unsigned short " + name + "[" + std::to_string(tiles_.size()) + "][" +
         std::to_string(text.Words()) + "] = {");
    for (const Tile& tile : tiles_) text.Append(out_, tile, &tile - tiles_.data());
    Line("};");
  }

  // LABEL: followed by the words of every tile, for the assemblers.
  void Labelled(const std::string& label, std::size_t planeStart) {
    const std::string_view directive = kind_ == SourceKind::GnuAssembly ? "\t.word " : "\tdc.w ";
    const TileText text(syntax_, "", WordOffsets(layout_, planeStart), directive, directive, "\n",
                        "\n");
    Export(label);
    Line(label + ":");
    for (const Tile& tile : tiles_) text.Append(out_, tile, &tile - tiles_.data());
  }

  SourceKind kind_;
  const Syntax& syntax_;
  std::string symbol_;
  std::span<const Tile> tiles_;
  SourceLayout layout_;
  std::string out_;
};

}  // namespace

std::string_view SourceExtension(SourceKind kind) {
  switch (kind) {
    case SourceKind::GnuAssembly:
      return "s";
    case SourceKind::A68kAssembly:
      return "asm";
    case SourceKind::CHeader:
      break;
  }
  return "h";
}

std::optional<std::string> SymbolProblem(std::string_view symbol, SourceKind kind) {
  if (symbol.empty()) return "The symbol must have at least one character.";
  const std::string quoted = Quoted(symbol);
  if (!std::all_of(symbol.begin(), symbol.end(), IsSymbolCharacter)) {
    return "The symbol " + quoted + " may hold only ASCII letters, digits and underscores.";
  }
  if (symbol.size() > kMaxSymbolLength) {
    return "The symbol " + quoted + " is longer than " + std::to_string(kMaxSymbolLength) +
           " characters.";
  }
  if (std::binary_search(std::begin(kKeywords), std::end(kKeywords), symbol)) {
    return "The symbol " + quoted + " is a C keyword.";
  }
  if (!IsLetter(symbol.front())) return "The symbol " + quoted + " must start with a letter.";
  if (symbol.back() == '_' || symbol.find("__") != std::string_view::npos) {
    return "The symbol " + quoted + " may not end with an underscore or hold two in a row.";
  }
  if (kind != SourceKind::CHeader && IsRegisterName(symbol)) {
    return "The symbol " + quoted + " is the name of a 68k register, which the assemblers " +
           "do not take as a label.";
  }
  return std::nullopt;
}

std::string EncodeSource(SourceKind kind, std::string_view symbol, std::span<const Tile> tiles,
                         SourceLayout layout) {
  if (auto problem = SymbolProblem(symbol, kind)) throw BadSymbol(*problem);
  if (tiles.empty()) throw NoTiles();
  if (tiles.size() > kMaxSourceTiles) {
    throw TooManyTiles(tiles.size(), kMaxSourceTiles, "A source file");
  }
  return SourceWriter(kind, symbol, tiles, layout).Build();
}

void WriteSource(const std::string& path, SourceKind kind, std::string_view symbol,
                 std::span<const Tile> tiles, SourceLayout layout) {
  const std::string text = EncodeSource(kind, symbol, tiles, layout);
  WriteFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace kestrova
