// Pictures into tiles: pictures that ImageMagick made in several formats,
// the mapping of colours and transparency to the four grays, skipping, and
// the files that are refused.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/pictures.h"
#include "picture_helpers.h"

namespace kestrova {
namespace {

using testing::BmpHeader;
using testing::GifHeader;
using testing::Opaque;
using testing::PngHeader;
using testing::RgbaPixel;
using testing::RunProgram;
using testing::TempDir;

const std::string kConvert = IMAGEMAGICK_CONVERT;

void WriteText(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

// Has ImageMagick turn source into `format` at target (the format is given,
// so that the target's name need not say it).
void Convert(const std::string& source, const std::string& format, const std::string& target) {
  const std::vector<std::string> args = {kConvert, source, format + ":" + target};
  const testing::ProgramRun run = RunProgram(args);
  ASSERT_EQ(run.exitCode, 0) << testing::Joined(args) << "\n" << run.err;
}

// A picture in the four grays in which every pixel of every cell depends on
// where it is, so that a shifted, swapped or mirrored cell shows.
ColorIndex PatternColor(int x, int y) {
  return static_cast<ColorIndex>((x + 3 * y + (x / 16) * (y + 1) + (y / 16) * 2) % 4);
}

// The tiles cut from the pattern: whole cells only, in reading order.
std::vector<Tile> PatternCells(int width, int height) {
  std::vector<Tile> tiles;
  for (int cy = 0; cy < height / 16; ++cy) {
    for (int cx = 0; cx < width / 16; ++cx) {
      Tile tile{};
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) SetPixel(tile, x, y, PatternColor(cx * 16 + x, cy * 16 + y));
      tiles.push_back(tile);
    }
  }
  return tiles;
}

// The pattern, with the pixels outside whole cells black: a cell taken one
// pixel too far would take some of them in.
std::vector<RgbaPixel> PatternPixels(int width, int height) {
  std::vector<RgbaPixel> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool whole = x < width / 16 * 16 && y < height / 16 * 16;
      pixels.push_back(Opaque(whole ? PatternColor(x, y) : 3));
    }
  }
  return pixels;
}

QImage PatternImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  const std::vector<RgbaPixel> pixels = PatternPixels(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const RgbaPixel& p = pixels[static_cast<std::size_t>(y * width + x)];
      image.setPixel(x, y, qRgb(p.r, p.g, p.b));
    }
  }
  return image;
}

Tile SolidTile(ColorIndex color) {
  Tile tile{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) SetPixel(tile, x, y, color);
  return tile;
}

// 37 x 20 is 2 cells across and 1 down, with 5 columns and 4 rows of pixels
// left over. Each file is named as some other format, so that only its
// content can tell what it is.
TEST(ImportPicture, ReadsWhatImageMagickWrites) {
  ASSERT_PROGRAM(IMAGEMAGICK_CONVERT, "imagemagick");
  TempDir dir;
  const std::string source = dir.Path("source.ppm");
  WriteText(source, testing::PpmBytes(37, 20, PatternPixels(37, 20)));
  const std::vector<Tile> expected = PatternCells(37, 20);
  ASSERT_EQ(expected.size(), 2u);

  struct Case {
    const char* format;
    const char* name;
  };
  for (const Case& c :
       {Case{"png", "picture.gif"}, Case{"PNG8", "palette.bmp"}, Case{"PNG24", "truecolour"},
        Case{"bmp", "picture.png"}, Case{"gif", "picture.ppm"}, Case{"ppm", "picture.bmp"},
        Case{"pgm", "gray.png"}}) {
    SCOPED_TRACE(c.format);
    const std::string path = dir.Path(c.name);
    Convert(source, c.format, path);
    const ImportResult result = ImportPicture(path, {}, {});
    EXPECT_EQ(result.cellsAcross, 2);
    EXPECT_EQ(result.cellsDown, 1);
    EXPECT_EQ(result.droppedColumns, 5);
    EXPECT_EQ(result.droppedRows, 4);
    EXPECT_EQ(result.skippedBlank, 0u);
    EXPECT_EQ(result.skippedDuplicates, 0u);
    EXPECT_EQ(result.tiles, expected);
  }
}

// The picture is taken as it is in every pixel format Qt decodes into: each
// is mapped to the same tiles.
TEST(TilesFromImage, SameTilesFromEveryPixelFormat) {
  const QImage pattern = PatternImage(53, 35);
  const std::vector<Tile> expected = PatternCells(53, 35);
  ASSERT_EQ(expected.size(), 6u);
  for (const QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
        QImage::Format_RGB888, QImage::Format_RGB16, QImage::Format_Indexed8,
        QImage::Format_Grayscale8, QImage::Format_Grayscale16, QImage::Format_RGBA64,
        QImage::Format_RGBX8888, QImage::Format_BGR30}) {
    SCOPED_TRACE(format);
    const QImage image = pattern.convertToFormat(format);
    ASSERT_EQ(image.format(), format);
    const ImportResult result = TilesFromImage(image, {}, {});
    EXPECT_EQ(result.cellsAcross, 3);
    EXPECT_EQ(result.cellsDown, 2);
    EXPECT_EQ(result.droppedColumns, 5);
    EXPECT_EQ(result.droppedRows, 3);
    EXPECT_EQ(result.tiles, expected);
  }

  // One-bit pictures hold black and white only.
  QImage twoColours = PatternImage(32, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      twoColours.setPixel(x, y, PatternColor(x, y) < 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  const std::vector<Tile> blackAndWhite = TilesFromImage(twoColours, {}, {}).tiles;
  ASSERT_EQ(blackAndWhite.size(), 2u);
  for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
    SCOPED_TRACE(format);
    const QImage image = twoColours.convertToFormat(format);
    ASSERT_EQ(image.format(), format);
    EXPECT_EQ(TilesFromImage(image, {}, {}).tiles, blackAndWhite);
  }
}

