/*
 * Checks the tile file format in memory, through EncodeTileFile and DecodeTileFile, and on disk,
 * through WriteTileFile and ReadTileFile. The layout tested is an 8-byte name field padded with
 * zeros, a 16-bit tile count with the low byte first, then 64 bytes for each tile. Tests of
 * refused contents give the same bytes to the decoder and, through a file, to the reader; both
 * must throw the same type, and the reader's error also carries the path. Tests that write files
 * do so in a TempDir of their own, so they share no state and need no order.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

namespace kestrova {
namespace {

using testing::ListDir;
using testing::PatternTile;
using testing::PatternTiles;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// A header with the given name field and count field, followed by `tileBytes`
// bytes of tile data.
std::vector<std::uint8_t> RawTileFile(std::uint16_t count, std::size_t tileBytes) {
  // The name is fixed, so the outcome depends on the count and the tile data alone. The two need
  // not agree: RawTileFile(3, 191) announces three tiles but carries one byte less than they take.
  std::vector<std::uint8_t> bytes = {'r', 'a', 'w', 0, 0, 0, 0, 0};
  bytes.push_back(static_cast<std::uint8_t>(count & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(count >> 8));
  for (std::size_t i = 0; i < tileBytes; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 5 + 3));
  return bytes;
}

TEST(TileFileEncoding, OneBlankTileNamedTiles) {
  // Ten header bytes and one tile of 64 make 74; the resize supplies the tile's zeros.
  std::vector<std::uint8_t> expected = {0x74, 0x69, 0x6C, 0x65, 0x73, 0x00, 0x00, 0x00, 0x01, 0x00};
  expected.resize(74, 0x00);
  const Tile blank = BlankTile();
  EXPECT_EQ(EncodeTileFile("tiles", std::span(&blank, 1)), expected);
}

TEST(TileFileEncoding, NameField) {
  struct Case {
    std::string name;
    std::vector<std::uint8_t> field;  // bytes 0-7
    std::string readBack;
  };
  // Encoding cuts a long name to eight bytes without an error and fills a short one with zeros, so
  // a name of eight has no ending zero. Bytes of 0x80 and above pass unchanged both ways.
  const Case cases[] = {
      {"abcdefgh", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, "abcdefgh"},
      {"q", {'q', 0, 0, 0, 0, 0, 0, 0}, "q"},
      {"abcdefghijk", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, "abcdefgh"},
      {"\x80\xFF\xE9z", {0x80, 0xFF, 0xE9, 'z', 0, 0, 0, 0}, "\x80\xFF\xE9z"},
      {"\xC3\xA9\xFE\x81\x90\xA0\xB0\xF0",
       {0xC3, 0xA9, 0xFE, 0x81, 0x90, 0xA0, 0xB0, 0xF0},
       "\xC3\xA9\xFE\x81\x90\xA0\xB0\xF0"},
      {"", {0, 0, 0, 0, 0, 0, 0, 0}, ""},
  };
  const std::vector<Tile> tiles = {PatternTile(1)};
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes = EncodeTileFile(c.name, tiles);
    ASSERT_EQ(bytes.size(), 74u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8), c.field) << c.name;
    // The count follows the name field directly, so a name of eight or more characters must not
    // run over into it.
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(DecodeTileFile(bytes).name, c.readBack) << c.name;
  }
}

TEST(TileFileEncoding, NameStopsAtTheFirstZeroByte) {
  std::vector<std::uint8_t> bytes = {'a', 'b', 0, 'c', 'd', 0, 0, 'e', 1, 0};
  // The count above is 1, so the decoder needs one tile's worth of bytes; without them it would
  // refuse the size instead of returning a name.
  bytes.resize(74, 0);
  EXPECT_EQ(DecodeTileFile(bytes).name, "ab");
}

TEST(TileFileEncoding, CountIsLittleEndian) {
  struct Case {
    std::size_t count;
    std::uint8_t low, high;
  };
  // 258 is 0x0102 and must be stored as 02 01, which shows up swapped bytes or a lost high byte.
  // 65535 is the largest count and gives 10 + 64 * 65535 = 4194250 bytes.
  for (const Case& c : {Case{1, 0x01, 0x00}, Case{258, 0x02, 0x01}, Case{65535, 0xFF, 0xFF}}) {
    const std::vector<Tile> tiles = PatternTiles(c.count);
    const std::vector<std::uint8_t> bytes = EncodeTileFile("n", tiles);
    ASSERT_EQ(bytes.size(), 10 + 64 * c.count);
    EXPECT_EQ(bytes[8], c.low) << c.count;
    EXPECT_EQ(bytes[9], c.high) << c.count;
    EXPECT_EQ(DecodeTileFile(bytes).tiles, tiles) << c.count;
  }
}

// The count field holds at most 65535: a larger set is refused rather than
// written with its count cut short.
TEST(TileFileEncoding, RefusesMoreTilesThanTheCountHolds) {
  // The low 16 bits of 65536 are zero, so a count cut short would describe a file with no tiles.
  const std::vector<Tile> tooMany(65536);
  try {
    EncodeTileFile("big", tooMany);
    ADD_FAILURE() << "encoded";
  } catch (const TooManyTiles& error) {
    EXPECT_STREQ(error.what(), "A tile file holds at most 65535 tiles; this set has 65536.");
  }

  // A refused set must leave the disk as it was. The exact directory listing shows that new.t16
  // was not created and that no temporary file stayed behind.
  TempDir dir;
  const std::string existing = dir.Path("old.t16");
  WriteTileFile(existing, "old", PatternTiles(2));
  const std::vector<std::uint8_t> before = ReadBytes(existing);
  EXPECT_THROW(WriteTileFile(existing, "big", tooMany), TooManyTiles);
  EXPECT_THROW(WriteTileFile(dir.Path("new.t16"), "big", tooMany), TooManyTiles);
  EXPECT_EQ(ReadBytes(existing), before);
  EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"old.t16"});
}

TEST(TileFile, WriteThenReadKeepsTilesInOrder) {
  TempDir dir;
  const std::string path = dir.Path("set.t16");
  std::vector<Tile> tiles = PatternTiles(5, 40);
  tiles.push_back(BlankTile());
  Tile full;
  full.fill(0xFF);
  tiles.push_back(full);

  WriteTileFile(path, "sprites", tiles);
  // The file must hold exactly the encoder's bytes, which makes the encoding tests above count for
  // files on disk too.
  EXPECT_EQ(ReadBytes(path), EncodeTileFile("sprites", tiles));
  const TileFileContents read = ReadTileFile(path);
  EXPECT_EQ(read.name, "sprites");
  EXPECT_EQ(read.tiles, tiles);
}

TEST(TileFileReader, RefusesASizeThatDoesNotFitTheCount) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> nine = RawTileFile(1, 0);
  nine.pop_back();
  // A file is refused if it is shorter than the header, if its count is 0 even with a tile behind
  // it, or if it has fewer than 64 bytes for each tile counted. The count 0x0201 is 513 and needs
  // 10 + 64 * 513 = 32842 bytes where 138 are present; a reader that took just the low byte would
  // see one tile and accept the file.
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0x01}},
      {"nine bytes", nine},
      {"count 0, header only", RawTileFile(0, 0)},
      {"count 0 followed by a tile", RawTileFile(0, 64)},
      {"count 1, one byte short", RawTileFile(1, 63)},
      {"count 1, header only", RawTileFile(1, 0)},
      {"count 3, one byte short", RawTileFile(3, 3 * 64 - 1)},
      {"count 513 (high byte set), 2 tiles", RawTileFile(0x0201, 2 * 64)},
      {"count 65535, one tile", RawTileFile(0xFFFF, 64)},
  };
  TempDir dir;
  const std::string path = dir.Path("bad.t16");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      DecodeTileFile(c.bytes);
      ADD_FAILURE() << "decoded";
    } catch (const BadFileSize& error) {
      EXPECT_STREQ(error.what(), "Bad file size");
      // Decoding has no file to name, so the path is empty; ReadTileFile must fill in its own.
      EXPECT_EQ(error.Path(), "");
    }
    WriteBytes(path, c.bytes);
    try {
      ReadTileFile(path);
      ADD_FAILURE() << "read";
    } catch (const BadFileSize& error) {
      EXPECT_STREQ(error.what(), "Bad file size");
      EXPECT_EQ(error.Path(), path);
    } catch (const IoError& error) {
      ADD_FAILURE() << "reported as a system error: " << error.what();
    }
  }
}

TEST(TileFileReader, SizeRefusalsAndSystemErrorsAreDifferentKinds) {
  // Neither type may derive from the other, or a handler for failed reads would also catch
  // malformed files, or the reverse.
  static_assert(!std::is_base_of_v<IoError, BadFileSize>);
  static_assert(!std::is_base_of_v<BadFileSize, IoError>);
  TempDir dir;
  EXPECT_THROW(ReadTileFile(dir.Path("missing.t16")), IoError);
  WriteBytes(dir.Path("short.t16"), RawTileFile(2, 64));
  EXPECT_THROW(ReadTileFile(dir.Path("short.t16")), BadFileSize);
}

TEST(TileFileReader, IgnoresBytesAfterTheLastTile) {
  const std::vector<Tile> tiles = PatternTiles(2, 7);
  std::vector<std::uint8_t> bytes = EncodeTileFile("extra", tiles);
  // Five loose bytes, less than a tile. With the 64 added next the file has 207 bytes, but the
  // count of 2 ends the tiles at byte 138.
  for (std::uint8_t b : {0x01, 0x02, 0xFF, 0x00, 0x55}) bytes.push_back(b);
  // A whole extra tile's worth as well, which the count does not cover.
  bytes.resize(bytes.size() + 64, 0xAB);

  TempDir dir;
  WriteBytes(dir.Path("extra.t16"), bytes);
  for (const TileFileContents& read :
       {DecodeTileFile(bytes), ReadTileFile(dir.Path("extra.t16"))}) {
    EXPECT_EQ(read.name, "extra");
    EXPECT_EQ(read.tiles, tiles);
  }
}

TEST(TileFileReader, ReportsSystemErrorsWithTheSystemsDescription) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.Path("folder.t16").c_str(), 0755), 0);
  struct Case {
    std::string path;
    int code;
    const char* message;
  };
  // A directory gives the system's own EISDIR, unlike the FIFOs, sockets and devices further down,
  // which are refused as NotRegularFile.
  const Case cases[] = {
      {dir.Path("missing.t16"), ENOENT, "No such file or directory"},
      {dir.Path("no-folder/a.t16"), ENOENT, "No such file or directory"},
      {dir.Path("folder.t16"), EISDIR, "Is a directory"},
      {"", ENOENT, "No such file or directory"},
  };
  for (const Case& c : cases) {
    try {
      ReadTileFile(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const IoError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.path;
      EXPECT_EQ(error.Code(), c.code) << c.path;
      EXPECT_EQ(error.Path(), c.path);
    }
  }
}

TEST(TileFileReader, ReportsAnUnreadableFile) {
  TempDir dir;
  const std::string path = dir.Path("locked.t16");
  const Tile blank = BlankTile();
  WriteTileFile(path, "locked", std::span(&blank, 1));
  // Mode 0 is set once the file is written, and makes opening it fail for an ordinary user.
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  // Without privileges, so that the permission applies even to root.
  const std::string result = testing::RunInChild(
      [&] {
        ReadTileFile(path);
        return std::string("read");
      },
      /*dropPrivileges=*/true);
  if (result == testing::kCannotDropPrivileges) GTEST_SKIP() << result;
  EXPECT_EQ(result, "threw: Permission denied");
}

