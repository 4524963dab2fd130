// Pictures of tiles: the tile itself, the enlarged editing grid and the
// entries of the tile list.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstddef>

#include "kestrova/block.h"
#include "kestrova/tile.h"

class QFont;
class QPainter;

namespace kestrova {

inline constexpr int kGridCell = 8;                          // the cell size at actual size
inline constexpr int kGridSize = kTileSide * kGridCell + 1;  // 129: the last grid line included
// The cell sizes the editing grid zooms through, smallest first.
inline constexpr int kGridCellSizes[] = {8, 12, 16, 24, 32};
// The smaller cells a block's grid takes on a screen too small for it at
// the actual size, smallest first; the zoom never steps to them.
inline constexpr int kSmallGridCellSizes[] = {4, 6};
// Every cell size the grid can have, smallest first.
inline constexpr int kEveryGridCellSize[] = {4, 6, 8, 12, 16, 24, 32};
// The side of the editing grid at a cell size: every cell and the last line.
inline constexpr int GridSide(int cellSize) {
  return kTileSide * cellSize + 1;
}
inline constexpr int kListEntryHeight = 24;

QColor PaletteColor(ColorIndex index);
inline const QColor kGridLineColor{0, 0, 128};
// The line where two tiles of a block meet, clearer than the cells' lines.
inline const QColor kTileBorderColor{0, 160, 255};

// The tile at its own size, 16 x 16, in the palette colours.
QImage TileImage(const Tile& tile);

// Draws the tile stretched into rect; at whole multiples of 16 every tile
// pixel becomes a solid block.
void RenderTile(const Tile& tile, QPainter& painter, const QRect& rect);

// The editing grid, GridSide(cellSize) pixels square: the tile enlarged
// cellSize times on white, with navy lines every cellSize pixels when
// showGrid is set (129 x 129 with lines every 8 pixels at actual size).
QImage DrawBoxPicture(const Tile& tile, bool showGrid, int cellSize = kGridCell);

// The size in pixels of the editing grid of a block across x down tiles at a
// cell size: every cell and the last line.
inline constexpr QSize BlockGridSize(int across, int down, int cellSize) {
  return QSize(across * kTileSide * cellSize + 1, down * kTileSide * cellSize + 1);
}

// The editing grid of a block, BlockGridSize() pixels: its tiles laid out
// row by row, each enlarged cellSize times as in DrawBoxPicture. With the
// grid shown, each tile has its navy lines, and where two tiles meet the
// line between them is kTileBorderColor, from one end of their shared edge to
// the other. Holes show in `hole` and have no lines of their own; a hole
// also takes the last column or row of the picture beside it. Everything else
// in that last column and row is white without the grid. For a 1 x 1 block
// it is exactly DrawBoxPicture.
QImage BlockGridPicture(const Block& block, bool showGrid, int cellSize, const QColor& hole);

// The block at its own size, 16 pixels per place, holes in `hole`.
QImage BlockImage(const Block& block, const QColor& hole);

struct ListEntryColors {
  QColor window, windowText, highlight, highlightedText;
};

// Where an entry of the tile list in rect shows its tile: 16 x 16 with a
// 4-pixel margin.
QRect ListEntryTileRect(const QRect& rect);
// One entry of the tile list in rect: the fill, the tile in
// ListEntryTileRect and its label ("Tile 10") beside it.
void PaintListEntry(QPainter& painter, const QRect& rect, const Tile& tile, const QString& label,
                    bool selected, const ListEntryColors& colors, const QFont& font);

}  // namespace kestrova

// The preview: the tile, or a block of tiles, at the calculator's own size, at
// twice that, and a 3 x 3 repetition of it at twice the size, side by side on
// the window colour. The layout takes the picture's size in pixels (16 x 16
// for one tile).
namespace kestrova {

inline constexpr int kPreviewMargin = 8;  // around and between the three pictures
inline constexpr int kPreviewScale = 2;   // of the enlarged and the repeated picture
inline constexpr int kPreviewRepeat = 3;  // tiles across and down in the repetition

inline constexpr QRect PreviewOneX(int width = kTileSide, int height = kTileSide) {
  return QRect(kPreviewMargin, kPreviewMargin, width, height);
}
inline constexpr QRect PreviewTwoX(int width = kTileSide, int height = kTileSide) {
  return QRect(PreviewOneX(width, height).right() + 1 + kPreviewMargin, kPreviewMargin,
               kPreviewScale * width, kPreviewScale * height);
}
inline constexpr QRect PreviewTiled(int width = kTileSide, int height = kTileSide) {
  return QRect(PreviewTwoX(width, height).right() + 1 + kPreviewMargin, kPreviewMargin,
               kPreviewRepeat * kPreviewScale * width, kPreviewRepeat * kPreviewScale * height);
}
// 176 x 112 for one tile.
inline constexpr QSize PreviewSize(int width = kTileSide, int height = kTileSide) {
  return QSize(PreviewTiled(width, height).right() + 1 + kPreviewMargin,
               PreviewTiled(width, height).bottom() + 1 + kPreviewMargin);
}

// Pixel-exact: every tile pixel becomes a solid block; everything outside the
// three pictures is the background.
QImage PreviewPicture(const Tile& tile, const QColor& background);
// The same for a block, its size Width() x Height(); holes show the
// background.
QImage PreviewPicture(const Block& block, const QColor& background);

}  // namespace kestrova