// Each colour becomes the gray nearest to its luminance, 0.299 R + 0.587 G +
// 0.114 B; halfway goes to the lighter gray; alpha below 128 is white. One
// 16 x 16 cell a case, in a PNG with an alpha channel that ImageMagick wrote.
struct ColourCase {
  const char* what;
  RgbaPixel pixel;
  ColorIndex expected;
};

const ColourCase kColourCases[] = {
    {"white", {255, 255, 255, 255}, 0},
    {"silver", {192, 192, 192, 255}, 1},
    {"gray", {128, 128, 128, 255}, 2},
    {"black", {0, 0, 0, 255}, 3},
    {"224, nearer white", {224, 224, 224, 255}, 0},
    {"223, nearer silver", {223, 223, 223, 255}, 1},
    {"160, halfway: the lighter", {160, 160, 160, 255}, 1},
    {"159, nearer gray", {159, 159, 159, 255}, 2},
    {"64, halfway: the lighter", {64, 64, 64, 255}, 2},
    {"63, nearer black", {63, 63, 63, 255}, 3},
    {"red, 76.2", {255, 0, 0, 255}, 2},
    {"green, 149.7", {0, 255, 0, 255}, 2},
    {"blue, 29.1", {0, 0, 255, 255}, 3},
    {"yellow, 225.9", {255, 255, 0, 255}, 0},
    {"cyan, 178.8", {0, 255, 255, 255}, 1},
    {"magenta, 105.3", {255, 0, 255, 255}, 2},
    {"orange, 173.1", {255, 165, 0, 255}, 1},
    {"navy, 14.6", {0, 0, 128, 255}, 3},
    {"black at alpha 127: white", {0, 0, 0, 127}, 0},
    {"black at alpha 128: black", {0, 0, 0, 128}, 3},
    {"gray at alpha 200: gray", {128, 128, 128, 200}, 2},
    {"silver at alpha 0: white", {192, 192, 192, 0}, 0},
    {"black at alpha 0: white", {0, 0, 0, 0}, 0},
};

TEST(ImportPicture, NearestGrayByLuminanceAndTransparency) {
  ASSERT_PROGRAM(IMAGEMAGICK_CONVERT, "imagemagick");
  TempDir dir;
  const int count = static_cast<int>(std::size(kColourCases));
  std::vector<RgbaPixel> pixels;
  for (int y = 0; y < 16; ++y)
    for (const ColourCase& c : kColourCases) pixels.insert(pixels.end(), 16, c.pixel);
  const std::string source = dir.Path("cases.pam");
  WriteText(source, testing::PamBytes(16 * count, 16, pixels));
  const std::string path = dir.Path("cases");
  Convert(source, "PNG32", path);

  const ImportResult result = ImportPicture(path, {}, {});
  ASSERT_EQ(result.tiles.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const ColourCase& c = kColourCases[i];
    EXPECT_EQ(result.tiles[static_cast<std::size_t>(i)], SolidTile(c.expected))
        << c.what << ": got the colour "
        << int(GetPixel(result.tiles[static_cast<std::size_t>(i)], 0, 0)) << ", not "
        << int(c.expected);
  }
}

// The same cases through a colour table, which is mapped once a colour.
TEST(TilesFromImage, NearestGrayThroughAColourTable) {
  const int count = static_cast<int>(std::size(kColourCases));
  QImage image(16 * count, 16, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (const ColourCase& c : kColourCases)
    table.push_back(qRgba(c.pixel.r, c.pixel.g, c.pixel.b, c.pixel.a));
  image.setColorTable(table);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16 * count; ++x) image.setPixel(x, y, static_cast<uint>(x / 16));
  const ImportResult result = TilesFromImage(image, {}, {});
  ASSERT_EQ(result.tiles.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(result.tiles[static_cast<std::size_t>(i)], SolidTile(kColourCases[i].expected))
        << kColourCases[i].what;
  }
}