// Bytes that begin like a file the calculators' link programs write.
TEST(CalculatorSignature, Recognised) {
  struct Case {
    std::string start;
    bool calculator;
  };
  // The accepted starts are eight bytes long: "**TI", three more bytes and a final star. Near
  // misses must fail, such as seven bytes, an x in place of the last star, or lower case.
  const Case cases[] = {
      {"**TI89**", true},  {"**TI92P*", true},  {"**TI92**", true},   {"**TI73**", true},
      {"**TI82**", true},  {"**TI83**", true},  {"**TI83F*", true},   {"**TI85**", true},
      {"**TI86**", true},  {"**TIFL**", true},  {"**TI89*", false},   {"**TI", false},
      {"", false},         {"**TI89*x", false}, {"*TI89***", false},  {"**ti89**", false},
      {"* TI89**", false}, {"TI89****", false}, {"sprites\0", false},
  };
  for (const Case& c : cases) {
    // The span has the string's own length without padding, so the short cases require a length
    // check before eight bytes are compared.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.start.data()),
                                              c.start.size());
    EXPECT_EQ(HasCalculatorSignature(bytes), c.calculator) << c.start;
  }
}

// A calculator file is never taken for a tile file, even where its bytes
// would pass as one, nor reported as a tile file of a bad size.
TEST(TileFileReader, RefusesCalculatorFiles) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // "**TI92**" followed by a count of 1 and one tile: a well-formed tile file
  // but for its first bytes.
  std::vector<std::uint8_t> posing = {'*', '*', 'T', 'I', '9', '2', '*', '*', 1, 0};
  posing.resize(10 + 64, 0x11);
  std::vector<std::uint8_t> flash = {'*', '*', 'T', 'I', 'F', 'L', '*', '*'};
  // Bytes 8 and 9 give a count of 0x0101 = 257, which needs 16458 bytes. With 200 present the size
  // check would also refuse the file, but as BadFileSize, so the signature has to be looked at
  // first. The same goes for the last two cases, which are shorter than a header.
  flash.resize(200, 0x01);
  const Case cases[] = {
      {"TI-89 file", EncodeVariableFile(kSignatureTI89, "tiles", PatternTiles(3))},
      {"TI-92 Plus file", EncodeVariableFile(kSignatureTI92Plus, "tiles", PatternTiles(1))},
      {"a signature that passes as a tile file", posing},
      {"a flash file", flash},
      {"the signature alone", {'*', '*', 'T', 'I', '8', '3', 'F', '*'}},
      {"the signature and a byte", {'*', '*', 'T', 'I', '8', '5', '*', '*', 2}},
  };
  TempDir dir;
  const std::string path = dir.Path("game.89z");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      DecodeTileFile(c.bytes);
      ADD_FAILURE() << "decoded";
    } catch (const CalculatorFile& error) {
      EXPECT_STREQ(error.what(), "This is a calculator variable file, not a tile file");
      EXPECT_EQ(error.Path(), "");
    }
    WriteBytes(path, c.bytes);
    try {
      ReadTileFile(path);
      ADD_FAILURE() << "read";
    } catch (const CalculatorFile& error) {
      EXPECT_EQ(error.Path(), path);
    }
  }
}

