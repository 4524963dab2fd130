/*
 * Fixes the calculator variable file byte by byte, then checks what the reader accepts and
 * refuses. The first expected files are built by hand and compared with EncodeVariableFile; the
 * reader tests then mostly start from encoded files and change single fields. With n tiles a file
 * has 90 bytes up to and including the tile count, 64n of tiles, a 7-byte trailer and a 2-byte
 * checksum, 99 + 64n in all. The header's numbers and the checksum have the low byte first, the
 * variable's size word and tile count the high byte first. The checksum adds up the bytes from the
 * size word at 86 to the end of the trailer.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"
#include "variable_file_samples.h"

namespace kestrova {
namespace {

using testing::AcceptedFiles;
using testing::ListDir;
using testing::PatternTiles;
using testing::PutChecksum;
using testing::PutLe16;
using testing::PutLe32;
using testing::PutOldChecksum;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& bytes, std::initializer_list<std::uint8_t> more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// Bytes 0-63 of a TI-89 file holding one variable: the signature, folder
// "main", an empty comment, one entry whose data starts at 0x52.
Bytes HeaderTI89() {
  Bytes bytes = {0x2A, 0x2A, 0x54, 0x49, 0x38, 0x39, 0x2A, 0x2A,
                 0x01, 0x00, 0x6D, 0x61, 0x69, 0x6E, 0x00, 0x00};
  // Growing to 56 bytes fills the rest of the folder field and most of the comment with zeros. The
  // eight bytes appended next are the comment's last two, the entry count at 58 and the data
  // offset at 60.
  bytes.resize(56, 0x00);
  Append(bytes, {0x00, 0x00, 0x01, 0x00, 0x52, 0x00, 0x00, 0x00});
  return bytes;
}

// These seven bytes add up to 550, the trailer's share in the checksums worked out below.
const std::initializer_list<std::uint8_t> kTrailer = {0x00, 0x54, 0x49, 0x4C, 0x45, 0x00, 0xF8};

// Written out without the encoder, so that a mistake there cannot slip into the expected bytes.
// The size word counts what lies between itself and the checksum: 2 bytes of tile count, 64 of
// tile and 7 of trailer, 73 in all.
Bytes OneBlankTileTI89() {
  Bytes bytes = HeaderTI89();
  Append(bytes, {0x74, 0x69, 0x6C, 0x65, 0x73, 0x00, 0x00, 0x00,  // "tiles"
                 0x1C, 0x00, 0x00, 0x00, 0xA3, 0x00, 0x00, 0x00,  // type, file size 163
                 0xA5, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49,  // size 73, high byte first
                 0x00, 0x01});                                    // one tile
  // The tile runs from byte 90 to 154, and the resize fills it with zeros.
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
  // The checksum covers nothing before byte 86, so it stays right when the first eight bytes
  // change.
  std::copy(signature.begin(), signature.end(), expected.begin());
  const Tile blank = BlankTile();
  EXPECT_EQ(EncodeVariableFile(kSignatureTI92Plus, "tiles", std::span(&blank, 1)), expected);
}

TEST(VariableFileEncoding, TwoTiles) {
  Tile light{};  // every pixel silver: the light plane full, the dark plane empty
  std::fill(light.begin(), light.begin() + 32, std::uint8_t{0xFF});
  // With 64 different byte values, any reordering inside a tile shows in the comparison, which a
  // tile of one repeated value would hide.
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
  // Those 139 bytes are the size word and the 137 it counts. This sum fits in 16 bits, so it
  // equals the stored checksum without being cut.
  EXPECT_EQ(ByteSum(bytes.data() + 86, bytes.size() - 88), 10865u);
}

TEST(VariableFileEncoding, NameField) {
  struct Case {
    std::string name;
    Bytes field;  // bytes 64-71
  };
  // Eight characters fill the field and leave no ending zero. Longer names are refused here, not
  // cut as in a tile file.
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
  // In turn: empty, ten characters long, led by a digit, with a space, and with a byte outside
  // ASCII. EncodeTileFile has no such check and takes an empty name or bytes of 0x80 and above.
  for (const std::string name : {"", "longername", "2b", "a b", "t\xE9"}) {
    try {
      EncodeVariableFile(kSignatureTI89, name, PatternTiles(1));
      ADD_FAILURE() << '"' << name << "\" encoded";
    } catch (const BadVariableName& error) {
      // The message must be the very text VariableNameProblem gives for the same name, so that the
      // two cannot drift apart.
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
  // The bytes of the size word 0xFFC9 and of the count 0x03FF add up to 714, and the trailer's 550
  // makes 1264 = 0x04F0, the whole sum for zero tiles. Full tiles add 65472 * 255, which gives
  // 16696624; its low 16 bits are 0xC530, stored as 30 C5.
  for (const Case& c : {Case{0x00, {0xF0, 0x04}}, Case{0xFF, {0x30, 0xC5}}}) {
    std::vector<Tile> tiles(1023);
    for (Tile& tile : tiles) tile.fill(c.fill);
    const Bytes bytes = EncodeVariableFile(kSignatureTI92Plus, "big", tiles);
    ASSERT_EQ(bytes.size(), 97u + 2 + 64 * 1023);  // 65571
    // The file size 65571 is 0x10023 and does not fit in 16 bits, so all four bytes of the field
    // matter. The size word is 2 + 64 * 1023 + 7 = 65481, just 54 below its own limit, which
    // leaves no room for another tile.
    EXPECT_EQ(Bytes(bytes.begin() + 76, bytes.begin() + 80), (Bytes{0x23, 0x00, 0x01, 0x00}));
    EXPECT_EQ(Bytes(bytes.begin() + 84, bytes.begin() + 90),
              (Bytes{0x00, 0x00, 0xFF, 0xC9, 0x03, 0xFF}));
    EXPECT_EQ(Bytes(bytes.end() - 9, bytes.end() - 2), Bytes(kTrailer));
    EXPECT_EQ(bytes[bytes.size() - 2], c.checksum[0]) << int{c.fill};
    EXPECT_EQ(bytes[bytes.size() - 1], c.checksum[1]) << int{c.fill};
  }
}

TEST(VariableFileEncoding, RefusesMoreThan1023Tiles) {
  // 1024 is the first count too many: its size word would be 65545, which cut to 16 bits is 9.
  // 65535 tiles would still fit in a tile file.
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
    // The format is passed as an argument, so the file names need no extension.
    WriteDocument(existing, format, "old", PatternTiles(2));
    const Bytes before = ReadBytes(existing);

    // The refusal has to come before anything reaches the disk: the old file must keep its bytes
    // and no new one may appear, whichever of the two writing functions is called.
    EXPECT_THROW(WriteDocument(existing, format, "big", tooMany), TooManyTiles);
    EXPECT_THROW(WriteDocument(dir.Path("new"), format, "big", tooMany), TooManyTiles);
    EXPECT_THROW(WriteVariableFile(existing, kSignatureTI89, "big", tooMany), TooManyTiles);
    // That this call throws is shown above; here just the message is checked.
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
  // Two bytes of 0xFF already give 0x1FE, so a sum kept in a single byte would fail. A length of 0
  // must give 0.
  for (const SumCase& c : {SumCase{0, 0}, SumCase{1, 0xFF}, SumCase{2, 0x1FE}, SumCase{6, 0x2FE}}) {
    EXPECT_EQ(ByteSum(bytes, c.length), c.sum) << c.length;
  }
  // The sum is 17850000. ByteSum has to return it whole; cutting it to 16 bits is left to the code
  // that stores a checksum.
  const std::vector<std::uint8_t> many(70000, 0xFF);
  EXPECT_EQ(ByteSum(many.data(), many.size()), 70000u * 0xFF) << "no 16-bit wrap";

  struct ReverseCase {
    std::uint32_t in, out;
  };
  // Reversing twice gives the first number back, so each pair is checked in both directions.
  for (const ReverseCase& c :
       {ReverseCase{0, 0}, ReverseCase{0x12345678, 0x78563412}, ReverseCase{0x0000FFC9, 0xC9FF0000},
        ReverseCase{0xFF000001, 0x010000FF}, ReverseCase{0xFFFFFFFF, 0xFFFFFFFF}}) {
    EXPECT_EQ(ReverseBytes32(c.in), c.out) << std::hex << c.in;
    EXPECT_EQ(ReverseBytes32(c.out), c.in) << std::hex << c.out;
  }
}

// Decodes bytes and, written to a file, reads them, expecting both to give
// the same contents.
VariableFileContents DecodeAndRead(const Bytes& bytes, const TempDir& dir) {
  const VariableFileContents decoded = DecodeVariableFile(bytes);
  // The name ends in .89z even when the bytes are a TI-92 Plus file, so the signature read has to
  // come from the contents. Calls that share a directory overwrite this file.
  const std::string path = dir.Path("read.89z");
  WriteBytes(path, bytes);
  const VariableFileContents read = ReadVariableFile(path);
  EXPECT_EQ(read.signature, decoded.signature);
  EXPECT_EQ(read.name, decoded.name);
  EXPECT_EQ(read.tiles, decoded.tiles);
  return decoded;
}

TEST(VariableFileReader, ReadsBackWhatIsWritten) {
  TempDir dir;
  for (std::string_view signature : {kSignatureTI89, kSignatureTI92Plus}) {
    for (std::size_t count : {1u, 5u, 1023u}) {
      SCOPED_TRACE(std::string(signature) + ", " + std::to_string(count) + " tiles");
      std::vector<Tile> tiles = PatternTiles(count, 17);
      tiles.back().fill(0xFF);  // the checksum's 16 bits overflow for the large set
      const std::string path = dir.Path("set");
      WriteVariableFile(path, signature, "Set5", tiles);
      const VariableFileContents read = ReadVariableFile(path);
      EXPECT_EQ(read.signature, signature);
      EXPECT_EQ(read.name, "Set5");
      EXPECT_EQ(read.tiles, tiles);
      EXPECT_EQ(DecodeVariableFile(ReadBytes(path)).tiles, tiles);
    }
  }
}

// The checksum older versions wrote left out the size word: the one-tile
// file as they wrote it ends in 27 02 (551) instead of 70 02 (624).
TEST(VariableFileReader, OpensTheOlderChecksum) {
  Bytes old = OneBlankTileTI89();
  // Bytes 161 and 162 are the last two of the 163. The sums differ by the bytes of the size word,
  // 0x00 + 0x49 = 73.
  old[161] = 0x27;
  old[162] = 0x02;
  TempDir dir;
  const VariableFileContents read = DecodeAndRead(old, dir);
  EXPECT_EQ(read.name, "tiles");
  EXPECT_EQ(read.tiles, std::vector<Tile>{BlankTile()});
}

TEST(VariableFileReader, AcceptsWhatOtherProgramsMayWriteDifferently) {
  TempDir dir;
  for (const auto& file : AcceptedFiles()) {
    SCOPED_TRACE(file.what);
    // DecodeAndRead shows that decoding and reading agree; the values kept with each sample show
    // that they are also right.
    const VariableFileContents read = DecodeAndRead(file.bytes, dir);
    EXPECT_EQ(read.signature, file.signature);
    EXPECT_EQ(read.name, file.name);
    EXPECT_EQ(read.tiles, file.tiles);
  }
}

TEST(VariableFileReader, NameIsTheFieldUpToTheFirstZero) {
  Bytes bytes = EncodeVariableFile(kSignatureTI89, "abcdefgh", PatternTiles(1));
  TempDir dir;
  EXPECT_EQ(DecodeAndRead(bytes, dir).name, "abcdefgh") << "all eight bytes, no zero";
  // The name lies before byte 86, where the checksum starts, so the file stays valid without a new
  // sum.
  bytes[67] = 0;  // "abc", then zero, then "efgh"
  EXPECT_EQ(DecodeAndRead(bytes, dir).name, "abc");
  bytes[64] = 0xE9;  // the reader takes the bytes as they are; the name is not checked
  // The expected literal is split after \xE9 because b and c are hex digits and would be taken as
  // part of the escape.
  EXPECT_EQ(DecodeAndRead(bytes, dir).name,
            "\xE9"
            "bc");
}

// Each case changes a valid file (two tiles, TI-89, 227 bytes) the way a
// fault or another program would, and names the refusal expected. Unless a
// case is about the checksum, the checksum is made right again, so that the
// fault itself is what the reader finds.
TEST(VariableFileReader, RefusesDamagedAndForeignFiles) {
  const Bytes valid = EncodeVariableFile(kSignatureTI89, "two", PatternTiles(2, 5));
  // Two tiles give 99 + 64 * 2 bytes. The offsets and cuts below are worked out for this length
  // and would miss their fields in a file of another size.
  ASSERT_EQ(valid.size(), 227u);
  // The change is made to a copy, so the cases do not affect each other. PutChecksum writes into
  // the last two bytes whatever the header says, so a case that adds bytes after the checksum has
  // to pass false.
  const auto changed = [&valid](const std::function<void(Bytes&)>& change, bool fixSum = true) {
    Bytes bytes = valid;
    change(bytes);
    if (fixSum) PutChecksum(bytes);
    return bytes;
  };
  const auto signature = [&](std::string_view text) {
    return changed([text](Bytes& b) { std::copy(text.begin(), text.end(), b.begin()); });
  };
  const auto cut = [&valid](std::size_t size) {
    return Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
  };
  const auto tag = [&](std::initializer_list<std::uint8_t> last7) {
    // The trailer begins nine bytes before the end, ahead of the two checksum bytes. The tag is
    // the text between its two zeros, which is why L, E, 0, T, I, 0, 0xF8 is reported as "TI".
    return changed([last7](Bytes& b) { std::copy(last7.begin(), last7.end(), b.end() - 9); });
  };
  const std::string cutShort = "The file is cut short";
  // Two sums are accepted, from byte 86 and from byte 88. One that starts at 90 leaves out the
  // tile count as well and comes out 139 below the first and 2 below the second, so it must fail.
  const std::string badSum = "The checksum does not match";
  // A group file's header: its entries of the given types, 16 bytes each
  // from byte 60, then the file size, 0xA5 0x5A and the variables' data.
  const auto group = [&valid](std::initializer_list<std::uint8_t> types) {
    Bytes bytes(valid.begin(), valid.begin() + 60);
    // The stored count includes the folders, while the message does not: types 0x1F, 0x1C, 0x00
    // are stored as 3 and reported as 2 variables.
    PutLe16(bytes, 58, static_cast<std::uint32_t>(types.size()));
    for (const std::uint8_t type : types) {
      // The entry's data offset stays zero, which would point into the header. The expected
      // messages therefore need the group to be recognised before any offset is checked.
      Bytes entry(16, 0);
      std::copy_n("name", 4, entry.begin() + 4);
      entry[12] = type;
      bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    // The four zeros hold the place of the file size, which is written below once the length is
    // known. They follow the last entry: at 60 + 16 = 76 for one entry, as in a single variable's
    // file, and at 92 for two.
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0xA5, 0x5A});
    bytes.resize(bytes.size() + 64 * types.size(), 0x11);
    PutLe32(bytes, 60 + 16 * types.size(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
  };

  struct Case {
    std::string what;
    Bytes bytes;
    std::string message;
  };
  // Seven bytes cannot hold a signature, so they are no calculator file, while eight with nothing
  // after them are a file cut short. Raising the size word by 64 to 201 would end the variable at
  // 88 + 201 = 289, past the end; lowering it to 73 ends the file at 163, not at the 227 the
  // header gives. For three tiles the size would have to be 201, not 137. The largest data offset
  // must not wrap round: in 32 bits, 0xFFFFFFFF + 4 is 3.
  const Case cases[] = {
      {"no bytes", {}, "The file is not a calculator variable file"},
      {"a tile file", EncodeTileFile("two", PatternTiles(2)),
       "The file is not a calculator variable file"},
      {"a signature without its last star", signature("**TI89*_"),
       "The file is not a calculator variable file"},
      {"seven bytes of a signature", cut(7), "The file is not a calculator variable file"},
      {"a TI-83 Plus file", signature("**TI83F*"),
       "The file is for another calculator (**TI83F*); only TI-89, TI-92 Plus and Voyage 200 "
       "files hold tile sets"},
      {"a TI-92 file", signature("**TI92**"),
       "The file is for another calculator (**TI92**); only TI-89, TI-92 Plus and Voyage 200 "
       "files hold tile sets"},
      {"unprintable bytes in the signature",
       signature("**TI\x01\xFF"
                 "9*"),
       "The file is for another calculator (**TI??9*); only TI-89, TI-92 Plus and Voyage 200 "
       "files hold tile sets"},
      // A group's entries count its folders (type 0x1F) too.
      {"a group of a folder and a variable", group({0x1F, 0x1C}),
       "The file is a group of one variable in a folder, not one variable"},
      {"a group of a folder and two variables", group({0x1F, 0x1C, 0x00}),
       "The file is a group of 2 variables, not one variable"},
      {"a group of two folders and three variables", group({0x1F, 0x1C, 0x1C, 0x1F, 0x12}),
       "The file is a group of 3 variables, not one variable"},
      {"a group of folders only", group({0x1F, 0x1F}), "The file holds no variable"},
      {"a group of 300 entries cut short", changed([](Bytes& b) { PutLe16(b, 58, 300); }),
       cutShort},
      {"no entry", changed([](Bytes& b) { PutLe16(b, 58, 0); }), "The file holds no variable"},
      {"a program", changed([](Bytes& b) { b[72] = 0x12; }),
       "The variable is of type 0x12, not a tile set (0x1C)"},
      {"a string", changed([](Bytes& b) { b[72] = 0x0C; }),
       "The variable is of type 0x0C, not a tile set (0x1C)"},
      {"another tag", tag({0x00, 'P', 'I', 'C', 'T', 0x00, 0xF8}),
       "The variable is tagged \"PICT\", not \"TILE\""},
      {"a shorter tag", tag({'L', 'E', 0x00, 'T', 'I', 0x00, 0xF8}),
       "The variable is tagged \"TI\", not \"TILE\""},
      {"the tag in lower case", tag({0x00, 't', 'i', 'l', 'e', 0x00, 0xF8}),
       "The variable is tagged \"tile\", not \"TILE\""},
      {"no tag marker at the end", tag({0x00, 'T', 'I', 'L', 'E', 0x00, 0xF9}),
       "The variable has no \"TILE\" tag"},
      {"no zero before the tag", tag({0x01, 'T', 'I', 'L', 'E', 0x00, 0xF8}),
       "The variable has no \"TILE\" tag"},
      {"three tiles counted, two there", changed([](Bytes& b) { b[89] = 3; }),
       "The tile count (3) does not match the variable's size (137 bytes)"},
      {"one tile counted, two there", changed([](Bytes& b) { b[89] = 1; }),
       "The tile count (1) does not match the variable's size (137 bytes)"},
      {"258 tiles counted (the high byte)", changed([](Bytes& b) { b[88] = 1; }),
       "The tile count (258) does not match the variable's size (137 bytes)"},
      {"no tiles", EncodeVariableFile(kSignatureTI89, "none", {}), "The variable holds no tiles"},
      {"signature only", cut(8), cutShort},
      {"cut in the entry count", cut(59), cutShort},
      {"cut in the header", cut(81), cutShort},
      {"cut in the size word", cut(87), cutShort},
      {"cut in the tiles", cut(150), cutShort},
      {"no checksum", cut(225), cutShort},
      {"half a checksum", cut(226), cutShort},
      {"the file size field past the end", changed([](Bytes& b) { PutLe32(b, 76, 228); }),
       cutShort},
      {"the file size field far past the end",
       changed([](Bytes& b) { PutLe32(b, 76, 0xFFFFFFFF); }), cutShort},
      {"the data offset past the end", changed([](Bytes& b) { PutLe32(b, 60, 0x10000); }),
       cutShort},
      {"the data offset at the last bytes", changed([](Bytes& b) { PutLe32(b, 60, 222); }),
       cutShort},
      {"the largest data offset", changed([](Bytes& b) { PutLe32(b, 60, 0xFFFFFFFF); }), cutShort},
      {"the variable's size past the end", changed([](Bytes& b) { b[87] += 64; }), cutShort},
      {"the largest variable size", changed([](Bytes& b) { b[86] = b[87] = 0xFF; }), cutShort},
      {"the data offset in the header", changed([](Bytes& b) { PutLe32(b, 60, 81); }),
       "The variable's data starts inside the header"},
      {"the file size field short of the checksum", changed([](Bytes& b) { b[76] -= 1; }),
       "The file size in the header does not match the variable's size"},
      {"bytes after the checksum that the file size counts",
       changed(
           [](Bytes& b) {
             // The header now counts 229 bytes, but the size word still ends the file at 227, so
             // the two disagree. Padding is accepted when the header leaves it out, as in the
             // padded sample.
             b.resize(b.size() + 2, 0);
             b[76] += 2;
           },
           false),
       "The file size in the header does not match the variable's size"},
      {"the variable's size a tile short", changed([](Bytes& b) { b[87] -= 64; }),
       "The file size in the header does not match the variable's size"},
      {"a tile byte changed", changed([](Bytes& b) { b[100] ^= 0x10; }, false), badSum},
      {"the checksum's low byte", changed([](Bytes& b) { b[225] += 1; }, false), badSum},
      {"the checksum's high byte", changed([](Bytes& b) { b[226] ^= 0x80; }, false), badSum},
      {"a sum that leaves out the tile count too",
       changed([](Bytes& b) { testing::PutSum(b, 90, 225); }, false), badSum},
      // What a file is comes before whether it is intact.
      {"a tag changed, the checksum left as it was", changed([](Bytes& b) { b[220] = 'X'; }, false),
       "The variable is tagged \"TXLE\", not \"TILE\""},
  };

  TempDir dir;
  // The bytes mostly carry a TI-89 signature under this other extension; the refusals must follow
  // from the contents.
  const std::string path = dir.Path("bad.9xz");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      DecodeVariableFile(c.bytes);
      ADD_FAILURE() << "decoded";
    } catch (const BadCalculatorFile& error) {
      // The whole message is compared, and reading the same bytes from a file must give the same
      // one. The path is empty here because decoding knows of no file.
      EXPECT_EQ(error.what(), c.message);
      EXPECT_EQ(error.Path(), "");
    }
    WriteBytes(path, c.bytes);
    try {
      ReadVariableFile(path);
      ADD_FAILURE() << "read";
    } catch (const BadCalculatorFile& error) {
      EXPECT_EQ(error.what(), c.message);
      EXPECT_EQ(error.Path(), path);
    }
  }
}

TEST(VariableFileReader, RefusalsAreFileErrorsApartFromSystemErrors) {
  // A handler for FileError also receives refused contents, while one for IoError must get system
  // failures and not these.
  static_assert(std::is_base_of_v<FileError, BadCalculatorFile>);
  static_assert(!std::is_base_of_v<IoError, BadCalculatorFile>);
  TempDir dir;
  try {
    ReadVariableFile(dir.Path("missing.89z"));
    ADD_FAILURE() << "read";
  } catch (const IoError& error) {
    // A missing file is a system error that keeps its errno value and the path it was asked for.
    EXPECT_EQ(error.Code(), ENOENT);
    EXPECT_EQ(error.Path(), dir.Path("missing.89z"));
  }
}

}  // namespace
}  // namespace kestrova