// Cells A, blank, B, A / blank, C, B, D in reading order, over two rows of
// cells, with tiles already in the set.
TEST(TilesFromImage, SkipsBlankAndDuplicateCells) {
  const std::vector<Tile> pattern = PatternCells(64, 16);  // four different cells
  const Tile a = pattern[0], b = pattern[1], c = pattern[2], d = pattern[3];
  const Tile blank = BlankTile();
  const std::vector<Tile> cells = {a, blank, b, a, blank, c, b, d};
  QImage image(64, 32, QImage::Format_RGB32);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int left = static_cast<int>(i % 4) * 16, top = static_cast<int>(i / 4) * 16;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const Rgb rgb = Palette[GetPixel(cells[i], x, y)];
        image.setPixel(left + x, top + y, qRgb(rgb.r, rgb.g, rgb.b));
      }
    }
  }

  struct Case {
    const char* what;
    ImportOptions options;
    std::vector<Tile> existing;
    std::vector<Tile> tiles;
    std::size_t blanks, duplicates;
  };
  const Case cases[] = {
      {"nothing skipped", {}, {c}, cells, 0, 0},
      {"blank cells", {.skipBlank = true}, {c}, {a, b, a, c, b, d}, 2, 0},
      {"duplicates of earlier cells and of the set",
       {.skipDuplicates = true},
       {c},
       {a, blank, b, d},
       0,
       4},
      {"both: a blank cell counts as blank",
       {.skipBlank = true, .skipDuplicates = true},
       {c},
       {a, b, d},
       2,
       3},
      {"both, with a blank tile in the set: blank cells still count as blank",
       {.skipBlank = true, .skipDuplicates = true},
       {blank, c},
       {a, b, d},
       2,
       3},
      {"a blank tile in the set makes blank cells duplicates",
       {.skipDuplicates = true},
       {blank, c},
       {a, b, d},
       0,
       5},
      {"duplicates within the picture only",
       {.skipDuplicates = true},
       {},
       {a, blank, b, c, d},
       0,
       3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const ImportResult result = TilesFromImage(image, k.options, k.existing);
    EXPECT_EQ(result.tiles, k.tiles);
    EXPECT_EQ(result.skippedBlank, k.blanks);
    EXPECT_EQ(result.skippedDuplicates, k.duplicates);
    EXPECT_EQ(result.cellsAcross, 4);
    EXPECT_EQ(result.cellsDown, 2);
  }
}

TEST(TilesFromImage, PicturesWithoutWholeCellsGiveNoTiles) {
  for (const QSize size : {QSize(15, 64), QSize(64, 15), QSize(0, 0)}) {
    const QImage image = size.isEmpty() ? QImage() : PatternImage(size.width(), size.height());
    const ImportResult result = TilesFromImage(image, {}, {});
    EXPECT_TRUE(result.tiles.empty());
    EXPECT_EQ(result.cellsAcross * result.cellsDown, 0);
  }
}

// What ImportPicture refuses, and with which words; the error names the file.
template <typename Error>
std::string Refusal(const std::string& path) {
  try {
    ImportPicture(path, {}, {});
  } catch (const Error& error) {
    if (error.Path() != path) return "the error names " + error.Path() + ": " + error.what();
    return error.what();
  } catch (const std::exception& error) {
    return std::string("wrong kind of error: ") + error.what();
  }
  return "imported";
}

TEST(ImportPicture, RefusesWhatIsNoPicture) {
  TempDir dir;
  std::string calculator = "**TI89**";
  calculator.resize(200, '\1');
  const std::pair<const char*, std::string> files[] = {
      {"text.png", "Just some words, no picture.\n"},
      {"drawing.svg",
       "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" "
       "height=\"32\"><text x=\"0\" y=\"16\">A</text></svg>\n"},
      {"calculator.gif", calculator},
      {"zeros.bmp", std::string(4096, '\0')},
      {"half a signature.png", "\x89PNG\r\n"},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string path = dir.Path(name);
    WriteText(path, bytes);
    EXPECT_EQ(Refusal<BadPicture>(path), "Not a picture Kestrova can read");
  }
  WriteText(dir.Path("empty.png"), "");
  EXPECT_EQ(Refusal<BadPicture>(dir.Path("empty.png")), "The file is empty");
}

TEST(ImportPicture, RefusesDamagedAndTooSmallPictures) {
  ASSERT_PROGRAM(IMAGEMAGICK_CONVERT, "imagemagick");
  TempDir dir;
  const std::string source = dir.Path("source.ppm");
  WriteText(source, testing::PpmBytes(37, 20, PatternPixels(37, 20)));
  const std::string whole = dir.Path("whole.png");
  Convert(source, "png", whole);
  std::vector<std::uint8_t> bytes = testing::ReadBytes(whole);
  bytes.resize(bytes.size() / 2);
  const std::string cut = dir.Path("cut.png");
  testing::WriteBytes(cut, bytes);
  EXPECT_EQ(Refusal<BadPicture>(cut),
            "The PNG picture could not be read: Unable to read image data");

  for (const char* size : {"15x40", "40x15"}) {
    SCOPED_TRACE(size);
    const std::string path = dir.Path(std::string(size) + ".gif");
    const std::vector<std::string> args = {kConvert, "-size", size, "xc:black", "gif:" + path};
    ASSERT_EQ(RunProgram(args).exitCode, 0) << testing::Joined(args);
    EXPECT_EQ(Refusal<BadPicture>(path), "The picture is smaller than one tile (16 x 16 pixels)");
  }
}

// What ImportPicture makes of a file: its tiles, or the words it refuses it
// with.
std::string Outcome(const std::string& path) {
  try {
    const std::vector<Tile> tiles = ImportPicture(path, {}, {}).tiles;
    std::string bytes;
    for (const Tile& tile : tiles) bytes.append(tile.begin(), tile.end());
    return "tiles " + bytes;
  } catch (const BadPicture& error) {
    return error.what();
  }
}