// Something that is not a regular file is refused without reading from it:
// a FIFO with no writer would hold the reader up for ever, /dev/zero would
// never end. The reads run in a child that an alarm ends, so a reader that
// waits fails the test instead of hanging it.
TEST(TileFileReader, ReadsOnlyRegularFiles) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.Path("fifo.t16").c_str(), 0644), 0);
  // The target is relative and resolves in the link's own directory. The reader has to judge what
  // the link leads to but report the link's path.
  ASSERT_EQ(::symlink("fifo.t16", dir.Path("link.t16").c_str()), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir.Path("socket.t16");
  // Strictly less, so that a zero remains in sun_path after the copied path.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  // Binding creates the socket file, and closing the descriptor does not remove it, so it is still
  // there for the reader.
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(sock);

  for (const std::string& path :
       {dir.Path("fifo.t16"), dir.Path("link.t16"), dir.Path("socket.t16"),
        std::string("/dev/null"), std::string("/dev/zero")}) {
    const std::string result = testing::RunInChild(
        [&] {
          ::alarm(10);
          // An exception cannot cross from the child to the parent, so it is turned into text
          // here, with the path included for the parent to check.
          try {
            ReadTileFile(path);
          } catch (const NotRegularFile& error) {
            return "not regular: " + error.Path() + ": " + error.what();
          }
          return std::string("read");
        },
        /*dropPrivileges=*/false);
    EXPECT_EQ(result, "not regular: " + path + ": Not a regular file");
  }
}

}  // namespace
}  // namespace kestrova
