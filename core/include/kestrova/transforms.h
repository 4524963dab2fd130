// Whole-tile edits: flips, quarter turns, one-pixel shifts with wrap-around,
// inversion, a solid fill and the flood fill. Each returns a new tile and moves
// the light and dark planes together, so every pixel keeps its gray level.
#pragma once

#include "kestrova/tile.h"

namespace kestrova {

// Mirrors left to right: column x becomes column 15 - x.
Tile FlipHorizontal(const Tile& tile);
// Mirrors top to bottom: row y becomes row 15 - y.
Tile FlipVertical(const Tile& tile);

// A quarter turn clockwise: pixel (x, y) moves to (15 - y, x), so the top row
// becomes the right column.
Tile RotateClockwise(const Tile& tile);
// A quarter turn counter-clockwise: pixel (x, y) moves to (y, 15 - x), so the
// top row becomes the left column, read upwards.
Tile RotateCounterClockwise(const Tile& tile);

// One pixel in each direction; what leaves one edge comes back at the other.
Tile ShiftLeft(const Tile& tile);   // column 0 comes back as column 15
Tile ShiftRight(const Tile& tile);  // column 15 comes back as column 0
Tile ShiftUp(const Tile& tile);     // row 0 comes back as row 15
Tile ShiftDown(const Tile& tile);   // row 15 comes back as row 0

// Gray level c becomes 3 - c: white and black swap, and so do silver and gray.
Tile Invert(const Tile& tile);

// Every pixel in one colour; only bits 0 and 1 of color are used. Filled(0) is
// the blank tile.
Tile Filled(ColorIndex color);

// Paints the 4-connected region of pixels sharing the colour of (x, y) with
// color (only its bits 0 and 1 are used); pixels touching only at a corner are
// not connected. The tile comes back unchanged when (x, y) already has that
// colour, or when x or y is outside 0..15.
Tile FloodFill(const Tile& tile, int x, int y, ColorIndex color);

}  // namespace kestrova