// Every format read, as ImageMagick writes it, cut short at several points:
// a cut file is refused, saying the picture is damaged or cannot be read,
// never filled in; the whole file gives the pattern's cells. Qt decodes a cut
// BMP into memory it never writes, and a cut GIF or JPEG onto filler, without
// failing. Each file is read twice, which must give the same outcome.
TEST(ImportPicture, RefusesEveryPictureCutShort) {
  ASSERT_PROGRAM(IMAGEMAGICK_CONVERT, "imagemagick");
  TempDir dir;
  const std::string source = dir.Path("source.ppm");
  WriteText(source, testing::PpmBytes(37, 20, PatternPixels(37, 20)));
  struct Case {
    std::vector<std::string> options;  // ImageMagick's, the output format last
    const char* name;                  // as the refusal names the format
    bool pattern;                      // the whole file gives the pattern's cells (not so for a
                                       // lossy or two-colour one)
  };
  const Case cases[] = {
      {{"png"}, "PNG", true},
      {{"-interlace", "PNG", "png"}, "PNG", true},
      {{"-type", "TrueColor", "bmp3"}, "BMP", true},
      {{"-type", "Palette", "bmp3"}, "BMP", true},
      {{"-type", "Palette", "-compress", "RLE", "bmp3"}, "BMP", true},
      {{"-type", "TrueColorAlpha", "bmp"}, "BMP", true},
      {{"bmp2"}, "BMP", true},
      {{"gif"}, "GIF", true},
      {{"-interlace", "GIF", "gif"}, "GIF", true},
      {{"-quality", "95", "jpeg"}, "JPEG", false},
      {{"-interlace", "Plane", "jpeg"}, "JPEG", false},
      {{"ppm"}, "PPM", true},
      {{"-compress", "none", "ppm"}, "PPM", true},
      {{"pgm"}, "PGM", true},
      {{"-depth", "16", "pgm"}, "PGM", true},
      {{"-depth", "16", "-compress", "none", "ppm"}, "PPM", true},
      {{"pbm"}, "PBM", false},
      {{"ico"}, "ICO", true},
      {{"xpm"}, "XPM", true},
  };
  const std::vector<Tile> pattern = PatternCells(37, 20);
  for (const Case& c : cases) {
    const std::string what = testing::Joined(c.options);
    SCOPED_TRACE(what);
    std::vector<std::string> args = {kConvert, source};
    args.insert(args.end(), c.options.begin(), c.options.end() - 1);
    const std::string whole = dir.Path("whole");
    args.push_back(c.options.back() + ":" + whole);
    const testing::ProgramRun run = RunProgram(args);
    ASSERT_EQ(run.exitCode, 0) << testing::Joined(args) << "\n" << run.err;

    const ImportResult result = ImportPicture(whole, {}, {});
    EXPECT_EQ(result.cellsAcross * result.cellsDown, 2);
    if (c.pattern) {
      EXPECT_EQ(result.tiles, pattern);
    }
    EXPECT_EQ(Outcome(whole), Outcome(whole));

    const std::vector<std::uint8_t> bytes = testing::ReadBytes(whole);
    for (const std::size_t size :
         {bytes.size() / 4, bytes.size() / 2, bytes.size() * 3 / 4, bytes.size() - 12}) {
      SCOPED_TRACE("cut to " + std::to_string(size) + " of " + std::to_string(bytes.size()) +
                   " bytes");
      const std::string cut = dir.Path("cut");
      testing::WriteBytes(cut, std::span(bytes.data(), size));
      const std::string outcome = Outcome(cut);
      const std::string damaged = std::string("The ") + c.name + " picture is damaged: ";
      const std::string unreadable = std::string("The ") + c.name + " picture could not be read";
      EXPECT_TRUE(outcome.starts_with(damaged) || outcome.starts_with(unreadable)) << outcome;
      EXPECT_EQ(Outcome(cut), outcome);
    }
  }
}

// BMPs made byte by byte, 4 x 2 pixels of 8 bits with two colours, for what
// compressed rows may and may not do: every pixel of a row must be given,
// a row may run on into the padding Qt's rows have (to 4 pixels here) but no
// further, and the file must hold what the rows need.
std::string SmallBmp(const std::string& pixels, std::uint32_t compression, int height = 2) {
  const std::string colours = std::string("\xff\xff\xff\x00", 4) + std::string(4, '\0');
  const std::uint32_t offset = 14 + 40 + 8;
  return "BM" + testing::LittleEndian(offset + static_cast<std::uint32_t>(pixels.size()), 4) +
         testing::LittleEndian(0, 4) + testing::LittleEndian(offset, 4) +
         testing::LittleEndian(40, 4) + testing::LittleEndian(4, 4) +
         testing::LittleEndian(static_cast<std::uint32_t>(height), 4) +
         testing::LittleEndian(1, 2) + testing::LittleEndian(8, 2) +
         testing::LittleEndian(compression, 4) + testing::LittleEndian(0, 4) +
         testing::LittleEndian(2835, 4) + testing::LittleEndian(2835, 4) +
         testing::LittleEndian(2, 4) + testing::LittleEndian(0, 4) + colours + pixels;
}

