// The text of exported C headers and assembly files, and the symbols they
// refuse. That the tools take the files and find the tiles' bytes in them is
// source_peer_test.cpp's business.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/source_export.h"

namespace kestrova {
namespace {

using testing::ListDir;
using testing::PatternTiles;
using testing::ReadBytes;
using testing::TempDir;

// Tile 0 holds the bytes 0x00..0x3F and tile 1 0xC0..0xFF, so every word of
// the two tiles is different and shows where it came from: 0x0001 is tile 0's
// first light row, 0x2021 its first dark row, 0xE0E1 tile 1's first dark row.
std::vector<Tile> TwoTiles() {
  std::vector<Tile> tiles(2);
  // The loop runs over 64 bytes, light plane in bytes 0 to 31 and dark plane in 32 to 63. The
  // highest value is 0xC0 + 63 = 0xFF, so tile 1 does not wrap round and shares no byte with tile
  // 0.
  for (std::size_t i = 0; i < kTileBytes; ++i) {
    tiles[0][i] = static_cast<std::uint8_t>(i);
    tiles[1][i] = static_cast<std::uint8_t>(0xC0 + i);
  }
  return tiles;
}

std::string Text(const std::vector<std::uint8_t>& bytes) {
  // The braces pick the iterator-range constructor, so zero bytes are copied like any others and
  // the length stays that of the file.
  return {bytes.begin(), bytes.end()};
}

TEST(SourceText, CHeaderWithSeparatePlanes) {
  // A raw string, so its indentation, blank lines and last newline are all part of what is
  // expected. A word is two bytes, the high one first: row 8 of tile 0's light plane is bytes 16
  // and 17, hence 0x1011.
  const std::string expected = R"(/* 2 tiles of 16x16 pixels in four grays, exported by Kestrova.
 * Each row is a 16-bit word whose highest bit is the leftmost pixel.
 * tiles_light[t] is the light plane of tile t and tiles_dark[t] its dark plane:
 * draw them with TIGCC's Sprite16 once for each plane, or with ExtGraph's
 * GraySprite16_* and GrayTile16x16_* functions, the light plane first.
 * tiles_COUNT is the number of tiles. */

#ifndef KESTROVA_tiles_H
#define KESTROVA_tiles_H

#define tiles_COUNT 2

static const unsigned short tiles_light[2][16] = {
    /* tile 0 */
    {0x0001, 0x0203, 0x0405, 0x0607, 0x0809, 0x0A0B, 0x0C0D, 0x0E0F,
     0x1011, 0x1213, 0x1415, 0x1617, 0x1819, 0x1A1B, 0x1C1D, 0x1E1F},
    /* tile 1 */
    {0xC0C1, 0xC2C3, 0xC4C5, 0xC6C7, 0xC8C9, 0xCACB, 0xCCCD, 0xCECF,
     0xD0D1, 0xD2D3, 0xD4D5, 0xD6D7, 0xD8D9, 0xDADB, 0xDCDD, 0xDEDF},
};

static const unsigned short tiles_dark[2][16] = {
    /* tile 0 */
    {0x2021, 0x2223, 0x2425, 0x2627, 0x2829, 0x2A2B, 0x2C2D, 0x2E2F,
     0x3031, 0x3233, 0x3435, 0x3637, 0x3839, 0x3A3B, 0x3C3D, 0x3E3F},
    /* tile 1 */
    {0xE0E1, 0xE2E3, 0xE4E5, 0xE6E7, 0xE8E9, 0xEAEB, 0xECED, 0xEEEF,
     0xF0F1, 0xF2F3, 0xF4F5, 0xF6F7, 0xF8F9, 0xFAFB, 0xFCFD, 0xFEFF},
};

#endif
)";
  // The whole text is compared here, so even a changed space or a reworded comment in the header
  // fails. The next test looks at selected lines and leaves the rest free.
  EXPECT_EQ(EncodeSource(SourceKind::CHeader, "tiles", TwoTiles(), SourceLayout::Separate),
            expected);
}

// The lines that place the words, in the order they must come; anything may
// come between them.
TEST(SourceText, KeyLinesOfEachKindAndLayout) {
  struct Case {
    SourceKind kind;
    SourceLayout layout;
    std::vector<std::string_view> lines;
  };
  // Separate cases name one array per plane; interleaved ones put a row's light word before its
  // dark word, so row 1 of tile 0 reads 0x0203, 0x2223. The lists skip some rows on purpose, since
  // only the order of the listed lines is checked.
  const Case cases[] = {
      {SourceKind::CHeader,
       SourceLayout::Interleaved,
       {"#ifndef KESTROVA_tiles_H", "#define KESTROVA_tiles_H", "#define tiles_COUNT 2",
        "static const unsigned short tiles[2][32] = {", "    /* tile 0 */",
        "    {0x0001, 0x2021, 0x0203, 0x2223, 0x0405, 0x2425, 0x0607, 0x2627,",
        "     0x0809, 0x2829, 0x0A0B, 0x2A2B, 0x0C0D, 0x2C2D, 0x0E0F, 0x2E2F,",
        "     0x1011, 0x3031, 0x1213, 0x3233, 0x1415, 0x3435, 0x1617, 0x3637,",
        "     0x1819, 0x3839, 0x1A1B, 0x3A3B, 0x1C1D, 0x3C3D, 0x1E1F, 0x3E3F},", "    /* tile 1 */",
        "    {0xC0C1, 0xE0E1, 0xC2C3, 0xE2E3, 0xC4C5, 0xE4E5, 0xC6C7, 0xE6E7,",
        "     0xD8D9, 0xF8F9, 0xDADB, 0xFAFB, 0xDCDD, 0xFCFD, 0xDEDF, 0xFEFF},", "};", "#endif"}},
      {SourceKind::GnuAssembly,
       SourceLayout::Separate,
       {"\t.even", "\t.globl tiles_COUNT", "\t.set tiles_COUNT, 2", "\t.globl tiles_light",
        "tiles_light:", "| tile 0",
        "\t.word 0x0001,0x0203,0x0405,0x0607,0x0809,0x0A0B,0x0C0D,0x0E0F",
        "\t.word 0x1011,0x1213,0x1415,0x1617,0x1819,0x1A1B,0x1C1D,0x1E1F", "| tile 1",
        "\t.word 0xC0C1,0xC2C3,0xC4C5,0xC6C7,0xC8C9,0xCACB,0xCCCD,0xCECF", "\t.globl tiles_dark",
        "tiles_dark:", "| tile 0",
        "\t.word 0x2021,0x2223,0x2425,0x2627,0x2829,0x2A2B,0x2C2D,0x2E2F", "| tile 1",
        "\t.word 0xF0F1,0xF2F3,0xF4F5,0xF6F7,0xF8F9,0xFAFB,0xFCFD,0xFEFF"}},
      {SourceKind::GnuAssembly,
       SourceLayout::Interleaved,
       {"\t.even", "\t.set tiles_COUNT, 2", "\t.globl tiles", "tiles:", "| tile 0",
        "\t.word 0x0001,0x2021,0x0203,0x2223,0x0405,0x2425,0x0607,0x2627", "| tile 1",
        "\t.word 0xD8D9,0xF8F9,0xDADB,0xFAFB,0xDCDD,0xFCFD,0xDEDF,0xFEFF"}},
      {SourceKind::A68kAssembly,
       SourceLayout::Separate,
       {"\teven", "\txdef tiles_COUNT", "tiles_COUNT equ 2", "\txdef tiles_light",
        "tiles_light:", "; tile 0", "\tdc.w $0001,$0203,$0405,$0607,$0809,$0A0B,$0C0D,$0E0F",
        "; tile 1", "\tdc.w $D0D1,$D2D3,$D4D5,$D6D7,$D8D9,$DADB,$DCDD,$DEDF", "\txdef tiles_dark",
        "tiles_dark:", "; tile 0", "\tdc.w $2021,$2223,$2425,$2627,$2829,$2A2B,$2C2D,$2E2F"}},
      {SourceKind::A68kAssembly,
       SourceLayout::Interleaved,
       {"\teven", "tiles_COUNT equ 2", "\txdef tiles", "tiles:", "; tile 0",
        "\tdc.w $0001,$2021,$0203,$2223,$0405,$2425,$0607,$2627", "; tile 1",
        "\tdc.w $C0C1,$E0E1,$C2C3,$E2E3,$C4C5,$E4E5,$C6C7,$E6E7"}},
  };
  for (const Case& c : cases) {
    const std::string text = EncodeSource(c.kind, "tiles", TwoTiles(), c.layout);
    // A failure prints the complete exported text, which shows where the line went astray.
    SCOPED_TRACE(text);
    // Offset just past the newline that ended the last match. Since it only moves forward, the
    // second "tile 0" line of a separate layout has to be found after the dark label and cannot
    // match the light plane's again.
    std::size_t at = 0;
    for (std::string_view line : c.lines) {
      // A whole line, not part of one.
      const std::string needle = "\n" + std::string(line) + "\n";
      // The needle starts with a newline, and the previous match has already consumed the one
      // between two neighbouring lines. Stepping back by one lets that newline serve both; without
      // it, a line directly after the last match would be missed. At 0 there is nothing to step
      // back over.
      const std::size_t found = text.find(needle, at == 0 ? 0 : at - 1);
      // This has to be fatal: going on with npos would make the next offset wrap round to a
      // meaningless position.
      ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line;
      at = found + needle.size();
    }
  }
}

TEST(SourceText, TheLargestSetEndsWithItsLastTile) {
  std::vector<Tile> tiles(kMaxSourceTiles);
  // Only the last tile is given a pattern, so the ending can be checked without building the text
  // of the other 65534 tiles. With each byte 0xA5, all of its 32 words read 0xA5A5.
  tiles.back().fill(0xA5);
  const std::string text =
      EncodeSource(SourceKind::CHeader, "big", tiles, SourceLayout::Interleaved);
  // The newlines on both sides make this a whole-line match, so a longer number beginning with
  // 65535 would not pass.
  EXPECT_NE(text.find("\n#define big_COUNT 65535\n"), std::string::npos);
  EXPECT_NE(text.find("\nstatic const unsigned short big[65535][32] = {\n"), std::string::npos);
  // Tiles are numbered from 0, so the last of 65535 is tile 65534. Its 32 words fill four lines of
  // eight, and the closing lines follow directly.
  const std::string lastTile =
      "    /* tile 65534 */\n"
      "    {0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5,\n"
      "     0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5,\n"
      "     0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5,\n"
      "     0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5},\n"
      "};\n\n#endif\n";
  // A text shorter than the expected ending would make the unsigned subtraction below wrap and
  // substr throw, so the test stops here first.
  ASSERT_GE(text.size(), lastTile.size());
  EXPECT_EQ(text.substr(text.size() - lastTile.size()), lastTile);
}

TEST(SourceFile, WritesTheEncodedText) {
  TempDir dir;
  const std::vector<Tile> tiles = PatternTiles(3);
  const std::string path = dir.Path("tiles.s");
  testing::WriteBytes(path, std::vector<std::uint8_t>(100000, 'x'));  // longer than the new text
  WriteSource(path, SourceKind::GnuAssembly, "tiles", tiles, SourceLayout::Interleaved);
  // Any of the old x bytes left after the new text would make the two strings differ, so this also
  // proves that the old contents are fully replaced.
  EXPECT_EQ(Text(ReadBytes(path)),
            EncodeSource(SourceKind::GnuAssembly, "tiles", tiles, SourceLayout::Interleaved));
  // Exactly one name is expected, so a temporary file left beside the target would fail too.
  EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"tiles.s"});
}

