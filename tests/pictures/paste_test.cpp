// What a paste takes from the clipboard's content: the editor's own tile, or
// else a picture (encoded by another program, or already decoded by Qt) cut
// into tiles as Import Picture cuts it, small pictures put on white, and the
// pictures refused before they are decoded.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <optional>
#include <string>
#include <vector>

#include "kestrova/pictures.h"
#include "kestrova/render.h"
#include "picture_helpers.h"

namespace kestrova {
namespace {

// A gray for every pixel of a picture that depends on where it is, so that a
// shifted or swapped cell shows.
ColorIndex PatternColor(int x, int y) {
  return static_cast<ColorIndex>((x + 3 * y + (x / 16) * (y + 1) + (y / 16) * 2) % 4);
}

QImage PatternImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, PaletteColor(PatternColor(x, y)).rgb());
  return image;
}

// The cell (cx, cy) of the pattern as a tile; pixels past width x height (a
// picture smaller than the cell) white.
Tile PatternCell(int cx, int cy, int width = 1 << 20, int height = 1 << 20) {
  Tile tile{};
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      const int px = cx * kTileSide + x, py = cy * kTileSide + y;
      SetPixel(tile, x, y, px < width && py < height ? PatternColor(px, py) : 0);
    }
  }
  return tile;
}

