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

inline constexpr int kGridCell = 8;
inline constexpr int kGridSize = kTileSide * kGridCell + 1;  // 129: the last grid line included
inline constexpr int kListEntryHeight = 24;

QColor PaletteColor(ColorIndex index);
inline const QColor kGridLineColor{0, 0, 128};

// The tile at its own size, 16 x 16, in the palette colours.
QImage TileImage(const Tile& tile);

// Draws the tile stretched into rect; at whole multiples of 16 every tile
// pixel becomes a solid block.
void RenderTile(const Tile& tile, QPainter& painter, const QRect& rect);

// The 129 x 129 editing grid: the tile eight times enlarged on white, with
// navy lines every 8 pixels from 0 to 128 when showGrid is set.
QImage DrawBoxPicture(const Tile& tile, bool showGrid);

struct ListEntryColors {
  QColor window, windowText, highlight, highlightedText;
};

// One entry of the tile list in rect: the fill, the tile at 16 x 16 with a
// 4-pixel margin and the label "Tile N" for the 0-based index.
void PaintListEntry(QPainter& painter, const QRect& rect, const Tile& tile, std::size_t index,
                    bool selected, const ListEntryColors& colors, const QFont& font);

}  // namespace kestrova