TEST(DecodePictureBytes, BmpRowsMustGiveEveryPixel) {
  auto decode = [](const std::string& bytes) -> std::string {
    try {
      const QImage image = DecodePictureBytes(QByteArray(bytes.data(), qsizetype(bytes.size())));
      std::string pixels;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels += qGray(image.pixel(x, y)) ? 'w' : 'b';
      return pixels;
    } catch (const BadPicture& error) {
      return error.what();
    }
  };
  const std::string leftOut = "The BMP picture is damaged: its compressed rows leave pixels out";
  const std::string ends =
      "The BMP picture is damaged: the file ends before its last row of pixels";
  const std::string pastTheRow =
      "The BMP picture is damaged: a run of its compressed pixels goes past the end of a row";
  using namespace std::string_literals;
  constexpr std::uint32_t kRle8 = 1, kRgb = 0;
  const std::string b(1, '\x01'), w(1, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    std::string outcome;  // the pixels top down, b or w, or the refusal
  };
  const Case cases[] = {
      {"rows, the bottom one first", SmallBmp(b + b + w + w + w + w + b + b, kRgb), "wwbbbbww"},
      {"a top-down picture", SmallBmp(b + b + w + w + w + w + b + b, kRgb, -2), "bbwwwwbb"},
      {"a row missing", SmallBmp(b + b + w + w, kRgb), ends},
      {"a byte of the last row missing", SmallBmp(b + b + w + w + w + w + b, kRgb), ends},
      {"compressed: runs, rows ended, picture ended",
       SmallBmp("\x03\x01\x01\x00\x00\x00\x04\x00\x00\x01"s, kRle8), "wwwwbbbw"},
      {"compressed: pixels as they are",
       SmallBmp("\x00\x04\x01\x00\x01\x00\x00\x00"s
                "\x00\x04\x00\x00\x00\x00\x00\x01",
                kRle8),
       "wwwwbwbw"},
      {"compressed: the last row ended without ending the picture",
       SmallBmp("\x04\x01\x00\x00\x04\x00\x00\x00"s, kRle8), "wwwwbbbb"},
      {"compressed: the picture ended after the last pixel",
       SmallBmp("\x04\x01\x00\x00\x04\x00\x00\x01"s, kRle8), "wwwwbbbb"},
      {"compressed: the picture ended early", SmallBmp("\x04\x01\x00\x01"s, kRle8), leftOut},
      {"compressed: a row ended early", SmallBmp("\x02\x01\x00\x00\x04\x00\x00\x01"s, kRle8),
       leftOut},
      {"compressed: a jump over pixels",
       SmallBmp("\x04\x01\x00\x02\x00\x01\x00\x00\x00\x01"s, kRle8), leftOut},
      {"compressed: a run past the padding", SmallBmp("\x05\x01\x00\x00\x04\x00\x00\x01"s, kRle8),
       pastTheRow},
      {"compressed: pixels as they are past the padding",
       SmallBmp("\x00\x05\x01\x01\x01\x01\x01\x00\x00\x00\x04\x00\x00\x01"s, kRle8), pastTheRow},
      {"compressed: the file ends in a row", SmallBmp("\x04\x01\x00\x00\x02\x00"s, kRle8), ends},
      {"compressed: the file ends in pixels as they are",
       SmallBmp("\x04\x01\x00\x00\x00\x04\x01\x01"s, kRle8), ends},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.bytes), c.outcome) << c.what;
    EXPECT_EQ(decode(c.bytes), decode(c.bytes)) << c.what;
  }
}

