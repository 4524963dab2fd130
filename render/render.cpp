/*
 * Turns tiles and blocks into pictures, along two routes. The QPainter route builds a small 16 x
 * 16 image and stretches it, which serves the single-tile grid and the list entries. The block
 * pictures and the preview write 32-bit scan lines directly, so their images must be Format_RGB32.
 * Both routes take their colours from PaletteColor, and the preview is built from the block
 * picture at its own size. Nothing is kept between calls.
 */
#include "kestrova/render.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

namespace kestrova {

QColor PaletteColor(ColorIndex index) {
  // The mask keeps the index within the four palette entries, so 5 gives the colour of 1.
  const Rgb& rgb = Palette[index & 3u];
  return QColor(rgb.r, rgb.g, rgb.b);
}

QImage TileImage(const Tile& tile) {
  QImage image(kTileSide, kTileSide, QImage::Format_RGB32);
  QRgb colors[4];
  // Converting the four colours once spares a QColor for each of the 256 pixels.
  for (ColorIndex i = 0; i < 4; ++i) colors[i] = PaletteColor(i).rgb();
  for (int y = 0; y < kTileSide; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kTileSide; ++x) line[x] = colors[GetPixel(tile, x, y)];
  }
  return image;
}

void RenderTile(const Tile& tile, QPainter& painter, const QRect& rect) {
  const QImage image = TileImage(tile);
  painter.save();
  // Without smoothing, the stretch picks whole source pixels; with it, neighbouring colours would
  // blend at the edges of the cells. The save and restore around it keep the caller's hint as it
  // was.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect, image);
  painter.restore();
}

QImage DrawBoxPicture(const Tile& tile, bool showGrid, int cellSize) {
  const int side = GridSide(cellSize);
  QImage picture(side, side, QImage::Format_RGB32);
  // The tile covers 16 * cellSize pixels, one less than the side, so this white is what shows in
  // the last column and row without the grid.
  picture.fill(Qt::white);
  QPainter painter(&picture);
  RenderTile(tile, painter, QRect(0, 0, kTileSide * cellSize, kTileSide * cellSize));
  if (showGrid) {
    // Seventeen lines each way: at cell size 8 the last lies at 16 * 8 = 128, the final pixel of
    // the 129.
    for (int k = 0; k <= kTileSide; ++k) {
      painter.fillRect(0, k * cellSize, side, 1, kGridLineColor);
      painter.fillRect(k * cellSize, 0, 1, side, kGridLineColor);
    }
  }
  return picture;
}

namespace {

// Fills the part of a rectangle that lies in an RGB32 image.
void FillRect(QImage& image, int left, int top, int width, int height, QRgb color) {
  const int right = std::min(left + width, image.width());
  const int bottom = std::min(top + height, image.height());
  left = std::max(left, 0);
  top = std::max(top, 0);
  // std::fill needs an ordered range, so an empty or wholly clipped width must stop here; an empty
  // height just skips the loop.
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill(line + left, line + right, color);
  }
}

std::array<QRgb, 4> PaletteRgb() {
  std::array<QRgb, 4> colors{};
  for (ColorIndex i = 0; i < 4; ++i) colors[i] = PaletteColor(i).rgb();
  return colors;
}

}  // namespace

QImage BlockGridPicture(const Block& block, bool showGrid, int cellSize, const QColor& hole) {
  cellSize = std::max(cellSize, 1);
  const int across = block.Across(), down = block.Down();
  const QSize size = BlockGridSize(across, down, cellSize);
  QImage picture(size, QImage::Format_RGB32);
  const int span = kTileSide * cellSize;
  const std::array<QRgb, 4> colors = PaletteRgb();
  const QRgb white = qRgb(255, 255, 255);
  // A new QImage holds undefined pixels and the places end one pixel short of this column and row,
  // so they are filled first; a hole at the edge paints over them afterwards.
  FillRect(picture, size.width() - 1, 0, 1, size.height(), white);
  FillRect(picture, 0, size.height() - 1, size.width(), 1, white);
  // Each row of a tile is made once at the cell size and copied to every
  // screen row it covers.
  std::vector<QRgb> row(static_cast<std::size_t>(span));
  for (int j = 0; j < down; ++j) {
    for (int i = 0; i < across; ++i) {
      const int left = i * span, top = j * span;
      if (block.IsHole(i, j)) {
        // A hole in the last column or row grows by one pixel to take the picture's closing edge
        // too.
        FillRect(picture, left, top, span + (i == across - 1 ? 1 : 0),
                 span + (j == down - 1 ? 1 : 0), hole.rgb());
        continue;
      }
      const Tile& tile = block.PlaceTile(i, j);
      for (int ty = 0; ty < kTileSide; ++ty) {
        for (int tx = 0; tx < kTileSide; ++tx) {
          // With a cell size of 8, tile pixel 3 fills entries 24 to 31 of the row.
          std::fill_n(row.begin() + tx * cellSize, cellSize, colors[GetPixel(tile, tx, ty)]);
        }
        for (int s = 0; s < cellSize; ++s) {
          auto* line = reinterpret_cast<QRgb*>(picture.scanLine(top + ty * cellSize + s)) + left;
          std::memcpy(line, row.data(), row.size() * sizeof(QRgb));
        }
      }
    }
  }
  if (!showGrid) return picture;
  // Every tile has all its lines, the last ones on the first column and row
  // of the place after it; then the borders where two tiles meet.
  const QRgb gridLine = kGridLineColor.rgb();
  // The lines wait until every place is painted, because a tile's last line falls on its
  // neighbour's first column or row, even a hole's, and would be covered by a place painted later.
  for (int j = 0; j < down; ++j) {
    for (int i = 0; i < across; ++i) {
      if (block.IsHole(i, j)) continue;
      const int left = i * span, top = j * span;
      for (int k = 0; k <= kTileSide; ++k) {
        FillRect(picture, left, top + k * cellSize, span + 1, 1, gridLine);
        FillRect(picture, left + k * cellSize, top, 1, span + 1, gridLine);
      }
    }
  }
  const QRgb border = kTileBorderColor.rgb();
  for (int j = 0; j < down; ++j) {
    for (int i = 0; i < across; ++i) {
      if (block.IsHole(i, j)) continue;
      const int left = i * span, top = j * span;
      if (i > 0 && !block.IsHole(i - 1, j)) FillRect(picture, left, top, 1, span + 1, border);
      if (j > 0 && !block.IsHole(i, j - 1)) FillRect(picture, left, top, span + 1, 1, border);
    }
  }
  return picture;
}

