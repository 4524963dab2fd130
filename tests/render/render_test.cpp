#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "kestrova/render.h"

namespace kestrova {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kNavy(0, 0, 128);

Tile FilledTile(ColorIndex color) {
  Tile tile{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) SetPixel(tile, x, y, color);
  return tile;
}

// Every pixel in its own colour: (x + 2y) mod 4.
Tile PatternTile() {
  Tile tile{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) SetPixel(tile, x, y, static_cast<ColorIndex>((x + 2 * y) % 4));
  return tile;
}

TEST(Render, PaletteAndTileImage) {
  EXPECT_EQ(PaletteColor(0), QColor(255, 255, 255));
  EXPECT_EQ(PaletteColor(1), QColor(192, 192, 192));
  EXPECT_EQ(PaletteColor(2), QColor(128, 128, 128));
  EXPECT_EQ(PaletteColor(3), QColor(0, 0, 0));
  const Tile tile = PatternTile();
  const QImage image = TileImage(tile);
  ASSERT_EQ(image.size(), QSize(16, 16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(image.pixelColor(x, y), PaletteColor(GetPixel(tile, x, y))) << x << "," << y;
}

TEST(Render, RenderTileStretchesIntoSolidBlocks) {
  const Tile tile = PatternTile();
  QImage target(40, 40, QImage::Format_RGB32);
  target.fill(Qt::red);
  {
    QPainter painter(&target);
    RenderTile(tile, painter, QRect(4, 4, 32, 32));
  }
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 4 && x < 36 && y >= 4 && y < 36;
      const QColor expected =
          inside ? PaletteColor(GetPixel(tile, (x - 4) / 2, (y - 4) / 2)) : QColor(Qt::red);
      ASSERT_EQ(target.pixelColor(x, y), expected) << x << "," << y;
    }
  }
}

// The editing grid, compared pixel by pixel with what it must show.
void ExpectGrid(const Tile& tile, bool showGrid) {
  const QImage picture = DrawBoxPicture(tile, showGrid);
  ASSERT_EQ(picture.size(), QSize(129, 129));
  for (int y = 0; y < 129; ++y) {
    for (int x = 0; x < 129; ++x) {
      QColor expected = x < 128 && y < 128 ? PaletteColor(GetPixel(tile, x / 8, y / 8)) : kWhite;
      if (showGrid && (x % 8 == 0 || y % 8 == 0)) expected = kNavy;
      ASSERT_EQ(picture.pixelColor(x, y), expected) << x << "," << y << " grid " << showGrid;
    }
  }
}

TEST(Render, EditingGridPictures) {
  ExpectGrid(Tile{}, true);          // white cells crossed by 17 + 17 navy lines
  ExpectGrid(FilledTile(3), false);  // black, with a white strip at 128
  ExpectGrid(PatternTile(), true);
  ExpectGrid(PatternTile(), false);
}

TEST(Render, ListEntries) {
  QFont font;
  font.setPixelSize(11);
  const ListEntryColors colors{QColor(255, 255, 255), QColor(0, 0, 0), QColor(0, 120, 215),
                               QColor(250, 250, 250)};
  const Tile tile = PatternTile();
  for (const bool selected : {false, true}) {
    QImage image(185, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QRect entry(0, 24, 185, 24);
    {
      QPainter painter(&image);
      PaintListEntry(painter, entry, tile, QStringLiteral("Tile 10"), selected, colors, font);
    }
    const QColor fill = selected ? colors.highlight : colors.window;
    const QColor text = selected ? colors.highlightedText : colors.windowText;
    // Nothing outside the entry; the fill around the picture; the tile at 16 x 16.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    for (int y = 24; y < 48; ++y) {
      for (int x = 0; x < 22; ++x) {  // antialiased text may reach into x = 23
        const bool inTile = x >= 4 && x < 20 && y >= 28 && y < 44;
        const QColor expected = inTile ? PaletteColor(GetPixel(tile, x - 4, y - 28)) : fill;
        ASSERT_EQ(image.pixelColor(x, y), expected) << x << "," << y << " selected " << selected;
      }
    }
    // The label: "Tile 10", drawn in the text colour from x = 24, vertically centred.
    const QFontMetrics metrics(font);
    const int top = 24 + (24 - metrics.height()) / 2;
    int inked = 0;
    int leftmost = 185, highest = 48, lowest = 0;
    for (int y = 24; y < 48; ++y) {
      for (int x = 20; x < 185; ++x) {
        if (image.pixelColor(x, y) == fill) continue;
        ++inked;
        leftmost = std::min(leftmost, x);
        highest = std::min(highest, y);
        lowest = std::max(lowest, y);
      }
    }
    EXPECT_GT(inked, 20);
    EXPECT_GE(leftmost, 23);
    EXPECT_LT(leftmost, 28);
    EXPECT_GE(highest, top);
    EXPECT_LE(lowest, top + metrics.height());
    QImage label(metrics.horizontalAdvance("Tile 10") + 2, metrics.height(), QImage::Format_RGB32);
    label.fill(fill);
    {
      QPainter painter(&label);
      painter.setFont(font);
      painter.setPen(text);
      painter.drawText(QPoint(0, metrics.ascent()), "Tile 10");
    }
    EXPECT_EQ(image.copy(24, top, label.width(), label.height()), label);
  }
}

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
  // Text needs the font database of a running application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

namespace kestrova {
namespace {

// Colours from a fixed pseudo-random sequence: no row, column or period
// repeats, so any misplaced block, flipped half or wrong seam shows.
Tile ScrambledTile() {
  Tile tile{};
  std::uint32_t state = 12345u;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      state = state * 1103515245u + 12345u;
      SetPixel(tile, x, y, static_cast<ColorIndex>((state >> 16) & 3u));
    }
  }
  return tile;
}

TEST(Render, PreviewLayout) {
  EXPECT_EQ(PreviewOneX(), QRect(8, 8, 16, 16));
  EXPECT_EQ(PreviewTwoX(), QRect(32, 8, 32, 32));
  EXPECT_EQ(PreviewTiled(), QRect(72, 8, 96, 96));
  EXPECT_EQ(PreviewSize(), QSize(176, 112));
}

// The preview against the layout above, pixel by pixel: the tile at 1x, at
// 2x, and nine copies at 2x whose pixel (x, y) is tile pixel
// ((x / 2) mod 16, (y / 2) mod 16); the background everywhere else.
void ExpectPreview(const Tile& tile, const QColor& background) {
  const QImage picture = PreviewPicture(tile, background);
  ASSERT_EQ(picture.size(), QSize(176, 112));
  for (int y = 0; y < 112; ++y) {
    for (int x = 0; x < 176; ++x) {
      QColor expected = background;
      if (x >= 8 && x < 24 && y >= 8 && y < 24) {
        expected = PaletteColor(GetPixel(tile, x - 8, y - 8));
      } else if (x >= 32 && x < 64 && y >= 8 && y < 40) {
        expected = PaletteColor(GetPixel(tile, (x - 32) / 2, (y - 8) / 2));
      } else if (x >= 72 && x < 168 && y >= 8 && y < 104) {
        expected = PaletteColor(GetPixel(tile, ((x - 72) / 2) % 16, ((y - 8) / 2) % 16));
      }
      ASSERT_EQ(picture.pixelColor(x, y), expected) << x << "," << y;
    }
  }
}

TEST(Render, PreviewPictures) {
  ExpectPreview(ScrambledTile(), QColor(212, 208, 200));
  ExpectPreview(PatternTile(), QColor(30, 60, 90));
  // A white tile on a white window: only the colours, no frame of any kind.
  ExpectPreview(Tile{}, kWhite);
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

const QColor kHole(212, 208, 200);
const QColor kBorder(0, 160, 255);

// Tiles that differ from each other in every row: tile k is the scrambled
// tile with its rows turned k places.
std::vector<Tile> DistinctTiles(int count) {
  const Tile base = ScrambledTile();
  std::vector<Tile> tiles;
  for (int k = 0; k < count; ++k) {
    Tile tile{};
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) SetPixel(tile, x, y, GetPixel(base, x, (y + k) % 16));
    tiles.push_back(tile);
  }
  return tiles;
}

// What the block's editing grid shows at (px, py), worked out for the pixel
// alone: a line where a tile whose closed square holds the pixel has one, the
// border colour where the pixel lies on the edge two tiles share, else the
// colour of the place under it, the strip beside a hole taking the hole's.
QColor ExpectedGridPixel(const Block& block, bool showGrid, int cell, int px, int py) {
  const int span = 16 * cell;
  const auto isTile = [&](int i, int j) {
    return i >= 0 && j >= 0 && i < block.Across() && j < block.Down() && !block.IsHole(i, j);
  };
  // Whether a tile's closed square [left, left + span] x [top, top + span]
  // holds the pixel.
  const auto holds = [&](int i, int j) {
    return isTile(i, j) && px >= i * span && px <= (i + 1) * span && py >= j * span &&
           py <= (j + 1) * span;
  };
  bool onTile = false;
  for (int j = 0; j < block.Down(); ++j)
    for (int i = 0; i < block.Across(); ++i) onTile = onTile || holds(i, j);
  if (showGrid && onTile && (px % cell == 0 || py % cell == 0)) {
    const int i = px / span, j = py / span;
    // Vertical edge at x = i * span between tiles (i - 1, jj) and (i, jj).
    if (px % span == 0) {
      for (int jj = 0; jj < block.Down(); ++jj) {
        if (holds(i - 1, jj) && holds(i, jj)) return kBorder;
      }
    }
    if (py % span == 0) {
      for (int ii = 0; ii < block.Across(); ++ii) {
        if (holds(ii, j - 1) && holds(ii, j)) return kBorder;
      }
    }
    return kNavy;
  }
  const int i = std::min(px / span, block.Across() - 1), j = std::min(py / span, block.Down() - 1);
  if (block.IsHole(i, j)) return kHole;
  if (px == block.Across() * span || py == block.Down() * span) return kWhite;
  return PaletteColor(block.Get(px / cell, py / cell));
}

void ExpectBlockGrid(const Block& block, bool showGrid, int cell) {
  SCOPED_TRACE(testing::Message() << block.Across() << "x" << block.Down() << " from "
                                  << block.First() << ", " << block.Places() << " tiles, grid "
                                  << showGrid << ", cell " << cell);
  const QImage picture = BlockGridPicture(block, showGrid, cell, kHole);
  ASSERT_EQ(picture.size(), QSize(block.Across() * 16 * cell + 1, block.Down() * 16 * cell + 1));
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      ASSERT_EQ(picture.pixelColor(x, y), ExpectedGridPixel(block, showGrid, cell, x, y))
          << x << "," << y;
    }
  }
}

