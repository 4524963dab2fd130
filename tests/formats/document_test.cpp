/*
 * Checks that a document written in any of the known formats reads back unchanged, and that
 * unusable input is refused with the fitting error and path. Files are made with WriteDocument or
 * the encoders inside a TempDir, sometimes renamed or damaged, then read from disk by ReadDocument
 * and, in most tests of content, decoded from memory by DecodeDocument, which must give the same
 * result. The bytes decide the format, and the path only separates Voyage 200 from TI-92 Plus and
 * labels the errors. Reads that might block run in a child process. Each test makes its own
 * folder, so they share no state.
 */
#include "kestrova/document.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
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

using testing::PatternTiles;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

using Bytes = std::vector<std::uint8_t>;

// Reads path, and decodes its bytes under the same name, expecting the same.
DocumentContents ReadAndDecode(const std::string& path) {
  const DocumentContents read = ReadDocument(path);
  // The same path must be passed here, because its extension can change the format found even when
  // the bytes are equal.
  const DocumentContents decoded = DecodeDocument(ReadBytes(path), path);
  EXPECT_EQ(decoded.format, read.format);
  EXPECT_EQ(decoded.name, read.name);
  EXPECT_EQ(decoded.tiles, read.tiles);
  return read;
}

TEST(Document, ReadsBackEveryFormat) {
  TempDir dir;
  for (FileFormat format : kAllFormats) {
    for (std::size_t count : {1u, 5u, 1023u}) {
      // The path depends on the format alone, so the files of 5 and 1023 tiles each replace the
      // smaller one before them. The matching extension is needed too: a Voyage 200 file under
      // another extension would read back as TI-92 Plus.
      const std::string path = dir.Path("doc." + std::string(Extension(format)));
      SCOPED_TRACE(path + ", " + std::to_string(count) + " tiles");
      std::vector<Tile> tiles = PatternTiles(count, 31);
      // With a count of 1 this makes the whole tile data 0xFF, so a document of one repeated byte
      // value has to survive as well.
      tiles.front().fill(0xFF);
      WriteDocument(path, format, "Doc1", tiles);
      const DocumentContents read = ReadAndDecode(path);
      EXPECT_EQ(read.format, format);
      EXPECT_EQ(read.name, "Doc1");
      EXPECT_EQ(read.tiles, tiles);
    }
  }
}

// The content says which kind of file it is; the name only tells the
// Voyage 200's files from the TI-92 Plus's, whose bytes are the same.
TEST(Document, DecidesByTheContentNotTheName) {
  const std::vector<Tile> tiles = PatternTiles(3, 8);
  struct Case {
    FileFormat written;
    std::string name;
    FileFormat read;
  };
  // A Voyage 200 document renamed calc.9xz, or calc with no extension, reads as TI-92 Plus, while
  // a TI-92 Plus document renamed calc.V2Y reads as Voyage 200, whatever the letter case. TI-89
  // and tile files keep their format under each name tried.
  const Case cases[] = {
      {FileFormat::TI89, "calc.t16", FileFormat::TI89},
      {FileFormat::TI89, "calc.v2y", FileFormat::TI89},
      {FileFormat::TI92Plus, "calc.t16", FileFormat::TI92Plus},
      {FileFormat::TI92Plus, "calc.v2y", FileFormat::Voyage200},
      {FileFormat::TI92Plus, "calc.V2Y", FileFormat::Voyage200},
      {FileFormat::Voyage200, "calc.9xz", FileFormat::TI92Plus},
      {FileFormat::Voyage200, "calc.89z", FileFormat::TI92Plus},
      {FileFormat::Voyage200, "calc", FileFormat::TI92Plus},
      {FileFormat::TileFile, "tiles.89z", FileFormat::TileFile},
      {FileFormat::TileFile, "tiles.v2y", FileFormat::TileFile},
      {FileFormat::TileFile, "tiles", FileFormat::TileFile},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.Path(c.name);
    SCOPED_TRACE(c.name + " written as " + std::string(Extension(c.written)));
    // Written under its own extension, then renamed.
    const std::string written = dir.Path("written." + std::string(Extension(c.written)));
    // The stored name differs from both file names, so getting "sprites" back shows that it comes
    // from the content.
    WriteDocument(written, c.written, "sprites", tiles);
    ASSERT_EQ(::rename(written.c_str(), path.c_str()), 0);
    const DocumentContents read = ReadAndDecode(path);
    EXPECT_EQ(read.format, c.read);
    EXPECT_EQ(read.name, "sprites");
    EXPECT_EQ(read.tiles, tiles);
    ::unlink(path.c_str());
  }
}