// A GIF whose blocks are whole is still refused when its first image gives
// fewer pixels than its size, or its blocks are not what a GIF holds.
// Pictures whose data stops short although their structure is whole, which
// decoders fill in: a JPEG cut inside the compressed data of a scan (or after
// a whole scan of a progressive one) that still ends with its end marker,
// which libjpeg fills with gray; an XPM row shorter than the width, which Qt
// fills with its first colour.
TEST(ImportPicture, RefusesPicturesFilledInPastTheirData) {
  ASSERT_PROGRAM(IMAGEMAGICK_CONVERT, "imagemagick");
  TempDir dir;
  const std::string source = dir.Path("source.ppm");
  WriteText(source, testing::PpmBytes(64, 64, PatternPixels(64, 64)));
  const std::vector<std::uint8_t> kEnd = {0xFF, 0xD9};
  const std::string stops =
      "The JPEG picture is damaged: its compressed data stops before its last pixels";
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const std::string whole = dir.Path("whole.jpg");
    std::vector<std::string> args = {kConvert, source, "-quality", "95"};
    if (progressive) args.insert(args.end(), {"-interlace", "Plane"});
    args.push_back("jpeg:" + whole);
    ASSERT_EQ(RunProgram(args).exitCode, 0) << testing::Joined(args);
    const std::vector<std::uint8_t> bytes = testing::ReadBytes(whole);
    EXPECT_EQ(ImportPicture(whole, {}, {}).tiles.size(), 16u);
    // The scans: where each SOS marker is.
    std::vector<std::size_t> scans;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
      if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) scans.push_back(i);
    ASSERT_EQ(scans.size() > 1, progressive);
    const std::size_t data = scans[0] + 14;  // past the first scan's header
    for (const int percent : {30, 60, 90}) {
      SCOPED_TRACE(percent);
      std::vector<std::uint8_t> cut(
          bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                             data + (bytes.size() - 2 - data) *
                                                        static_cast<std::size_t>(percent) / 100));
      // Not in the middle of a marker.
      while (cut.back() == 0xFF) cut.pop_back();
      cut.insert(cut.end(), kEnd.begin(), kEnd.end());
      testing::WriteBytes(dir.Path("cut.jpg"), cut);
      const std::string outcome = Outcome(dir.Path("cut.jpg"));
      EXPECT_TRUE(outcome.starts_with("The JPEG picture is damaged: ")) << outcome;
      if (!progressive) {
        EXPECT_EQ(outcome, stops);
      }
    }
    if (progressive) {
      // Only the first scan, whole.
      std::vector<std::uint8_t> first(bytes.begin(),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(scans[1]));
      first.insert(first.end(), kEnd.begin(), kEnd.end());
      testing::WriteBytes(dir.Path("first.jpg"), first);
      EXPECT_EQ(Outcome(dir.Path("first.jpg")),
                "The JPEG picture is damaged: its scans leave part of the picture out");
    }
  }

  std::string xpm =
      "/* XPM */\nstatic char *p[] = {\n\"16 16 2 1\",\n\". c #FFFFFF\",\n"
      "\"# c #000000\",\n";
  for (int y = 0; y < 16; ++y) xpm += "\"" + std::string(16, '#') + "\",\n";
  xpm += "};\n";
  WriteText(dir.Path("whole.xpm"), xpm);
  EXPECT_EQ(ImportPicture(dir.Path("whole.xpm"), {}, {}).tiles, std::vector<Tile>{SolidTile(3)});
  const std::string row(16, '#');
  WriteText(dir.Path("short.xpm"), xpm.replace(xpm.rfind(row), 16, std::string(15, '#')));
  EXPECT_EQ(Refusal<BadPicture>(dir.Path("short.xpm")),
            "The XPM picture is damaged: a row holds fewer pixels than its width");
}

TEST(DecodePictureBytes, GifImagesMustGiveEveryPixel) {
  auto refusal = [](const std::string& bytes) -> std::string {
    try {
      DecodePictureBytes(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    } catch (const BadPicture& error) {
      return error.what();
    }
    return "decoded";
  };
  // No LZW codes at all.
  EXPECT_EQ(refusal(GifHeader(16, 16)),
            "The GIF picture is damaged: its first image holds fewer pixels than its size");
  // A clear code then the end code, at 3 bits each: 100 101 -> 0x2C.
  std::string ended = GifHeader(16, 16);
  ended.replace(ended.size() - 3, 3, std::string("\x02\x01\x2c\x00;", 5));
  EXPECT_EQ(refusal(ended),
            "The GIF picture is damaged: its first image holds fewer pixels than its size");
  // A code past the table: 7 right after a clear code.
  std::string bad = ended;
  bad[bad.size() - 3] = '\x3c';
  EXPECT_EQ(refusal(bad),
            "The GIF picture is damaged: the compressed pixels of its first image are not LZW "
            "codes");
  // After the header and its colour table, a block that is no extension, no
  // image and no trailer.
  EXPECT_EQ(refusal(GifHeader(16, 16).substr(0, 13 + 6) + "x;"),
            "The GIF picture is damaged: it holds a block of an unknown kind");
}

// A 16-bit picture's grays are chosen from its own values: the luminance on
// 0..65535, set against the thresholds on the same scale (the 8-bit ones
// times 257, where they fall between two 16-bit values the nearer above),
// and an alpha below half of 65535 is white. Rounded to 8 bits first, the
// values just below 16448 (64 x 257) and 41120 (160 x 257) went to the
// lighter gray, and alpha 32895 went opaque.
struct DeepCase {
  const char* what;
  std::uint16_t r, g, b, a;
  ColorIndex expected;
};

const DeepCase kDeepCases[] = {
    {"65535", 65535, 65535, 65535, 65535, 0},
    {"57440, at white's threshold", 57440, 57440, 57440, 65535, 0},
    {"57439", 57439, 57439, 57439, 65535, 1},
    {"41120, at silver's threshold", 41120, 41120, 41120, 65535, 1},
    {"41119", 41119, 41119, 41119, 65535, 2},
    {"41000", 41000, 41000, 41000, 65535, 2},
    {"16448, at gray's threshold", 16448, 16448, 16448, 65535, 2},
    {"16447", 16447, 16447, 16447, 65535, 3},
    {"16400", 16400, 16400, 16400, 65535, 3},
    {"0", 0, 0, 0, 65535, 3},
    {"red 55011: 0.299 x 55011 x 255 / 65535 is 64.001", 55011, 0, 0, 65535, 2},
    {"red 55010: 63.9997", 55010, 0, 0, 65535, 3},
    {"black at alpha 32896", 0, 0, 0, 32896, 3},
    {"black at alpha 32895", 0, 0, 0, 32895, 0},
};

TEST(TilesFromImage, SixteenBitValuesChooseTheirOwnGray) {
  const int count = static_cast<int>(std::size(kDeepCases));
  QImage colour(16 * count, 16, QImage::Format_RGBA64);
  QImage gray(16 * count, 16, QImage::Format_Grayscale16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16 * count; ++x) {
      const DeepCase& c = kDeepCases[x / 16];
      colour.setPixelColor(x, y, QColor::fromRgba64(c.r, c.g, c.b, c.a));
      reinterpret_cast<quint16*>(gray.scanLine(y))[x] = c.r;
    }
  }
  const std::vector<Tile> colourTiles = TilesFromImage(colour, {}, {}).tiles;
  const std::vector<Tile> grayTiles = TilesFromImage(gray, {}, {}).tiles;
  ASSERT_EQ(colourTiles.size(), static_cast<std::size_t>(count));
  ASSERT_EQ(grayTiles.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const DeepCase& c = kDeepCases[i];
    const auto at = static_cast<std::size_t>(i);
    EXPECT_EQ(colourTiles[at], SolidTile(c.expected)) << c.what;
    // A gray picture has no colour and no alpha.
    if (c.r == c.g && c.a == 65535) {
      EXPECT_EQ(grayTiles[at], SolidTile(c.expected)) << c.what;
    }
  }
}