TEST(Render, BlockGridPictures) {
  const std::vector<Tile> tiles = DistinctTiles(12);
  const std::span<const Tile> all(tiles);
  struct Case {
    std::size_t count, first;
    int across, down;
  };
  const Case cases[] = {
      {12, 0, 2, 2},   // four tiles, all borders
      {3, 0, 2, 2},    // the set ends: the last place is a hole
      {12, 10, 3, 3},  // two tiles, then holes in the first row and every place below
      {12, 11, 1, 2},  // a column: one border-less tile over a hole
      {12, 4, 4, 1},   // a row of tiles
      {5, 7, 2, 1},    // starts past the end: nothing but holes
  };
  for (const Case& c : cases) {
    const Block block(all.first(c.count), c.first, c.across, c.down);
    for (const bool showGrid : {true, false}) {
      for (const int cell : {8, 12}) ExpectBlockGrid(block, showGrid, cell);
    }
  }
}

// A few pixels of a 2 x 2 block at cell size 8 spelled out.
TEST(Render, BlockGridBordersAndHoles) {
  std::vector<Tile> tiles = {FilledTile(3), FilledTile(2), FilledTile(1)};
  const Block block(tiles, 0, 2, 2);
  const QImage picture = BlockGridPicture(block, true, 8, kHole);
  ASSERT_EQ(picture.size(), QSize(257, 257));
  struct Pixel {
    int x, y;
    QColor color;
  };
  const Pixel pixels[] = {
      {0, 0, kNavy},
      {1, 1, QColor(0, 0, 0)},
      {128, 0, kBorder},
      {128, 127, kBorder},
      {128, 128, kBorder},
      {0, 128, kBorder},
      {127, 128, kBorder},
      {129, 129, kHole},
      {255, 255, kHole},
      {256, 256, kHole},
      {256, 128, kNavy},
      {128, 200, kNavy},
      {200, 128, kNavy},
      {129, 1, QColor(128, 128, 128)},
      {1, 129, QColor(192, 192, 192)},
      {128, 256, kNavy},
      {256, 0, kNavy},
      {256, 129, kHole},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(picture.pixelColor(p.x, p.y), p.color) << p.x << "," << p.y;
  }
  // Without the grid: no line anywhere, the strip white beside tiles.
  const QImage plain = BlockGridPicture(block, false, 8, kHole);
  EXPECT_EQ(plain.pixelColor(128, 0), QColor(128, 128, 128));
  EXPECT_EQ(plain.pixelColor(0, 128), QColor(192, 192, 192));
  EXPECT_EQ(plain.pixelColor(256, 0), kWhite);
  EXPECT_EQ(plain.pixelColor(0, 256), kWhite);
  EXPECT_EQ(plain.pixelColor(256, 256), kHole);
}