TEST(SourceFile, AFailureNamesThePath) {
  TempDir dir;
  const std::string path = dir.Path("missing/tiles.h");
  // An exception of another type is not caught below; it leaves the test body, and GoogleTest
  // reports it as a failure.
  try {
    WriteSource(path, SourceKind::CHeader, "tiles", PatternTiles(1), SourceLayout::Separate);
    FAIL() << "wrote into a folder that does not exist";
  } catch (const IoError& error) {
    // The path and the reason travel separately: Path() gives the path as it was passed in, and
    // what() holds just the system's message for a missing folder.
    EXPECT_EQ(error.Path(), path);
    EXPECT_STREQ(error.what(), "No such file or directory");
  }
}

// The refusal and acceptance tests loop over this list, so a new kind has to be added here to be
// covered by them.
constexpr SourceKind kAllKinds[] = {SourceKind::CHeader, SourceKind::GnuAssembly,
                                    SourceKind::A68kAssembly};

// Symbols every kind refuses, with the sentence saying why.
struct Refusal {
  // A std::string and not a C string, because one of the symbols has a zero byte in the middle.
  std::string symbol;
  std::string sentence;
};

std::vector<Refusal> Refusals() {
  // Some entries break more than one rule and so fix which is reported: "_Bool" starts with an
  // underscore yet is called a keyword. Control bytes are quoted as \x00 and \x0A, while UTF-8
  // bytes stay as they are. The explicit length 7 keeps the text after the zero byte, and 26
  // letters are one over the limit.
  return {
      {"", "The symbol must have at least one character."},
      {"2tiles", "The symbol \"2tiles\" must start with a letter."},
      {"_tiles", "The symbol \"_tiles\" must start with a letter."},
      {"int", "The symbol \"int\" is a C keyword."},
      {"register", "The symbol \"register\" is a C keyword."},
      {"_Bool", "The symbol \"_Bool\" is a C keyword."},
      {"bool", "The symbol \"bool\" is a C keyword."},
      {"typeof", "The symbol \"typeof\" is a C keyword."},
      {"my-tiles", "The symbol \"my-tiles\" may hold only ASCII letters, digits and underscores."},
      {"my tiles", "The symbol \"my tiles\" may hold only ASCII letters, digits and underscores."},
      {"tuiles_\xC3\xA9t\xC3\xA9",
       "The symbol \"tuiles_\xC3\xA9t\xC3\xA9\" may hold only ASCII letters, digits and "
       "underscores."},
      {std::string("ti\0les\n", 7),
       "The symbol \"ti\\x00les\\x0A\" may hold only ASCII letters, digits and underscores."},
      {std::string(26, 'a'),
       "The symbol \"" + std::string(26, 'a') + "\" is longer than 25 characters."},
      {"tiles_", "The symbol \"tiles_\" may not end with an underscore or hold two in a row."},
      {"my__tiles",
       "The symbol \"my__tiles\" may not end with an underscore or hold two in a row."},
  };
}

