// Selections on a block: a rectangle of pixels that can be copied, cleared,
// lifted off the block and put down elsewhere.
//
// Moving a selection works like this in a pixel editor: the first move
// lifts the pixels, leaving white behind, and they float above the block
// until the selection is dropped. To show a floating selection, keep the
// lifted pixels and the block as it was right after lifting, and on every
// move copy that block and stamp the pixels at the selection's new place.
// The floating pixels keep all they hold, also the part pushed past the
// block's edge, so moving back brings that part back; only what lies on the
// block when the selection is dropped lands, and the rest is lost then.
// Holes never take pixels and never give any.
#pragma once

#include <cstdint>
#include <vector>

#include "kestrova/block.h"
#include "kestrova/shapes.h"
#include "kestrova/tile.h"

namespace kestrova {

// A rectangle of cells: left, top and size. Empty when either side is 0 or
// less.
struct CellRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(Cell c) const {
    return c.x >= x && c.x < x + width && c.y >= y && c.y < y + height;
  }
  CellRect Moved(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The rectangle with corners a and b, both included, in any order.
CellRect RectFromCorners(Cell a, Cell b);
// The cells in both rectangles; an empty rectangle when there are none.
CellRect Intersect(CellRect a, CellRect b);
// The part of a rectangle on the block's picture.
CellRect ClipToBlock(CellRect rect, const Block& block);

// A rectangle of pixels taken from a block, row by row. A place without a
// pixel (outside the block or in a hole) holds kNoPixel and is left alone
// when the pixels are stamped.
inline constexpr std::uint8_t kNoPixel = 0xFF;

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> values;  // width * height, row by row

  // The colour at (x, y), or kNoPixel; x and y must be inside.
  std::uint8_t At(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
  friend bool operator==(const Pixels&, const Pixels&) = default;
};

// The block's pixels in the rectangle (for Copy), kNoPixel where it has none.
Pixels CopyPixels(const Block& block, CellRect rect);
// Paints every pixel of the rectangle white (or `color`); holes stay holes.
void ClearRect(Block& block, CellRect rect, ColorIndex color = 0);
// CopyPixels, then ClearRect: the pixels come off the block and leave white.
Pixels Lift(Block& block, CellRect rect);
// Puts the pixels down with their top left corner at `at`: each one that
// has a colour and falls on a pixel of the block replaces it. Pixels falling
// outside the block or on a hole are left out.
void Stamp(Block& block, const Pixels& pixels, Cell at);
// Lifts the rectangle and stamps it again moved by (dx, dy) at once, as a
// move that is dropped right away: what leaves the block is lost. Returns
// the rectangle moved.
CellRect MoveSelection(Block& block, CellRect rect, int dx, int dy);

}  // namespace kestrova