// The same values in 16-bit pictures that ImageMagick writes from PAM files of
// 16-bit samples: PNG, gray and colour with alpha, and the portable bitmaps
// (binary and text), gray and colour, which have no alpha. Qt's own reader of
// the portable bitmaps rounds their samples down to 8 bits, so they are read
// apart.
TEST(ImportPicture, SixteenBitPicturesKeepTheirDepth) {
  ASSERT_PROGRAM(IMAGEMAGICK_CONVERT, "imagemagick");
  ASSERT_PROGRAM(IMAGEMAGICK_IDENTIFY, "imagemagick");
  TempDir dir;
  const int count = static_cast<int>(std::size(kDeepCases));
  struct Case {
    bool colour;
    std::vector<std::string> options;  // ImageMagick's, the output format last
  };
  const Case cases[] = {
      {false, {"png"}},
      {true, {"png"}},
      {false, {"pgm"}},
      {true, {"ppm"}},
      {false, {"-compress", "none", "pgm"}},
      {true, {"-compress", "none", "ppm"}},
  };
  for (const Case& c : cases) {
    const std::string what = testing::Joined(c.options) + (c.colour ? " colour" : " gray");
    SCOPED_TRACE(what);
    std::string pam = "P7\nWIDTH " + std::to_string(16 * count) + "\nHEIGHT 16\nDEPTH " +
                      (c.colour ? "4" : "1") + "\nMAXVAL 65535\nTUPLTYPE " +
                      (c.colour ? "RGB_ALPHA" : "GRAYSCALE") + "\nENDHDR\n";
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16 * count; ++x) {
        const DeepCase& d = kDeepCases[x / 16];
        const std::uint16_t samples[] = {d.r, d.g, d.b, d.a};
        for (int k = 0; k < (c.colour ? 4 : 1); ++k) {
          pam += static_cast<char>(samples[k] >> 8);
          pam += static_cast<char>(samples[k] & 0xFF);
        }
      }
    }
    const std::string source = dir.Path("deep.pam"), path = dir.Path("deep");
    WriteText(source, pam);
    std::vector<std::string> args = {kConvert, source};
    args.insert(args.end(), c.options.begin(), c.options.end() - 1);
    args.push_back(c.options.back() + ":" + path);
    const testing::ProgramRun made = RunProgram(args);
    ASSERT_EQ(made.exitCode, 0) << testing::Joined(args) << "\n" << made.err;
    const std::vector<std::string> identify = {IMAGEMAGICK_IDENTIFY, "-format", "%z", path};
    const testing::ProgramRun run = RunProgram(identify);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "16") << "bits a sample";

    const bool alpha = c.options.back() == "png";
    const std::vector<Tile> tiles = ImportPicture(path, {}, {}).tiles;
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const DeepCase& d = kDeepCases[i];
      if (!c.colour && d.r != d.g) continue;
      if ((!c.colour || !alpha) && d.a != 65535) continue;
      EXPECT_EQ(tiles[static_cast<std::size_t>(i)], SolidTile(d.expected)) << d.what;
    }
  }
}

// A portable graymap of another maximum, here 1000, is judged on its own
// scale too: gray from 251 (64 / 255 x 1000 is 250.98), silver from 628
// (627.45), white from 877 (876.47). Damaged ones are refused.
TEST(DecodePictureBytes, PortableGraymapsOfAnyMaximum) {
  std::string pgm = "P2\n# any maximum\n96 16\n1000\n";
  const int values[] = {250, 251, 627, 628, 876, 877};
  for (int y = 0; y < 16; ++y) {
    for (const int value : values)
      for (int x = 0; x < 16; ++x) pgm += std::to_string(value) + " ";
    pgm += "\n";
  }
  const QImage image = DecodePictureBytes(QByteArray::fromStdString(pgm));
  EXPECT_EQ(TilesFromImage(image, {}, {}).tiles,
            (std::vector<Tile>{SolidTile(3), SolidTile(2), SolidTile(2), SolidTile(1), SolidTile(1),
                               SolidTile(0)}));

  auto refusal = [](const std::string& bytes) -> std::string {
    try {
      DecodePictureBytes(QByteArray::fromStdString(bytes));
    } catch (const BadPicture& error) {
      return error.what();
    }
    return "decoded";
  };
  EXPECT_EQ(refusal(pgm.substr(0, pgm.size() - 10)),
            "The PGM picture is damaged: the file ends before its last row of pixels");
  EXPECT_EQ(refusal("P2 2 1 1000 1000 1001\n"),
            "The PGM picture is damaged: a sample is larger than the maximum its header gives");
  EXPECT_EQ(refusal("P5 2 1 65535\n\x01\x02\x03"),
            "The PGM picture is damaged: the file ends before its last row of pixels");
}