// Register names: only the assemblers refuse them; a C compiler writes its
// registers with a "%" and takes them as names (the peer test compiles them).
const std::string kRegisterNames[] = {"d0", "SP", "Fp0", "mask", "a5", "sp", "d4", "usp"};

TEST(SourceSymbol, RefusedWithTheSentenceAndNothingWritten) {
  TempDir dir;
  // An existing file with known contents, to show that a refused export leaves its target as it
  // was.
  const std::string kept = dir.Path("kept.h");
  const std::vector<std::uint8_t> before = {'o', 'l', 'd'};
  testing::WriteBytes(kept, before);
  // Pairs each refusal with the kinds that must give it, since register names are refused for the
  // two assembly kinds alone.
  std::vector<std::pair<Refusal, std::vector<SourceKind>>> cases;
  for (const Refusal& refusal : Refusals()) {
    cases.push_back({refusal, {std::begin(kAllKinds), std::end(kAllKinds)}});
  }
  for (const std::string& name : kRegisterNames) {
    cases.push_back({{name, "The symbol \"" + name +
                                "\" is the name of a 68k register, which the assemblers do not "
                                "take as a label."},
                     {SourceKind::GnuAssembly, SourceKind::A68kAssembly}});
  }
  for (const auto& [refusal, kinds] : cases) {
    SCOPED_TRACE(refusal.symbol);
    for (SourceKind kind : kinds) {
      SCOPED_TRACE(SourceExtension(kind));
      EXPECT_EQ(SymbolProblem(refusal.symbol, kind), refusal.sentence);
      try {
        // The tiles and the folder are valid, so the symbol is the only thing left to object to.
        WriteSource(dir.Path("new.h"), kind, refusal.symbol, PatternTiles(2),
                    SourceLayout::Separate);
        // This failure is not fatal, so the remaining symbols and kinds are still tried.
        ADD_FAILURE() << "accepted";
      } catch (const BadSymbol& error) {
        EXPECT_EQ(error.what(), refusal.sentence);
      }
      try {
        // The same refusal against the existing file: opening it for writing before checking the
        // symbol would empty it, which the last comparison would catch.
        WriteSource(kept, kind, refusal.symbol, PatternTiles(2), SourceLayout::Interleaved);
        ADD_FAILURE() << "accepted";
      } catch (const BadSymbol&) {
      }
    }
  }
  // Checked once after all the cases, as one file created by any of them would still be here.
  // "new.h" must be absent.
  EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"kept.h"});
  EXPECT_EQ(ReadBytes(kept), before);
}

