#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "file_helpers.h"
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
    EXPECT_EQ(FormatFromPath(c.path), c.format) << '"' << c.path << '"';
  }
}

TEST(FileFormat, EachFormatIsFoundFromItsOwnExtension) {
  for (FileFormat format : kAllFormats) {
    const std::string extension(Extension(format));
    EXPECT_EQ(FormatFromPath("a." + extension), format) << extension;
    EXPECT_NE(FilterText(format).find("(*." + extension + ")"), std::string_view::npos)
        << FilterText(format);
  }
}

TEST(FileFormat, WriteDocumentWritesTheFormatAsked) {
  const std::vector<Tile> tiles = PatternTiles(3, 11);
  struct Case {
    FileFormat format;
    std::vector<std::uint8_t> expected;
  };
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

TEST(VariableName, Validity) {
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"a", true},
      {"Z", true},
      {"tiles", true},
      {"abcdefgh", true},
      {"a1234567", true},
      {"MiXeD9z", true},
      {"", false},
      {"abcdefghi", false},
      {"9abc", false},
      {"1", false},
      {"a_b", false},
      {"ab c", false},
      {" ab", false},
      {"ab-c", false},
      {"a.b", false},
      {std::string("ab\0c", 4), false},
      {"caf\xC3\xA9", false},
      {"\xE9t\xE9", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidVariableName(c.name), c.valid) << '"' << c.name << '"';
  }
}

TEST(VariableName, AcceptedCharacters) {
  struct Case {
    char c;
    bool atStart, anywhereElse;
  };
  const Case cases[] = {
      {'a', true, true},   {'z', true, true},   {'A', true, true},    {'Z', true, true},
      {'0', false, true},  {'9', false, true},  {'_', false, false},  {' ', false, false},
      {'@', false, false}, {'[', false, false}, {'`', false, false},  {'{', false, false},
      {'/', false, false}, {':', false, false}, {'\0', false, false}, {'\xE9', false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAcceptedNameCharacter(c.c, true), c.atStart) << int{c.c};
    EXPECT_EQ(IsAcceptedNameCharacter(c.c, false), c.anywhereElse) << int{c.c};
  }
}

}  // namespace
}  // namespace kestrova
