// Pictures of tiles: the tile itself, the enlarged editing grid and the
// entries of the tile list.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstddef>

#include "kestrova/tile.h"

class QFont;
class QPainter;

namespace kestrova {

inline constexpr int kGridCell = 8;                          // the cell size at actual size
inline constexpr int kGridSize = kTileSide * kGridCell + 1;  // 129: the last grid line included
// The cell sizes the editing grid zooms through, smallest first.
inline constexpr int kGridCellSizes[] = {8, 12, 16, 24, 32};
// The side of the editing grid at a cell size: every cell and the last line.
inline constexpr int GridSide(int cellSize) {
  return kTileSide * cellSize + 1;
}
inline constexpr int kListEntryHeight = 24;

QColor PaletteColor(ColorIndex index);
inline const QColor kGridLineColor{0, 0, 128};

// The tile at its own size, 16 x 16, in the palette colours.
QImage TileImage(const Tile& tile);

// Draws the tile stretched into rect; at whole multiples of 16 every tile
// pixel becomes a solid block.
void RenderTile(const Tile& tile, QPainter& painter, const QRect& rect);

// The editing grid, GridSide(cellSize) pixels square: the tile enlarged
// cellSize times on white, with navy lines every cellSize pixels when
// showGrid is set (129 x 129 with lines every 8 pixels at actual size).
QImage DrawBoxPicture(const Tile& tile, bool showGrid, int cellSize = kGridCell);

struct ListEntryColors {
  QColor window, windowText, highlight, highlightedText;
};

// Where an entry of the tile list in rect shows its tile: 16 x 16 with a
// 4-pixel margin.
QRect ListEntryTileRect(const QRect& rect);
// One entry of the tile list in rect: the fill, the tile in
// ListEntryTileRect and the label "Tile N" for the 0-based index.
void PaintListEntry(QPainter& painter, const QRect& rect, const Tile& tile, std::size_t index,
                    bool selected, const ListEntryColors& colors, const QFont& font);

}  // namespace kestrova

// The preview: the tile at the calculator's own size, at twice that, and a
// 3 x 3 repetition of it at twice the size, side by side on the window colour.
namespace kestrova {

inline constexpr int kPreviewMargin = 8;  // around and between the three pictures
inline constexpr int kPreviewScale = 2;   // of the enlarged and the repeated picture
inline constexpr int kPreviewRepeat = 3;  // tiles across and down in the repetition

inline constexpr QRect PreviewOneX() {
  return QRect(kPreviewMargin, kPreviewMargin, kTileSide, kTileSide);
}
inline constexpr QRect PreviewTwoX() {
  return QRect(PreviewOneX().right() + 1 + kPreviewMargin, kPreviewMargin,
               kPreviewScale * kTileSide, kPreviewScale * kTileSide);
}
inline constexpr QRect PreviewTiled() {
  return QRect(PreviewTwoX().right() + 1 + kPreviewMargin, kPreviewMargin,
               kPreviewRepeat * kPreviewScale * kTileSide,
               kPreviewRepeat * kPreviewScale * kTileSide);
}
// 176 x 112.
inline constexpr QSize PreviewSize() {
  return QSize(PreviewTiled().right() + 1 + kPreviewMargin,
               PreviewTiled().bottom() + 1 + kPreviewMargin);
}

// Pixel-exact: every tile pixel becomes a solid block; everything outside the
// three pictures is the background.
QImage PreviewPicture(const Tile& tile, const QColor& background);

}  // namespace kestrova