TEST(Render, OneTileBlockIsTheEditingGrid) {
  for (const Tile& tile : {PatternTile(), ScrambledTile(), FilledTile(3)}) {
    const Block block(std::span<const Tile>(&tile, 1), 0, 1, 1);
    for (const bool showGrid : {true, false}) {
      for (const int cell : {8, 12, 32}) {
        EXPECT_EQ(BlockGridPicture(block, showGrid, cell, kHole),
                  DrawBoxPicture(tile, showGrid, cell))
            << "grid " << showGrid << " cell " << cell;
      }
    }
  }
}

TEST(Render, BlockImageAtOwnSize) {
  const std::vector<Tile> tiles = DistinctTiles(3);
  const Block block(tiles, 0, 2, 2);
  const QImage image = BlockImage(block, kHole);
  ASSERT_EQ(image.size(), QSize(32, 32));
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QColor expected =
          x >= 16 && y >= 16 ? kHole
                             : PaletteColor(GetPixel(tiles[(y / 16) * 2 + x / 16], x % 16, y % 16));
      ASSERT_EQ(image.pixelColor(x, y), expected) << x << "," << y;
    }
  }
}

// A 2 x 2 block of three tiles in the preview: at 1x, at 2x and nine copies
// at 2x, the hole showing the background in each.
TEST(Render, BlockPreview) {
  EXPECT_EQ(PreviewOneX(32, 32), QRect(8, 8, 32, 32));
  EXPECT_EQ(PreviewTwoX(32, 32), QRect(48, 8, 64, 64));
  EXPECT_EQ(PreviewTiled(32, 32), QRect(120, 8, 192, 192));
  EXPECT_EQ(PreviewSize(32, 32), QSize(320, 208));
  EXPECT_EQ(PreviewSize(64, 16), QSize(8 + 64 + 8 + 128 + 8 + 384 + 8, 8 + 96 + 8));

  const std::vector<Tile> tiles = DistinctTiles(3);
  const Block block(tiles, 0, 2, 2);
  const QColor background(30, 60, 90);
  const QImage picture = PreviewPicture(block, background);
  ASSERT_EQ(picture.size(), QSize(320, 208));
  const auto blockPixel = [&](int x, int y) {
    return x >= 16 && y >= 16
               ? background
               : PaletteColor(GetPixel(tiles[(y / 16) * 2 + x / 16], x % 16, y % 16));
  };
  for (int y = 0; y < 208; ++y) {
    for (int x = 0; x < 320; ++x) {
      QColor expected = background;
      if (x >= 8 && x < 40 && y >= 8 && y < 40) {
        expected = blockPixel(x - 8, y - 8);
      } else if (x >= 48 && x < 112 && y >= 8 && y < 72) {
        expected = blockPixel((x - 48) / 2, (y - 8) / 2);
      } else if (x >= 120 && x < 312 && y >= 8 && y < 200) {
        expected = blockPixel(((x - 120) / 2) % 32, ((y - 8) / 2) % 32);
      }
      ASSERT_EQ(picture.pixelColor(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace kestrova