QImage BlockImage(const Block& block, const QColor& hole) {
  QImage image(block.Width(), block.Height(), QImage::Format_RGB32);
  const std::array<QRgb, 4> colors = PaletteRgb();
  for (int j = 0; j < block.Down(); ++j) {
    for (int i = 0; i < block.Across(); ++i) {
      const int left = i * kTileSide, top = j * kTileSide;
      if (block.IsHole(i, j)) {
        FillRect(image, left, top, kTileSide, kTileSide, hole.rgb());
        continue;
      }
      const Tile& tile = block.PlaceTile(i, j);
      for (int y = 0; y < kTileSide; ++y) {
        // Unlike FillRect, this write is not clipped, so it relies on the block's Width() and
        // Height() spanning 16 pixels for each place.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(top + y)) + left;
        for (int x = 0; x < kTileSide; ++x) line[x] = colors[GetPixel(tile, x, y)];
      }
    }
  }
  return image;
}

QRect ListEntryTileRect(const QRect& rect) {
  return QRect(rect.left() + 4, rect.top() + 4, kTileSide, kTileSide);
}

void PaintListEntry(QPainter& painter, const QRect& rect, const Tile& tile, const QString& label,
                    bool selected, const ListEntryColors& colors, const QFont& font) {
  painter.save();
  painter.fillRect(rect, selected ? colors.highlight : colors.window);
  RenderTile(tile, painter, ListEntryTileRect(rect));
  painter.setFont(font);
  painter.setPen(selected ? colors.highlightedText : colors.windowText);
  const QFontMetrics metrics(font);
  // Centres the line of text in the entry. drawText takes the baseline, not the top, hence the
  // ascent added below; the 24 to the left is the tile's 16 pixels and a margin of 4 on either
  // side.
  const int top = rect.top() + (rect.height() - metrics.height()) / 2;
  painter.drawText(QPoint(rect.left() + 24, top + metrics.ascent()), label);
  painter.restore();
}

}  // namespace kestrova

namespace kestrova {

namespace {

// Fills area with the picture at scale, repeating it as often as the area
// holds.
void PaintRepeated(QImage& image, const QRect& area, const QImage& source, int scale) {
  // The area must lie inside the image, since only its own edges limit the copying, and the source
  // must have 32-bit pixels.
  scale = std::max(scale, 1);
  const int spanX = source.width() * scale, spanY = source.height() * scale;
  // Each row of the source is made once at its scale and copied to every
  // place it shows in the area.
  std::vector<QRgb> row(static_cast<std::size_t>(spanX));
  for (int sy = 0; sy < source.height(); ++sy) {
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
    for (int x = 0; x < spanX; ++x) row[static_cast<std::size_t>(x)] = from[x / scale];
    // Visits each repetition of this source row: for a 16-pixel tile at scale 2, row 0 lands at 0,
    // 32 and 64 in an area 96 high.
    for (int y = sy * scale; y < area.height(); y += spanY) {
      for (int s = 0; s < scale && y + s < area.height(); ++s) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(area.top() + y + s)) + area.left();
        for (int x = 0; x < area.width(); x += spanX) {
          // Cuts the last copy where the area is not a whole number of pictures wide.
          const int count = std::min(spanX, area.width() - x);
          std::memcpy(line + x, row.data(), static_cast<std::size_t>(count) * sizeof(QRgb));
        }
      }
    }
  }
}

}  // namespace

QImage PreviewPicture(const Block& block, const QColor& background) {
  const int width = block.Width(), height = block.Height();
  QImage picture(PreviewSize(width, height), QImage::Format_RGB32);
  picture.fill(background.rgb());
  // Holes are filled with the background colour here, so they merge with the surroundings in all
  // three pictures.
  const QImage source = BlockImage(block, background);
  PaintRepeated(picture, PreviewOneX(width, height), source, 1);
  PaintRepeated(picture, PreviewTwoX(width, height), source, kPreviewScale);
  PaintRepeated(picture, PreviewTiled(width, height), source, kPreviewScale);
  return picture;
}

QImage PreviewPicture(const Tile& tile, const QColor& background) {
  // Goes through a 1 x 1 block so that both previews share one layout; the span only points at the
  // caller's tile, which outlives the call.
  return PreviewPicture(Block(std::span<const Tile>(&tile, 1), 0, 1, 1), background);
}

}  // namespace kestrova