// Each reader's refusal, under the name given: a calculator file is never
// tried as a tile file, nor the other way round.
TEST(Document, RefusesWithTheReaderThatFitsTheContent) {
  Bytes damaged = EncodeVariableFile(kSignatureTI92Plus, "bad", PatternTiles(2));
  // Two tiles take 128 bytes, so offset 100 exists. Flipping one bit there keeps the length and
  // the signature, which leaves the checksum to give the damage away.
  damaged[100] ^= 0x01;
  Bytes foreign = EncodeVariableFile(kSignatureTI89, "other", PatternTiles(1));
  const std::string ti83 = "**TI83F*";
  // Replaces exactly the first 8 bytes, so the rest is still a well-formed TI-89 file and only the
  // signature can be the reason for refusal.
  std::copy(ti83.begin(), ti83.end(), foreign.begin());
  Bytes shortTiles = EncodeTileFile("short", PatternTiles(2));
  shortTiles.pop_back();
  struct Case {
    std::string what;
    Bytes bytes;
    std::string name;
    std::string message;
  };
  // Eight bytes are enough to be recognised as a calculator file, so that cut gives "The file is
  // cut short". With seven, or none, the content counts as a tile file and fails on its size, even
  // under a calculator extension.
  const Case cases[] = {
      {"a damaged calculator file", damaged, "bad.t16", "The checksum does not match"},
      {"another calculator's file", foreign, "other.89z",
       "The file is for another calculator (**TI83F*); only TI-89, TI-92 Plus and Voyage 200 "
       "files hold tile sets"},
      {"a calculator file cut to its signature", Bytes(damaged.begin(), damaged.begin() + 8),
       "cut.v2y", "The file is cut short"},
      {"a tile file a byte short", shortTiles, "short.89z", "Bad file size"},
      {"seven bytes", Bytes(damaged.begin(), damaged.begin() + 7), "seven.89z", "Bad file size"},
      {"nothing", {}, "empty.v2y", "Bad file size"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Path(c.name);
    WriteBytes(path, c.bytes);
    // Tells which of the two handlers below is the right one for this content, so an error of the
    // wrong type fails even if its text matches.
    const bool calculator = HasCalculatorSignature(c.bytes);
    for (const bool fromFile : {true, false}) {
      try {
        if (fromFile) {
          ReadDocument(path);
        } else {
          DecodeDocument(c.bytes, path);
        }
        ADD_FAILURE() << "read";
      } catch (const BadCalculatorFile& error) {
        EXPECT_TRUE(calculator);
        EXPECT_EQ(error.what(), c.message);
        EXPECT_EQ(error.Path(), path);
      } catch (const BadFileSize& error) {
        EXPECT_FALSE(calculator);
        EXPECT_EQ(error.what(), c.message);
        EXPECT_EQ(error.Path(), path);
      }
    }
  }
}

// The tile file reader itself still refuses calculator files: it is what
// reads a tile file and nothing else.
TEST(Document, TheTileFileReaderStillRefusesCalculatorFiles) {
  TempDir dir;
  const std::string path = dir.Path("calc.t16");
  WriteDocument(path, FileFormat::TI89, "calc", PatternTiles(2));
  // The same file goes to both readers, and its .t16 name suits a tile file, so the refusal rests
  // on the content.
  EXPECT_THROW(ReadTileFile(path), CalculatorFile);
  EXPECT_EQ(ReadDocument(path).format, FileFormat::TI89);
}

// What is not a regular file is refused at once, as the tile file reader
// refuses it; the reads run in a child that an alarm ends, so a reader that
// waited would fail the test instead of hanging it.
TEST(Document, ReadsOnlyRegularFiles) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.Path("fifo.89z").c_str(), 0644), 0);
  // The target is relative to the link's own folder. The link leads to the FIFO, so a reader has
  // to judge what the link points at.
  ASSERT_EQ(::symlink("fifo.89z", dir.Path("link.v2y").c_str()), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir.Path("socket.t16");
  // Strictly less, so that the zeroed address keeps a terminating null after the copied path.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  // Binding is what creates the socket's entry in the folder, and the entry stays after the
  // descriptor is closed.
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(sock);

  for (const std::string& path : {dir.Path("fifo.89z"), dir.Path("link.v2y"), socketPath,
                                  std::string("/dev/null"), std::string("/dev/zero")}) {
    for (const bool document : {true, false}) {
      SCOPED_TRACE(path + (document ? " as a document" : " as a variable file"));
      // If the alarm ends the child, RunInChild returns "child did not exit normally", and another
      // exception comes back as "threw: ...". Neither equals the text expected below.
      const std::string result = testing::RunInChild(
          [&] {
            ::alarm(10);
            try {
              if (document) {
                ReadDocument(path);
              } else {
                ReadVariableFile(path);
              }
            } catch (const NotRegularFile& error) {
              return "not regular: " + error.Path() + ": " + error.what();
            }
            // Spelled as a std::string because both returns of the lambda must have the same type.
            return std::string("read");
          },
          /*dropPrivileges=*/false);
      EXPECT_EQ(result, "not regular: " + path + ": Not a regular file");
    }
  }

  // A folder is reported differently, as an IoError carrying EISDIR. Opening one does not wait, so
  // no child is needed.
  ASSERT_EQ(::mkdir(dir.Path("folder.89z").c_str(), 0755), 0);
  try {
    ReadDocument(dir.Path("folder.89z"));
    ADD_FAILURE() << "read a folder";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Code(), EISDIR);
    EXPECT_EQ(error.Path(), dir.Path("folder.89z"));
  }
}

}  // namespace
}  // namespace kestrova