// Names close to the refused ones that every kind takes, C++'s keywords
// among them (the peer test runs them through the compiler and the
// assemblers), and register names in a C header.
TEST(SourceSymbol, Accepted) {
  // Near misses of the rules: "d8" is one past the data registers d0 to d7, "Integer" merely
  // begins like a keyword, and the run of 25 letters is exactly the longest length taken.
  for (std::string_view symbol :
       {"t", "Tiles", "tiles2", "my_tiles", "d8", "a7x", "end", "even", "section", "Integer",
        "class", "new", "this", "xor_eq", "aaaaaaaaaaaaaaaaaaaaaaaaa"}) {
    for (SourceKind kind : kAllKinds) {
      // An empty optional means that there is no problem; otherwise the value is the sentence to
      // show.
      EXPECT_EQ(SymbolProblem(symbol, kind), std::nullopt)
          << symbol << "." << SourceExtension(kind);
    }
  }
  // The same names that the refusal test expects the assemblers to reject, so the two tests
  // together pin the difference between the kinds.
  for (const std::string& name : kRegisterNames) {
    EXPECT_EQ(SymbolProblem(name, SourceKind::CHeader), std::nullopt) << name;
  }
}

TEST(SourceSymbol, Extensions) {
  // The extension comes without its dot, so whoever builds a file name has to add it.
  EXPECT_EQ(SourceExtension(SourceKind::CHeader), "h");
  EXPECT_EQ(SourceExtension(SourceKind::GnuAssembly), "s");
  EXPECT_EQ(SourceExtension(SourceKind::A68kAssembly), "asm");
}

TEST(SourceSize, EmptyAndOversizedSetsAreRefusedBeforeWriting) {
  TempDir dir;
  const std::string path = dir.Path("tiles.h");
  // The braces are an empty set of tiles. The symbol and path are good, so the refusal can come
  // only from the size.
  EXPECT_THROW(WriteSource(path, SourceKind::CHeader, "tiles", {}, SourceLayout::Separate),
               NoTiles);
  // One more than the limit, 65535 + 1 = 65536, the smallest set that must be refused.
  const std::vector<Tile> tooMany(kMaxSourceTiles + 1);
  try {
    WriteSource(path, SourceKind::A68kAssembly, "tiles", tooMany, SourceLayout::Separate);
    ADD_FAILURE() << "accepted 65536 tiles";
  } catch (const TooManyTiles& error) {
    EXPECT_STREQ(error.what(), "A source file holds at most 65535 tiles; this set has 65536.");
  }
  // Both attempts used a path that could have been written, so an empty folder shows that the size
  // was checked before the file was created.
  EXPECT_TRUE(ListDir(dir.Dir()).empty());
}

}  // namespace
}  // namespace kestrova
