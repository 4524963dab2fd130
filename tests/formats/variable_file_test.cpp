#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

namespace kestrova {
namespace {

using testing::ListDir;
using testing::PatternTiles;
using testing::ReadBytes;
using testing::TempDir;

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& bytes, std::initializer_list<std::uint8_t> more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// Bytes 0-63 of a TI-89 file holding one variable: the signature, folder
// "main", an empty comment, one entry whose data starts at 0x52.
Bytes HeaderTI89() {
  Bytes bytes = {0x2A, 0x2A, 0x54, 0x49, 0x38, 0x39, 0x2A, 0x2A,
                 0x01, 0x00, 0x6D, 0x61, 0x69, 0x6E, 0x00, 0x00};
  bytes.resize(56, 0x00);
  Append(bytes, {0x00, 0x00, 0x01, 0x00, 0x52, 0x00, 0x00, 0x00});
  return bytes;
}

const std::initializer_list<std::uint8_t> kTrailer = {0x00, 0x54, 0x49, 0x4C, 0x45, 0x00, 0xF8};

Bytes OneBlankTileTI89() {
  Bytes bytes = HeaderTI89();
  Append(bytes, {0x74, 0x69, 0x6C, 0x65, 0x73, 0x00, 0x00, 0x00,  // "tiles"
                 0x1C, 0x00, 0x00, 0x00, 0xA3, 0x00, 0x00, 0x00,  // type, file size 163
                 0xA5, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49,  // size 73, high byte first
                 0x00, 0x01});                                    // one tile
  bytes.resize(154, 0x00);
  Append(bytes, kTrailer);
  Append(bytes, {0x70, 0x02});  // 0x49 + 0x01 + the trailer = 624
  return bytes;
}

TEST(VariableFileEncoding, OneBlankTileForTheTI89) {
  const Bytes expected = OneBlankTileTI89();
  ASSERT_EQ(expected.size(), 163u);
  const Tile blank = BlankTile();
  EXPECT_EQ(EncodeVariableFile(kSignatureTI89, "tiles", std::span(&blank, 1)), expected);
}

TEST(VariableFileEncoding, TheTI92PlusFileDiffersOnlyInItsSignature) {
  Bytes expected = OneBlankTileTI89();
  const std::string signature = "**TI92P*";
  std::copy(signature.begin(), signature.end(), expected.begin());
  const Tile blank = BlankTile();
  EXPECT_EQ(EncodeVariableFile(kSignatureTI92Plus, "tiles", std::span(&blank, 1)), expected);
}

TEST(VariableFileEncoding, TwoTiles) {
  Tile light{};  // every pixel silver: the light plane full, the dark plane empty
  std::fill(light.begin(), light.begin() + 32, std::uint8_t{0xFF});
  Tile ramp{};
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint8_t>(i);

  Bytes expected = HeaderTI89();
  Append(expected, {0x74, 0x77, 0x6F, 0x00, 0x00, 0x00, 0x00, 0x00,  // "two"
                    0x1C, 0x00, 0x00, 0x00, 0xE3, 0x00, 0x00, 0x00,  // file size 227
                    0xA5, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x89,  // size 137
                    0x00, 0x02});
  expected.insert(expected.end(), light.begin(), light.end());
  expected.insert(expected.end(), ramp.begin(), ramp.end());
  Append(expected, kTrailer);
  // 0x89 + 2 + 32 * 0xFF + (0 + 1 + ... + 63) + 550 = 10865 = 0x2A71.
  Append(expected, {0x71, 0x2A});
  ASSERT_EQ(expected.size(), 227u);

  const std::vector<Tile> tiles = {light, ramp};
  const Bytes bytes = EncodeVariableFile(kSignatureTI89, "two", tiles);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(ByteSum(bytes.data() + 86, bytes.size() - 88), 10865u);
}

TEST(VariableFileEncoding, NameField) {
  struct Case {
    std::string name;
    Bytes field;  // bytes 64-71
  };
  const Case cases[] = {
      {"abcdefgh", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
      {"t", {'t', 0, 0, 0, 0, 0, 0, 0}},
      {"tiles123", {'t', 'i', 'l', 'e', 's', '1', '2', '3'}},
  };
  for (const Case& c : cases) {
    const Bytes bytes = EncodeVariableFile(kSignatureTI89, c.name, PatternTiles(1));
    EXPECT_EQ(Bytes(bytes.begin() + 64, bytes.begin() + 72), c.field) << c.name;
    EXPECT_EQ(bytes[72], 0x1C) << "the type after the name";
  }
}

// Sizes near the 16-bit limit of the variable's size word, and a checksum
// whose sum overflows 16 bits.
TEST(VariableFileEncoding, RefusesANameNoCalculatorTakes) {
  for (const std::string name : {"", "longername", "2b", "a b", "t\xE9"}) {
    try {
      EncodeVariableFile(kSignatureTI89, name, PatternTiles(1));
      ADD_FAILURE() << '"' << name << "\" encoded";
    } catch (const BadVariableName& error) {
      EXPECT_EQ(error.what(), VariableNameProblem(name)) << name;
    }
  }
  // Checked before the size of the set.
  EXPECT_THROW(EncodeVariableFile(kSignatureTI89, "a_b", std::vector<Tile>(2000)), BadVariableName);
}

TEST(VariableFileEncoding, LargestSet) {
  struct Case {
    std::uint8_t fill;
    std::uint8_t checksum[2];
  };
  for (const Case& c : {Case{0x00, {0xF0, 0x04}}, Case{0xFF, {0x30, 0xC5}}}) {
    std::vector<Tile> tiles(1023);
    for (Tile& tile : tiles) tile.fill(c.fill);
    const Bytes bytes = EncodeVariableFile(kSignatureTI92Plus, "big", tiles);
    ASSERT_EQ(bytes.size(), 97u + 2 + 64 * 1023);  // 65571
    EXPECT_EQ(Bytes(bytes.begin() + 76, bytes.begin() + 80), (Bytes{0x23, 0x00, 0x01, 0x00}));
    EXPECT_EQ(Bytes(bytes.begin() + 84, bytes.begin() + 90),
              (Bytes{0x00, 0x00, 0xFF, 0xC9, 0x03, 0xFF}));
    EXPECT_EQ(Bytes(bytes.end() - 9, bytes.end() - 2), Bytes(kTrailer));
    EXPECT_EQ(bytes[bytes.size() - 2], c.checksum[0]) << int{c.fill};
    EXPECT_EQ(bytes[bytes.size() - 1], c.checksum[1]) << int{c.fill};
  }
}

TEST(VariableFileEncoding, RefusesMoreThan1023Tiles) {
  for (std::size_t count : {1024u, 1500u, 65535u}) {
    const std::vector<Tile> tiles(count);
    try {
      EncodeVariableFile(kSignatureTI89, "big", tiles);
      ADD_FAILURE() << count << " tiles encoded";
    } catch (const TooManyTiles& error) {
      EXPECT_EQ(std::string(error.what()),
                "A calculator variable holds at most 1023 tiles; this set has " +
                    std::to_string(count) + ".");
    }
  }
}

TEST(VariableFile, RefusedSetWritesNothing) {
  const std::vector<Tile> tooMany(1500);
  for (FileFormat format : {FileFormat::TI89, FileFormat::TI92Plus, FileFormat::Voyage200}) {
    SCOPED_TRACE(std::string(Extension(format)));
    TempDir dir;
    const std::string existing = dir.Path("old");
    WriteDocument(existing, format, "old", PatternTiles(2));
    const Bytes before = ReadBytes(existing);

    EXPECT_THROW(WriteDocument(existing, format, "big", tooMany), TooManyTiles);
    EXPECT_THROW(WriteDocument(dir.Path("new"), format, "big", tooMany), TooManyTiles);
    EXPECT_THROW(WriteVariableFile(existing, kSignatureTI89, "big", tooMany), TooManyTiles);
    try {
      WriteDocument(dir.Path("new"), format, "big", tooMany);
    } catch (const TooManyTiles& error) {
      EXPECT_STREQ(error.what(),
                   "A calculator variable holds at most 1023 tiles; this set has 1500.");
    }
    EXPECT_EQ(ReadBytes(existing), before);
    EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"old"});
  }
  // The tile file has room for them.
  TempDir dir;
  WriteDocument(dir.Path("big.t16"), FileFormat::TileFile, "big", tooMany);
  EXPECT_EQ(ReadTileFile(dir.Path("big.t16")).tiles.size(), 1500u);
}

TEST(VariableFileEncoding, ByteSumAndReverseBytes32) {
  const std::uint8_t bytes[] = {0xFF, 0xFF, 0x01, 0x80, 0x00, 0x7F};
  struct SumCase {
    std::size_t length;
    std::uint32_t sum;
  };
  for (const SumCase& c : {SumCase{0, 0}, SumCase{1, 0xFF}, SumCase{2, 0x1FE}, SumCase{6, 0x2FE}}) {
    EXPECT_EQ(ByteSum(bytes, c.length), c.sum) << c.length;
  }
  const std::vector<std::uint8_t> many(70000, 0xFF);
  EXPECT_EQ(ByteSum(many.data(), many.size()), 70000u * 0xFF) << "no 16-bit wrap";

  struct ReverseCase {
    std::uint32_t in, out;
  };
  for (const ReverseCase& c :
       {ReverseCase{0, 0}, ReverseCase{0x12345678, 0x78563412}, ReverseCase{0x0000FFC9, 0xC9FF0000},
        ReverseCase{0xFF000001, 0x010000FF}, ReverseCase{0xFFFFFFFF, 0xFFFFFFFF}}) {
    EXPECT_EQ(ReverseBytes32(c.in), c.out) << std::hex << c.in;
    EXPECT_EQ(ReverseBytes32(c.out), c.in) << std::hex << c.out;
  }
}

}  // namespace
}  // namespace kestrova
