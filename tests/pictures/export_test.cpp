// Tiles into picture sheets: what ImageMagick reads out of them, pixel by
// pixel and palette entry by entry, the PNG's own header, the way back into
// tiles, and the sheets that are refused.
#include <gtest/gtest.h>

#include <cstring>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/pictures.h"
#include "picture_helpers.h"

namespace kestrova {
namespace {

using testing::PatternTiles;
using testing::RunProgram;
using testing::TempDir;

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// The chunks of a PNG file by type, in order.
struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

std::vector<Chunk> PngChunks(const std::vector<std::uint8_t>& png) {
  std::vector<Chunk> chunks;
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin())) return chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian32(png, at);
    if (at + 12 + length > png.size()) break;
    Chunk chunk;
    chunk.type.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                      png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    chunk.data.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                      png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  return chunks;
}

struct SheetCase {
  std::size_t tiles;
  int columns, scale;
  int width, height;
};

// Whole rows, a part row, one column, more columns than tiles, every scale
// from 1 to 8 somewhere.
const SheetCase kSheets[] = {
    {6, 3, 1, 48, 32},   {7, 3, 1, 48, 48},   {5, 1, 2, 32, 160},
    {3, 5, 3, 240, 48},  {9, 4, 4, 256, 192}, {2, 2, 5, 160, 80},
    {4, 3, 6, 288, 192}, {1, 1, 7, 112, 112}, {3, 2, 8, 256, 256},
};

// Every pixel of the decoded sheet is the palette colour of its tile's pixel,
// or white past the last tile.
TEST(ExportSheet, ImageMagickSeesTheTilesPixelForPixel) {
  ASSERT_PROGRAM(IMAGEMAGICK_CONVERT, "imagemagick");
  TempDir dir;
  for (const SheetCase& c : kSheets) {
    SCOPED_TRACE(std::to_string(c.tiles) + " tiles, " + std::to_string(c.columns) +
                 " columns, scale " + std::to_string(c.scale));
    const std::vector<Tile> tiles = PatternTiles(c.tiles, static_cast<unsigned>(c.tiles * 7));
    const std::string path = dir.Path("sheet.png");
    WriteSheet(path, tiles, c.columns, c.scale);
    const std::vector<std::string> args = {IMAGEMAGICK_CONVERT, path, "ppm:-"};
    const testing::ProgramRun run = RunProgram(args);
    ASSERT_EQ(run.exitCode, 0) << testing::Joined(args) << "\n" << run.err;
    const testing::Rgb8Picture picture = testing::ParsePpm(run.out);
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const Rgb expected = testing::SheetPixel(tiles, c.columns, c.scale, x, y);
        const Rgb got = picture.At(x, y);
        ASSERT_TRUE(got == expected) << "pixel " << x << "," << y << " is " << int(got.r) << ","
                                     << int(got.g) << "," << int(got.b);
      }
    }
  }
}

// Qt reads each sheet as the picture SheetImage makes: the same size,
// colours pixel for pixel, tile count and scale.
TEST(ExportSheet, QtReadsThePictureSheetImageMakes) {
  for (const SheetCase& c : kSheets) {
    SCOPED_TRACE(std::to_string(c.tiles) + " tiles, " + std::to_string(c.columns) +
                 " columns, scale " + std::to_string(c.scale));
    const std::vector<Tile> tiles = PatternTiles(c.tiles, static_cast<unsigned>(c.tiles * 5));
    const std::vector<std::uint8_t> png = EncodeSheetPng(tiles, c.columns, c.scale);
    const QImage decoded = QImage::fromData(png.data(), static_cast<int>(png.size()), "png");
    const QImage made = SheetImage(tiles, c.columns, c.scale);
    ASSERT_EQ(decoded.size(), QSize(c.width, c.height));
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32),
              made.convertToFormat(QImage::Format_RGB32));
    for (const char* key : {kSheetTilesKey, kSheetScaleKey}) {
      EXPECT_EQ(decoded.text(QLatin1String(key)), made.text(QLatin1String(key))) << key;
    }
  }
}

