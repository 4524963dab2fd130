// What a file given to Open or to the converter is taken for: a calculator
// file by its signature, a tile file by its exact size whatever its name
// bytes look like, a picture by what Qt recognises, and the tile file's rules
// for the rest.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/input_kind.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"
#include "picture_helpers.h"

namespace kestrova {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::PatternTiles;
using testing::TempDir;

// QImageWriter writes through the buffer straight into the byte array, which is declared first so
// that it outlives both. A format that Qt cannot write fails the test here, but the bytes are
// still returned and the case goes on.
Bytes Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  EXPECT_TRUE(writer.write(image)) << format;
  return {bytes.begin(), bytes.end()};
}

// Copies by the string's length, so zero bytes inside built headers survive. A plain literal
// passed here would end at its first zero byte.
Bytes Of(const std::string& text) {
  return {text.begin(), text.end()};
}

// Takes its own copy, so the caller's bytes stay as they were. The filler is not zero and comes
// after the content, leaving the leading bytes that identify a kind untouched.
Bytes Plus(Bytes bytes, std::size_t more) {
  bytes.resize(bytes.size() + more, 0x5A);
  return bytes;
}

// Turns a kind into words so that a failed comparison prints two readable names.
const char* Name(InputKind kind) {
  switch (kind) {
    case InputKind::CalculatorFile:
      return "calculator file";
    case InputKind::TileFile:
      return "tile file";
    case InputKind::Picture:
      return "picture";
    case InputKind::Unknown:
      return "none of them";
  }
  // Reached only by a value outside the four enumerators.
  return "?";
}

