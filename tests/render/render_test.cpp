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
      PaintListEntry(painter, entry, tile, 9, selected, colors, font);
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