// An indexed PNG (colour type 3) of 2 bits a pixel whose palette is the four
// colours in palette order, with the tile count and scale as text: in the
// file's own chunks, and as ImageMagick describes it.
TEST(ExportSheet, IsATwoBitFourColourIndexedPng) {
  ASSERT_PROGRAM(IMAGEMAGICK_IDENTIFY, "imagemagick");
  TempDir dir;
  std::vector<Tile> tiles = PatternTiles(10);
  const std::string path = dir.Path("sheet.png");
  WriteSheet(path, tiles, 4, 1);
  const std::vector<std::uint8_t> png = testing::ReadBytes(path);
  EXPECT_EQ(png, EncodeSheetPng(tiles, 4, 1));

  const std::vector<Chunk> chunks = PngChunks(png);
  ASSERT_GE(chunks.size(), 3u);
  ASSERT_EQ(chunks.front().type, "IHDR");
  ASSERT_EQ(chunks.front().data.size(), 13u);
  EXPECT_EQ(BigEndian32(chunks.front().data, 0), 64u);  // width
  EXPECT_EQ(BigEndian32(chunks.front().data, 4), 48u);  // height
  EXPECT_EQ(chunks.front().data[8], 2) << "bit depth";
  EXPECT_EQ(chunks.front().data[9], 3) << "colour type";
  // The colour type is byte 25 of the file: after the signature, the chunk's
  // length and type, width, height and bit depth.
  EXPECT_EQ(png[25], 3);
  std::vector<std::uint8_t> palette;
  std::vector<std::string> texts;
  bool transparency = false;
  for (const Chunk& chunk : chunks) {
    if (chunk.type == "PLTE") palette = chunk.data;
    if (chunk.type == "tRNS") transparency = true;
    if (chunk.type == "tEXt") texts.emplace_back(chunk.data.begin(), chunk.data.end());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{std::string("Kestrova Tiles\0"
                                                         "10",
                                                         17),
                                             std::string("Kestrova Scale\0"
                                                         "1",
                                                         16)}));
  EXPECT_EQ(chunks.back().type, "IEND");
  EXPECT_EQ(palette,
            (std::vector<std::uint8_t>{255, 255, 255, 192, 192, 192, 128, 128, 128, 0, 0, 0}));
  EXPECT_FALSE(transparency);

  const std::vector<std::string> args = {IMAGEMAGICK_IDENTIFY, "-verbose", path};
  const testing::ProgramRun run = RunProgram(args);
  ASSERT_EQ(run.exitCode, 0) << testing::Joined(args) << "\n" << run.err;
  EXPECT_NE(run.out.find("png:IHDR.color_type: 3 (Indexed)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("png:IHDR.bit_depth: 2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("png:PLTE.number_colors: 4"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Colors: 4\n"), std::string::npos) << run.out;
}

// Sheet to tiles: the cells are the tiles again. The picture itself holds
// the white cells that fill the last row; the PNG records the tile count and
// the scale, so the tiles come back exactly from it, at any scale.
TEST(ExportSheet, TilesComeBackFromTheSheet) {
  std::vector<Tile> tiles = PatternTiles(13, 40);
  tiles[4] = BlankTile();
  tiles[5].fill(0xFF);
  std::vector<Tile> cells = tiles;
  cells.resize(15, BlankTile());

  const QImage sheet = SheetImage(tiles, 5, 1);
  EXPECT_EQ(sheet.format(), QImage::Format_Indexed8);
  EXPECT_EQ(sheet.colorCount(), 4);
  // The same pixels without the record: every cell.
  QImage bare(sheet.size(), sheet.format());
  bare.setColorTable(sheet.colorTable());
  for (int y = 0; y < sheet.height(); ++y) {
    std::memcpy(bare.scanLine(y), sheet.constScanLine(y), static_cast<std::size_t>(sheet.width()));
  }
  EXPECT_EQ(TilesFromImage(bare, {}, {}).tiles, cells);
  EXPECT_EQ(TilesFromImage(sheet, {}, {}).tiles, tiles);

  for (int scale : {1, 3, 8}) {
    SCOPED_TRACE(scale);
    const std::vector<std::uint8_t> png = EncodeSheetPng(tiles, 5, scale);
    const QImage decoded = QImage::fromData(png.data(), static_cast<int>(png.size()));
    ASSERT_FALSE(decoded.isNull());
    const ImportResult result = TilesFromImage(decoded, {}, {});
    EXPECT_EQ(result.tiles, tiles);
    EXPECT_EQ(result.cellsAcross, 5);
    EXPECT_EQ(result.cellsDown, 3);
    EXPECT_EQ(result.droppedColumns, 0);
    EXPECT_EQ(result.droppedRows, 0);
  }
}

// The largest set, in a square: 256 x 256 cells with a white one last; the
// set comes back without it.
TEST(ExportSheet, AFullSetImportsAgain) {
  TempDir dir;
  const std::vector<Tile> tiles = PatternTiles(kMaxPictureTiles);
  const std::string path = dir.Path("full.png");
  WriteSheet(path, tiles, 256, 1);
  const ImportResult result = ImportPicture(path, {}, {});
  EXPECT_EQ(result.cellsAcross, 256);
  EXPECT_EQ(result.cellsDown, 256);
  EXPECT_TRUE(result.tiles == tiles);
}

// The cells of a picture as any picture is cut: its pixels without the
// sheet's record.
std::vector<Tile> CellsOfPixels(const std::string& path) {
  const QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
  QImage bare(image.size(), QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(bare.scanLine(y), image.constScanLine(y),
                static_cast<std::size_t>(image.width()) * 4);
  }
  return TilesFromImage(bare, {}, {}).tiles;
}

// Image editors keep a sheet's record of its tile count and scale whatever
// they do to the picture; the record is believed only while the picture is
// still the sheet it describes: as many rows of cells as the count needs in
// the columns of its width, the cells after the last tile white, each square
// of scale x scale pixels one gray. Otherwise the picture is cut as any other,
// every whole cell of it. Here 20 tiles in 16 columns, 12 white cells after
// them, changed by ImageMagick.
TEST(ImportSheet, TheRecordIsBelievedOnlyWhileThePictureIsTheSheet) {
  ASSERT_PROGRAM(IMAGEMAGICK_CONVERT, "imagemagick");
  TempDir dir;
  std::vector<Tile> tiles = PatternTiles(20, 3);
  tiles[0] = BlankTile();
  std::vector<Tile> cells = tiles;
  cells.resize(32, BlankTile());
  Tile black;
  black.fill(0xFF);
  const auto with = [](std::vector<Tile> first, const std::vector<Tile>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  std::vector<Tile> painted = cells;
  SetPixel(painted[31], 10, 4, 3);  // pixel 250, 20

  struct Case {
    const char* what;
    int scale;
    std::vector<std::string> edit;  // ImageMagick's options
    std::vector<Tile> expected;     // empty: every cell of the pixels
  };
  const Case cases[] = {
      {"copied as it is", 1, {}, tiles},
      {"copied as it is, at scale 2", 2, {}, tiles},
      {"copied as it is, at scale 8", 8, {}, tiles},
      {"scaled down by half", 2, {"-sample", "50%"}, cells},
      {"scaled up twice", 1, {"-sample", "200%"}, {}},
      {"a row of black cells added",
       1,
       {"-background", "black", "-gravity", "north", "-extent", "256x48"},
       with(cells, std::vector<Tile>(16, black))},
      {"a column of black cells added",
       1,
       {"-background", "black", "-gravity", "west", "-extent", "272x32"},
       with(with(std::vector<Tile>(tiles.begin(), tiles.begin() + 16), {black}),
            with(std::vector<Tile>(tiles.begin() + 16, tiles.end()),
                 with(std::vector<Tile>(12, BlankTile()), {black})))},
      {"cropped to its first row",
       1,
       {"-crop", "256x16+0+0", "+repage"},
       std::vector<Tile>(tiles.begin(), tiles.begin() + 16)},
      {"a white cell painted", 1, {"-fill", "black", "-draw", "point 250,20"}, painted},
      {"a square of a scaled sheet painted", 2, {"-fill", "black", "-draw", "point 1,0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string sheet = dir.Path("sheet.png"), edited = dir.Path("edited.png");
    WriteSheet(sheet, tiles, 16, c.scale);
    std::vector<std::string> args = {IMAGEMAGICK_CONVERT, sheet};
    args.insert(args.end(), c.edit.begin(), c.edit.end());
    args.push_back("png:" + edited);
    const testing::ProgramRun run = RunProgram(args);
    ASSERT_EQ(run.exitCode, 0) << testing::Joined(args) << "\n" << run.err;
    const std::vector<Tile> expected = c.expected.empty() ? CellsOfPixels(edited) : c.expected;
    EXPECT_EQ(ImportPicture(edited, {}, {}).tiles, expected);
  }
}

// No tiles, more than a set holds, no columns, a scale out of 1..8, or a sheet more than 16384
// pixels on a side (which Kestrova itself would not import) are refused
// before anything is written.
TEST(ExportSheet, RefusesSheetsItCannotMake) {
  TempDir dir;
  struct Case {
    std::size_t tiles;
    int columns, scale;
    const char* message;
  };
  const Case cases[] = {
      {0, 4, 1, "There are no tiles to put in a picture"},
      {4, 0, 1, "A picture sheet needs at least one column, not 0"},
      {4, -3, 1, "A picture sheet needs at least one column, not -3"},
      {4, 2, 0, "The scale of a picture sheet is 1 to 8, not 0"},
      {4, 2, 9, "The scale of a picture sheet is 1 to 8, not 9"},
      {1025, 1, 1,
       "1025 tiles in 1 column at scale 1 make a picture of 16 x 16400 pixels; a picture sheet "
       "is at most 16384 pixels on a side"},
      {3, 129, 8,
       "3 tiles in 129 columns at scale 8 make a picture of 16512 x 128 pixels; a picture sheet "
       "is at most 16384 pixels on a side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const std::vector<Tile> tiles = PatternTiles(c.tiles);
    const std::string path = dir.Path("sheet.png");
    try {
      WriteSheet(path, tiles, c.columns, c.scale);
      ADD_FAILURE() << "written";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_THROW(SheetImage(tiles, c.columns, c.scale), std::invalid_argument);
    EXPECT_TRUE(testing::ListDir(dir.Dir()).empty());
  }
  try {
    SheetImage(PatternTiles(65536), 256, 1);
    ADD_FAILURE() << "made";
  } catch (const TooManyTiles& error) {
    EXPECT_STREQ(error.what(), "A picture sheet holds at most 65535 tiles; this set has 65536.");
  }
  // The largest sizes are made.
  EXPECT_EQ(SheetImage(PatternTiles(1024), 1, 1).size(), QSize(16, 16384));
  EXPECT_EQ(SheetImage(PatternTiles(2), 128, 8).size(), QSize(16384, 128));
}

TEST(ExportSheet, WriteFailuresNameTheFile) {
  TempDir dir;
  const std::string path = dir.Path("missing folder/sheet.png");
  try {
    WriteSheet(path, PatternTiles(2), 2, 1);
    ADD_FAILURE() << "written";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Path(), path);
    EXPECT_STREQ(error.what(), "No such file or directory");
  }
}

}  // namespace
}  // namespace kestrova