QImage Solid(int width, int height, Qt::GlobalColor color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

Tile SolidTile(ColorIndex color) {
  Tile tile{};
  for (int y = 0; y < kTileSide; ++y)
    for (int x = 0; x < kTileSide; ++x) SetPixel(tile, x, y, color);
  return tile;
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
  return bytes;
}

QByteArray TileBytes(const Tile& tile) {
  return QByteArray(reinterpret_cast<const char*>(tile.data()), kTileBytes);
}

TEST(PastedTiles, TakesTheTileElseThePicture) {
  const Tile tile = PatternCell(5, 7);
  const QByteArray png16 = Encoded(PatternImage(16, 16), "png");
  struct Case {
    const char* what;
    std::optional<QByteArray> tileBytes;
    std::optional<QByteArray> pictureBytes;
    std::string pictureType;
    std::optional<QImage> image;
    std::vector<Tile> expected;
  };
  const Case cases[] = {
      {"a tile alone", TileBytes(tile), {}, {}, {}, {tile}},
      {"a tile before a picture",
       TileBytes(tile),
       png16,
       "image/png",
       PatternImage(32, 32),
       {tile}},
      {"a longer block: its first 64 bytes",
       TileBytes(tile) + QByteArray(100, '\xff'),
       {},
       {},
       {},
       {tile}},
      {"63 bytes, no picture", TileBytes(tile).left(63), {}, {}, {}, {}},
      {"an empty block, no picture", QByteArray(), {}, {}, {}, {}},
      {"nothing at all", {}, {}, {}, {}, {}},
      {"63 bytes and a picture",
       TileBytes(tile).left(63),
       png16,
       "image/png",
       {},
       {PatternCell(0, 0)}},
      {"PNG of 16 x 16", {}, png16, "image/png", {}, {PatternCell(0, 0)}},
      {"PNG of 8 x 8, on white",
       {},
       Encoded(PatternImage(8, 8), "png"),
       "image/png",
       {},
       {PatternCell(0, 0, 8, 8)}},
      {"PNG of 40 x 3, on white",
       {},
       Encoded(PatternImage(40, 3), "png"),
       "image/png",
       {},
       {PatternCell(0, 0, 40, 3), PatternCell(1, 0, 40, 3)}},
      {"BMP of 40 x 20: two whole cells",
       {},
       Encoded(PatternImage(40, 20), "bmp"),
       "image/bmp",
       {},
       {PatternCell(0, 0), PatternCell(1, 0)}},
      {"JPEG of 33 x 16 under another type: read by its content",
       {},
       Encoded(Solid(33, 16, Qt::black), "jpeg"),
       "image/x-unusual",
       {},
       {SolidTile(3), SolidTile(3)}},
      {"decoded 20 x 40", {}, {}, {}, PatternImage(20, 40), {PatternCell(0, 0), PatternCell(0, 1)}},
      {"decoded 5 x 16, on white", {}, {}, {}, PatternImage(5, 16), {PatternCell(0, 0, 5, 16)}},
      {"bytes before the decoded picture",
       {},
       png16,
       "image/png",
       PatternImage(48, 48),
       {PatternCell(0, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ClipboardContent content{c.tileBytes, c.pictureBytes, c.pictureType, c.image};
    EXPECT_EQ(PastedTiles(content), c.expected);
  }
}

// Every colour and transparency maps to the gray Import Picture gives it, in
// a picture of whole cells and in one smaller than a tile, whose pixels are
// taken as they are, not blended onto the white around them: black at alpha
// 100 is white, as in a picture of a tile's size, though over white it would
// look gray.
TEST(PastedTiles, MapsColoursAsImportDoes) {
  QImage colours(48, 32, QImage::Format_ARGB32);
  for (int y = 0; y < colours.height(); ++y) {
    for (int x = 0; x < colours.width(); ++x) {
      colours.setPixel(x, y,
                       qRgba((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256,
                             (x * 97 + y * 29) % 256, (x * 13 + y * 71) % 256));
    }
  }
  const std::vector<Tile> imported = TilesFromImage(colours, {}, {}).tiles;
  ASSERT_EQ(imported.size(), 6u);
  for (const char* format : {"png", "bmp"}) {
    SCOPED_TRACE(format);
    ClipboardContent content;
    content.pictureBytes = Encoded(colours, format);
    content.pictureType = std::string("image/") + format;
    const std::vector<Tile> pasted = PastedTiles(content);
    if (std::string(format) == "png") {
      EXPECT_EQ(pasted, imported);
    } else {
      // BMP keeps no transparency: the same pixels, opaque.
      QImage opaque = colours.convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(pasted, TilesFromImage(opaque, {}, {}).tiles);
    }
  }

  QImage faint(4, 4, QImage::Format_ARGB32);
  faint.fill(qRgba(0, 0, 0, 100));
  faint.setPixel(1, 2, qRgba(0, 0, 0, 200));
  Tile expected{};
  SetPixel(expected, 1, 2, 3);
  for (const QImage& image : {faint, faint.convertToFormat(QImage::Format_ARGB32_Premultiplied)}) {
    ClipboardContent decoded;
    decoded.image = image;
    EXPECT_EQ(PastedTiles(decoded), std::vector<Tile>{expected});
    ClipboardContent encoded;
    encoded.pictureBytes = Encoded(image, "png");
    encoded.pictureType = "image/png";
    EXPECT_EQ(PastedTiles(encoded), std::vector<Tile>{expected});
  }
}

// The pictures refused, with the words and the type the error names. Headers
// that announce a picture over the limits are refused before the picture is
// decoded: their pixels are missing, and decoding would say so instead.
TEST(PastedTiles, RefusesPicturesItCannotTake) {
  struct Case {
    const char* what;
    std::optional<QByteArray> pictureBytes;
    std::string pictureType;
    std::optional<QImage> image;
    std::string path, error;
  };
  const std::string tooLarge = "The picture is too large: ";
  const std::string limits =
      " pixels. Kestrova imports at most 16384 pixels on a side and 65535 tiles";
  using testing::BmpHeader;
  using testing::GifHeader;
  using testing::PngHeader;
  auto bytes = [](const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
  };
  const Case cases[] = {
      {"a PNG too wide",
       bytes(PngHeader(16385, 16)),
       "image/png",
       {},
       "image/png",
       tooLarge + "16385 x 16" + limits},
      {"a PNG of too many cells",
       bytes(PngHeader(4096, 4112)),
       "image/png",
       {},
       "image/png",
       tooLarge + "4096 x 4112" + limits},
      {"a huge PNG",
       bytes(PngHeader(1000000, 1000000)),
       "image/png",
       {},
       "image/png",
       tooLarge + "1000000 x 1000000" + limits},
      {"a BMP too wide",
       bytes(BmpHeader(20000, 100)),
       "image/bmp",
       {},
       "image/bmp",
       tooLarge + "20000 x 100" + limits},
      {"a GIF on a huge screen",
       bytes(GifHeader(65535, 65535)),
       "image/gif",
       {},
       "image/gif",
       tooLarge + "65535 x 65535" + limits},
      {"a PNG header without pixels",
       bytes(PngHeader(64, 64)),
       "image/png",
       {},
       "image/png",
       "The PNG picture could not be read: Unable to read image data"},
      {"a PNG with a text longer than the picture",
       bytes(PngHeader(16, 16).substr(0, 33) + testing::BigEndian32(704683557) + "tEXtComment") +
           QByteArray(20, '\0'),
       "image/png",
       {},
       "image/png",
       "The PNG picture is damaged: a part of it runs past its end"},
      {"a BMP cut short, which Qt would fill with memory it never wrote",
       Encoded(PatternImage(40, 20), "bmp").chopped(100),
       "image/bmp",
       {},
       "image/bmp",
       "The BMP picture is damaged: the file ends before its last row of pixels"},
      {"garbage under image/png",
       QByteArray("Just some words, no picture.\n"),
       "image/png",
       {},
       "image/png",
       "Not a picture Kestrova can read"},
      {"a drawing",
       QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" "
                  "height=\"32\"><rect width=\"32\" height=\"32\"/></svg>"),
       "image/svg+xml",
       {},
       "image/svg+xml",
       "Not a picture Kestrova can read"},
      {"no bytes", QByteArray(), "image/png", {}, "image/png", "The picture is empty"},
      {"a PNG under a type that is no picture",
       Encoded(PatternImage(16, 16), "png"),
       "text/plain",
       {},
       "text/plain",
       "The clipboard holds text/plain data, not a picture"},
      {"a decoded picture too wide",
       {},
       {},
       QImage(16385, 1, QImage::Format_Mono),
       "",
       tooLarge + "16385 x 1" + limits},
      {"a decoded picture too tall",
       {},
       {},
       QImage(1, 20000, QImage::Format_Mono),
       "",
       tooLarge + "1 x 20000" + limits},
      {"a null picture", {}, {}, QImage(), "", "The picture is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ClipboardContent content{QByteArray(10, '\x01'), c.pictureBytes, c.pictureType, c.image};
    try {
      const std::vector<Tile> tiles = PastedTiles(content);
      ADD_FAILURE() << "pasted " << tiles.size() << " tiles";
    } catch (const BadPicture& error) {
      EXPECT_EQ(error.what(), c.error);
      EXPECT_EQ(error.Path(), c.path);
    }
  }
}

}  // namespace
}  // namespace kestrova
