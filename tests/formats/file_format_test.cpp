/*
 * Checks how a format is found from a path, how a save path and format are settled, which bytes
 * WriteDocument produces, and which variable names are accepted. Most tests walk a table of inputs
 * and expected results, so a new case is usually one more row. Expected file contents come from
 * EncodeTileFile and EncodeVariableFile, which means these tests pin the choice of encoder,
 * signature and name, not the byte layout itself. The name checks are tried alone and then through
 * WriteDocument, where a refusal must leave the folder as it was.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

namespace kestrova {
namespace {

using testing::PatternTiles;
using testing::ReadBytes;
using testing::TempDir;

TEST(FileFormat, FromPath) {
  struct Case {
    const char* path;
    std::optional<FileFormat> format;
  };
  // Only the text after the last dot of the final path component counts, in either letter case,
  // and it must match whole: "game.t1" and "game.t166" both give nothing. A dot in a folder name
  // is ignored, so "dir.v2y/game" has no format.
  const Case cases[] = {
      {"tiles.t16", FileFormat::TileFile},
      {"tiles.T16", FileFormat::TileFile},
      {"/home/me/OUT.89Z", FileFormat::TI89},
      {"game.89z", FileFormat::TI89},
      {"game.9xz", FileFormat::TI92Plus},
      {"game.9XZ", FileFormat::TI92Plus},
      {"game.v2y", FileFormat::Voyage200},
      {"game.V2y", FileFormat::Voyage200},
      {"my.tiles.v2y", FileFormat::Voyage200},
      {"dir.t16/game.89z", FileFormat::TI89},
      {"dir.v2y/game", std::nullopt},
      {"dir.v2y/", std::nullopt},
      {"game", std::nullopt},
      {"game.", std::nullopt},
      {"", std::nullopt},
      {"game.txt", std::nullopt},
      {"game.t16.bak", std::nullopt},
      {"game.t1", std::nullopt},
      {"game.t166", std::nullopt},
      {"game.89", std::nullopt},
  };
  for (const Case& c : cases) {
    // The quotes keep the empty path visible in a failure message.
    EXPECT_EQ(FormatFromPath(c.path), c.format) << '"' << c.path << '"';
  }
}

TEST(FileFormat, EachFormatIsFoundFromItsOwnExtension) {
  for (FileFormat format : kAllFormats) {
    const std::string extension(Extension(format));
    EXPECT_EQ(FormatFromPath("a." + extension), format) << extension;
    // The parentheses are part of the search, so the filter must offer exactly this one pattern
    // between them.
    EXPECT_NE(FilterText(format).find("(*." + extension + ")"), std::string_view::npos)
        << FilterText(format);
  }
}

TEST(FileFormat, SaveTargetFollowsTheNameThenTheChosenType) {
  struct Case {
    const char* path;
    FileFormat chosen;
    SaveTarget target;
  };
  // A known extension beats the chosen type, so "/d/game.89z" saved as a tile file becomes a TI-89
  // file with its path unchanged. Otherwise the extension is appended, never swapped:
  // "/d/game.png" becomes "/d/game.png.t16".
  const Case cases[] = {
      // A name ending in another offered type's extension is written as that type.
      {"/d/game.89z", FileFormat::TileFile, {"/d/game.89z", FileFormat::TI89}},
      {"/d/GAME.V2Y", FileFormat::TI89, {"/d/GAME.V2Y", FileFormat::Voyage200}},
      {"/d/game.t16", FileFormat::TI92Plus, {"/d/game.t16", FileFormat::TileFile}},
      {"/d/game.9xz", FileFormat::TI92Plus, {"/d/game.9xz", FileFormat::TI92Plus}},
      // Any other name gets the chosen type's extension.
      {"/d/game", FileFormat::TI89, {"/d/game.89z", FileFormat::TI89}},
      {"/d/game.png", FileFormat::TileFile, {"/d/game.png.t16", FileFormat::TileFile}},
      {"/d/game.89z.bak", FileFormat::TI89, {"/d/game.89z.bak.89z", FileFormat::TI89}},
      {"/d.89z/game", FileFormat::TileFile, {"/d.89z/game.t16", FileFormat::TileFile}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseSaveTarget(c.path, c.chosen), c.target) << c.path;
  }
}

TEST(FileFormat, WriteDocumentWritesTheFormatAsked) {
  const std::vector<Tile> tiles = PatternTiles(3, 11);
  struct Case {
    FileFormat format;
    std::vector<std::uint8_t> expected;
  };
  // TI-92 Plus and Voyage 200 expect identical bytes, since both are written with
  // kSignatureTI92Plus. On disk only the extension tells them apart.
  const Case cases[] = {
      {FileFormat::TileFile, EncodeTileFile("doc", tiles)},
      {FileFormat::TI89, EncodeVariableFile(kSignatureTI89, "doc", tiles)},
      {FileFormat::TI92Plus, EncodeVariableFile(kSignatureTI92Plus, "doc", tiles)},
      {FileFormat::Voyage200, EncodeVariableFile(kSignatureTI92Plus, "doc", tiles)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.Path("doc." + std::string(Extension(c.format)));
    WriteDocument(path, c.format, "doc", tiles);
    EXPECT_EQ(ReadBytes(path), c.expected) << path;
  }
}

// Each name and what VariableNameProblem says of it (nothing for a good one);
// IsValidVariableName must agree.
TEST(VariableName, Problems) {
  struct Case {
    std::string name;
    std::optional<std::string> problem;
  };
  const std::string letters = "may hold only letters and digits.";
  // The rows also fix the order of the checks: length, then first character, then the rest.
  // "9abcdefghij" has 11 characters and starts with a digit, yet is reported as too long.
  // "abcdefg!" has exactly 8, so it passes the length check and fails on its last character. The
  // name with an embedded null is built with its length, 4, and must be quoted in full.
  const Case cases[] = {
      {"a", std::nullopt},
      {"Z", std::nullopt},
      {"tiles", std::nullopt},
      {"abcdefgh", std::nullopt},
      {"a1234567", std::nullopt},
      {"MiXeD9z", std::nullopt},
      {"", "The variable's name must be at least one char."},
      {"abcdefghi", "The variable name \"abcdefghi\" is longer than 8 characters."},
      {"9abcdefghij", "The variable name \"9abcdefghij\" is longer than 8 characters."},
      {"1b", "The variable name \"1b\" must start with a letter."},
      {"9abc", "The variable name \"9abc\" must start with a letter."},
      {"1", "The variable name \"1\" must start with a letter."},
      {" ab", "The variable name \" ab\" must start with a letter."},
      {"\xE9t\xE9", "The variable name \"\xE9t\xE9\" must start with a letter."},
      {"a_b", "The variable name \"a_b\" " + letters},
      {"ab c", "The variable name \"ab c\" " + letters},
      {"ab-c", "The variable name \"ab-c\" " + letters},
      {"a.b", "The variable name \"a.b\" " + letters},
      {"abcdefg!", "The variable name \"abcdefg!\" " + letters},
      {std::string("ab\0c", 4), "The variable name \"" + std::string("ab\0c", 4) + "\" " + letters},
      {"caf\xC3\xA9", "The variable name \"caf\xC3\xA9\" " + letters},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VariableNameProblem(c.name), c.problem) << '"' << c.name << '"';
    EXPECT_EQ(IsValidVariableName(c.name), !c.problem.has_value()) << '"' << c.name << '"';
  }
}

// A calculator file refuses a name no calculator takes before anything is
// written; the tile file stores any name byte for byte.
TEST(FileFormat, WriteDocumentChecksTheNameOfCalculatorFilesOnly) {
  const std::vector<Tile> tiles = PatternTiles(2);
  // One name for each kind of refusal: empty, too long, starting with a digit, holding a character
  // that is not allowed, and starting with a byte outside ASCII.
  for (const std::string name : {"", "abcdefghi", "9lives", "a_b", "\xE9t\xE9"}) {
    SCOPED_TRACE('"' + name + '"');
    for (FileFormat format : {FileFormat::TI89, FileFormat::TI92Plus, FileFormat::Voyage200}) {
      // A new folder for each format, so the listing below shows only what this format's attempts
      // left behind.
      TempDir dir;
      const std::string existing = dir.Path("old");
      WriteDocument(existing, format, "old", tiles);
      const std::vector<std::uint8_t> before = ReadBytes(existing);
      // Tries both overwriting a file and creating one, because a late check could truncate the
      // first or leave the second behind.
      for (const std::string& path : {existing, dir.Path("new")}) {
        try {
          WriteDocument(path, format, name, tiles);
          ADD_FAILURE() << path << " written";
        } catch (const BadVariableName& error) {
          // VariableNameProblem returns an optional, so this also fails if it finds nothing wrong
          // with a name that the writer refused.
          EXPECT_EQ(error.what(), VariableNameProblem(name));
        }
      }
      EXPECT_EQ(ReadBytes(existing), before);
      // A temporary file left over from the refused writes would show up here, as would "new".
      EXPECT_EQ(testing::ListDir(dir.Dir()), std::vector<std::string>{"old"});
    }
    TempDir dir;
    // The same names that were refused above must be accepted here, including the empty one.
    WriteDocument(dir.Path("doc.t16"), FileFormat::TileFile, name, tiles);
    EXPECT_EQ(ReadBytes(dir.Path("doc.t16")), EncodeTileFile(name, tiles));
  }
}

TEST(VariableName, AcceptedCharacters) {
  struct Case {
    char c;
    bool atStart, anywhereElse;
  };
  // Several refused characters sit right beside an accepted range in ASCII: '@' and '[' around the
  // capitals, '`' and '{' around the small letters, '/' and ':' around the digits. A bound that is
  // off by one therefore fails.
  const Case cases[] = {
      {'a', true, true},   {'z', true, true},   {'A', true, true},    {'Z', true, true},
      {'0', false, true},  {'9', false, true},  {'_', false, false},  {' ', false, false},
      {'@', false, false}, {'[', false, false}, {'`', false, false},  {'{', false, false},
      {'/', false, false}, {':', false, false}, {'\0', false, false}, {'\xE9', false, false},
  };
  for (const Case& c : cases) {
    // The second argument says whether the character comes first in the name, which is what
    // separates digits from letters. The value is printed as a number because '\0' and '\xE9'
    // would not be readable.
    EXPECT_EQ(IsAcceptedNameCharacter(c.c, true), c.atStart) << int{c.c};
    EXPECT_EQ(IsAcceptedNameCharacter(c.c, false), c.anywhereElse) << int{c.c};
  }
}

}  // namespace
}  // namespace kestrova