// Headers that announce more than Kestrova imports are refused on the header,
// before Qt allocates the picture. The limits are 16384 pixels on a side, and
// fewer than 65535 cells in the rows above the last: as many as a sheet of
// 65535 tiles may have, whose last row is filled up with white cells.
TEST(ImportPicture, RefusesTooLargePicturesBeforeDecodingThem) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    const char* size;
  };
  const Case cases[] = {
      {"wide.png", PngHeader(16385, 16), "16385 x 16"},
      {"tall.png", PngHeader(16, 16385), "16 x 16385"},
      {"257 rows of 256 cells.png", PngHeader(4096, 4112), "4096 x 4112"},
      {"65 rows of 1024 cells.png", PngHeader(16384, 1040), "16384 x 1040"},
      {"huge.png", PngHeader(1000000, 1000000), "1000000 x 1000000"},
      {"wide.bmp", BmpHeader(20000, 100), "20000 x 100"},
      {"huge.gif", GifHeader(65535, 65535), "65535 x 65535"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path(c.name);
    WriteText(path, c.bytes);
    EXPECT_EQ(Refusal<BadPicture>(path),
              std::string("The picture is too large: ") + c.size +
                  " pixels. Kestrova imports at most 16384 pixels on a side and 65535 tiles");
  }
  // Just inside the limits the header passes, and the missing pixels are what
  // is wrong.
  for (const auto& [width, height] :
       {std::pair(16384u, 16u), std::pair(16u, 16384u), std::pair(4096u, 4096u),
        std::pair(16384u, 1039u), std::pair(4080u, 4127u)}) {
    const std::string path = dir.Path("inside.png");
    WriteText(path, PngHeader(width, height));
    EXPECT_EQ(Refusal<BadPicture>(path),
              "The PNG picture could not be read: Unable to read image data")
        << width << " x " << height;
  }
}

// Qt tells the size of a GIF's first frame, but decodes it onto the screen
// its header declares: a small frame on a huge screen is refused on the
// header too.
TEST(ImportPicture, RefusesAGifWhoseScreenIsTooLarge) {
  ASSERT_PROGRAM(IMAGEMAGICK_CONVERT, "imagemagick");
  TempDir dir;
  const std::string path = dir.Path("screen.gif");
  const std::vector<std::string> args = {kConvert, "-size", "16x16", "xc:black", "gif:" + path};
  ASSERT_EQ(RunProgram(args).exitCode, 0) << testing::Joined(args);
  std::vector<std::uint8_t> bytes = testing::ReadBytes(path);
  ASSERT_GE(bytes.size(), 10u);
  ASSERT_EQ(ImportPicture(path, {}, {}).tiles.size(), 1u);
  for (std::size_t i = 6; i < 10; ++i) bytes[i] = 0xFF;  // a screen of 65535 x 65535
  testing::WriteBytes(path, bytes);
  EXPECT_EQ(Refusal<BadPicture>(path),
            "The picture is too large: 65535 x 65535 pixels. Kestrova imports at most 16384 "
            "pixels on a side and 65535 tiles");
}

// A file larger than any picture imported is refused before it is read.
TEST(ImportPicture, RefusesAFileTooLargeToRead) {
  TempDir dir;
  const std::string path = dir.Path("large.png");
  WriteText(path, PngHeader(32, 32));
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxPictureFileBytes + 1)), 0);
  EXPECT_EQ(Refusal<BadPicture>(path), "The file is too large for a picture (more than 256 MiB)");
}

// Something that is not a regular file is refused without reading from it; the
// reads run in a child that an alarm ends, so a reader that waits fails.
TEST(ImportPicture, ReadsOnlyRegularFiles) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.Path("fifo.png").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir.Path("socket.png");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(sock);
  for (const std::string& path :
       {dir.Path("fifo.png"), socketPath, std::string("/dev/zero"), std::string("/dev/null")}) {
    const std::string result = testing::RunInChild(
        [&] {
          ::alarm(10);
          return Refusal<NotRegularFile>(path);
        },
        /*dropPrivileges=*/false);
    EXPECT_EQ(result, "Not a regular file") << path;
  }
  EXPECT_EQ(Refusal<IoError>(dir.Dir()), "Is a directory");
  EXPECT_EQ(Refusal<IoError>(dir.Path("missing.png")), "No such file or directory");
}

}  // namespace
}  // namespace kestrova