// Each row is judged by its bytes alone. The rows that fit two kinds fix the order of the checks:
// signature before size, and exact size before picture.
TEST(InputKind, ByContentInOneOrder) {
  QImage picture(32, 16, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  // With its 10-byte header and 64 bytes a tile, the file of these three tiles is 202 bytes.
  const std::vector<Tile> three = PatternTiles(3);
  // A GIF whose size, 1034 bytes, is 10 + 64 x its height (its bytes 8 and 9).
  const Bytes gif = Of(testing::GifHeader(16, 16));
  // The header is 32 bytes, so 1002 are added. Its height is stored low byte first as 16, 0, which
  // a tile file reads as a count of 16.
  const Bytes collidingGif = Plus(gif, 10 + 64 * 16 - gif.size());

  struct Case {
    const char* what;
    Bytes bytes;
    InputKind kind;
  };
  const Case cases[] = {
      {"a TI-89 file", EncodeVariableFile(kSignatureTI89, "tiles", three),
       InputKind::CalculatorFile},
      {"a calculator file of exactly a tile file's size",
       [&] {
         // Overwriting the start in place keeps the size at 202 bytes, so size and signature both
         // match and the signature has to win.
         Bytes bytes = EncodeTileFile("tiles", three);
         std::copy(kSignatureTI89.begin(), kSignatureTI89.end(), bytes.begin());
         return bytes;
       }(),
       InputKind::CalculatorFile},
      {"a tile file", EncodeTileFile("tiles", three), InputKind::TileFile},
      {"a tile file named GIF87a", EncodeTileFile("GIF87a", three), InputKind::TileFile},
      {"a tile file named GIF89a", EncodeTileFile("GIF89a", three), InputKind::TileFile},
      {"a tile file named as a PNG begins", EncodeTileFile("\x89PNG\r\n\x1a\n", three),
       InputKind::TileFile},
      {"a tile file named as a JPEG begins", EncodeTileFile("\xFF\xD8\xFF\xE0JFIF", three),
       InputKind::TileFile},
      {"a tile file named as a BMP begins", EncodeTileFile("BMP", three), InputKind::TileFile},
      {"a tile file named as a portable pixmap begins", EncodeTileFile("P6", three),
       InputKind::TileFile},
      {"a tile file with bytes after its tiles", Plus(EncodeTileFile("tiles", three), 5),
       InputKind::TileFile},
      // The limits of the rules, as documented.
      {"a tile file named GIF89a with bytes after its tiles",
       Plus(EncodeTileFile("GIF89a", three), 5), InputKind::Picture},
      {"a GIF of exactly 10 + 64 x its height bytes", collidingGif, InputKind::TileFile},
      {"that GIF a byte longer", Plus(collidingGif, 1), InputKind::Picture},
      {"a PNG", Encoded(picture, "png"), InputKind::Picture},
      {"a BMP", Encoded(picture, "bmp"), InputKind::Picture},
      {"a JPEG", Encoded(picture, "jpeg"), InputKind::Picture},
      {"a PPM", Encoded(picture, "ppm"), InputKind::Picture},
      {"a GIF", gif, InputKind::Picture},
      {"a PNG of a tile file's size, which its zero bytes 8 and 9 rule out",
       [&] {
         Bytes png = Encoded(picture, "png");
         // Brings the size to 10 plus a multiple of 64. A PNG of 100 bytes would get 64 - 90 % 64
         // = 38 more, making 138 = 10 + 2 x 64. One already at such a size gets 64 more.
         return Plus(png, 64 - (png.size() - 10) % 64);
       }(),
       InputKind::Picture},
      {"nothing", {}, InputKind::TileFile},
      {"a tile file's header alone",
       [&] {
         Bytes bytes = EncodeTileFile("tiles", three);
         // Keeps the name and the count of 3 but no tile, so the size is 10 where the count asks
         // for 202.
         bytes.resize(10);
         return bytes;
       }(),
       InputKind::TileFile},
      {"a tile file one byte short",
       [&] {
         Bytes bytes = EncodeTileFile("tiles", three);
         bytes.pop_back();
         return bytes;
       }(),
       InputKind::TileFile},
      {"a tile file whose count is 0", Bytes{'t', 'i', 'l', 'e', 's', 0, 0, 0, 0, 0},
       InputKind::TileFile},
      {"a tile file of 8224 tiles, its name and count text, its tiles not",
       [&] {
         // 8224 is 0x2020, so both count bytes are spaces and the whole header passes for text.
         // Dropping the last byte leaves 526345 of 526346 bytes, so the exact size cannot settle
         // the kind first.
         Bytes bytes = EncodeTileFile("ABCDEFGH", std::vector<Tile>(8224, three[1]));
         bytes.pop_back();
         return bytes;
       }(),
       InputKind::TileFile},
      {"binary bytes of no kind", Bytes(20, 1), InputKind::TileFile},
      // Text is none of the kinds, whatever its size.
      {"a Tiled tileset", Of("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset name=\"t\"/>\n"),
       InputKind::Unknown},
      {"a note in UTF-8 with tabs and CRs", Of("R\xc3\xa9sum\xc3\xa9\tof the level\r\n"),
       InputKind::Unknown},
      {"text longer than the tiles its bytes 8 and 9 would count",
       Of(std::string(10 + 64 * 0x6161 + 5, 'a')), InputKind::Unknown},
      {"text of exactly that size, as documented", Of(std::string(10 + 64 * 0x6161, 'a')),
       InputKind::TileFile},
      {"a short text", Of("tiles"), InputKind::Unknown},
  };
  TempDir dir;
  // The bytes in memory and the same bytes on disk must get the same answer. The path is reused
  // and has no extension, so the name gives no hint, and each write has to replace all of the
  // previous, perhaps longer, content.
  for (const Case& c : cases) {
    EXPECT_STREQ(Name(KindOfContent(c.bytes, c.bytes.size())), Name(c.kind)) << c.what;
    const std::string path = dir.Path("input");
    testing::WriteBytes(path, c.bytes);
    EXPECT_STREQ(Name(KindOfFile(path)), Name(c.kind)) << c.what;
  }
}

// ReadInput reads each kind with its own reader and its own refusals.
TEST(InputKind, ReadInputReadsEachKindAsItIs) {
  TempDir dir;
  const std::vector<Tile> three = PatternTiles(3);
  // Both the file's name and the name stored in it begin like a GIF, yet the exact size makes it a
  // tile file.
  const std::string tileFile = dir.Path("GIF89a.t16");
  testing::WriteBytes(tileFile, EncodeTileFile("GIF89a", three));
  const InputContents tiles = ReadInput(tileFile, {});
  EXPECT_EQ(tiles.kind, InputKind::TileFile);
  EXPECT_EQ(tiles.document.name, "GIF89a");
  EXPECT_EQ(tiles.document.tiles, three);

  const std::string sheet = dir.Path("sheet");
  WriteSheet(sheet, three, 2, 1);
  // The comparison below needs blank cells left out and no pattern tile that is itself blank.
  const InputContents picture = ReadInput(sheet, {.skipBlank = true});
  EXPECT_EQ(picture.kind, InputKind::Picture);
  EXPECT_EQ(picture.picture.tiles, three);
  // Tiles from a picture arrive in the picture member, and the document stays empty.
  EXPECT_TRUE(picture.document.tiles.empty());

  const std::string calculator = dir.Path("calc.v2y");
  WriteDocument(calculator, FileFormat::Voyage200, "calc", three);
  const InputContents document = ReadInput(calculator, {});
  EXPECT_EQ(document.kind, InputKind::CalculatorFile);
  EXPECT_EQ(document.document.format, FileFormat::Voyage200);
  EXPECT_EQ(document.document.tiles, three);

  // Bytes 8 and 9 give a count of 0x0101 = 257, which needs 16458 bytes. The 20 bytes are still
  // taken for a tile file, so the refusal is about size, not kind.
  testing::WriteBytes(dir.Path("short"), Bytes(20, 1));
  EXPECT_THROW(ReadInput(dir.Path("short"), {}), BadFileSize);
  testing::WriteBytes(dir.Path("notes.txt"), Of("Level one: 12 tiles.\n"));
  // A try block, because the path and the words are checked as well as the type. An exception of
  // another type escapes and fails the test.
  try {
    ReadInput(dir.Path("notes.txt"), {});
    ADD_FAILURE() << "text read";
  } catch (const UnknownInput& error) {
    EXPECT_EQ(error.Path(), dir.Path("notes.txt"));
    EXPECT_STREQ(error.what(),
                 "The file is not a tile file, a calculator file or a picture Kestrova reads");
  }
  Bytes cut = testing::ReadBytes(sheet);
  // The first half still begins as a picture does, so the kind is recognised and the picture
  // reader is the one that refuses it.
  cut.resize(cut.size() / 2);
  testing::WriteBytes(dir.Path("cut"), cut);
  EXPECT_THROW(ReadInput(dir.Path("cut"), {}), BadPicture);
  // The path of a directory gives a read error, not a verdict on its content.
  EXPECT_THROW(ReadInput(dir.Dir(), {}), IoError);
}

}  // namespace
}  // namespace kestrova
