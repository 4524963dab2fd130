// The shapes of the drawing tools as lists of cells: lines, rectangles and
// ellipses, the Shift constraints on their ends, and mirroring. A cell is a
// pixel position in the coordinates of whatever is painted (a tile or a
// block of tiles, x to the right and y down); a shape knows nothing of that
// picture's size, so cells may lie outside it and the painter leaves those
// out. Every shape lists each cell once, and the same input always gives the
// same list in the same order.
#pragma once

#include <vector>

namespace kestrova {

struct Cell {
  int x = 0;
  int y = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Every cell of the straight line from a to b, both included, starting at
// a. Consecutive cells touch at a side or a corner and the line has
// max(|dx|, |dy|) + 1 cells. These are exactly the cells a fast stroke of the
// brush paints between two pointer positions, so the line tool and the brush
// agree. The line from b to a has as many cells, but where a line runs
// between two cells equally it may take the other one.
std::vector<Cell> Line(Cell a, Cell b);

// For Shift with the line tool: the end b moved so that the line from a is
// horizontal, vertical or at 45 degrees, whichever direction is nearest to
// that of the line from a to b. A horizontal or vertical end keeps b's
// distance along its axis; a diagonal end goes as far as b's larger distance,
// so it shares b's column or row. The three sectors meet at 22.5 and 67.5
// degrees, which no two whole-number cells lie at exactly, so there are no
// ties. b itself when it is a.
Cell SnapLineEnd(Cell a, Cell b);

// For Shift with a rectangle or an ellipse: the corner b moved so that the
// box from a to b is square, its side the larger of the box's two sides, and
// b stays on the side of a it was dragged to. Where b is level with a (in the
// same column or row) the square grows to the right or downwards.
Cell ConstrainSquare(Cell a, Cell b);

// The rectangle with corners a and b (both included, in any order): its
// outline, or with `filled` every cell inside as well. Listed row by row,
// left to right. A box one cell wide or high is a single line.
std::vector<Cell> Rectangle(Cell a, Cell b, bool filled);

// The ellipse inscribed in the box with corners a and b (both included, in
// any order), listed row by row, left to right. For every size:
// - it is its own mirror image left to right and top to bottom, also for
//   even sizes (whose middle lies between two cells), and a box of equal
//   sides gives a circle that is also its own mirror image across the
//   diagonals;
// - it touches every row and every column of the box;
// - the outline is one closed line of cells without gaps or doubled corners:
//   each outline cell touches exactly two other outline cells, at a side or a
//   corner. Boxes one or two cells wide or high are too small for a line
//   around them: their ellipse is the whole box.
// With `filled` the list is the outline and every cell it encloses: in each
// row, every cell from the leftmost outline cell to the rightmost.
// The outline follows the ideal ellipse through the middles of the box's
// outermost cells, taking the cell nearest to it, and computed in whole
// numbers only, so it is exact and the same everywhere. Near the ends of the
// axes of very narrow or very flat boxes it keeps to the rules above rather
// than the nearest cells (a 3 x 40 box ends in single cells, not spikes).
std::vector<Cell> Ellipse(Cell a, Cell b, bool filled);

// For mirror painting: the cells followed by their reflections across the
// middle of a picture of width x height cells: x becomes width - 1 - x
// (horizontal), y becomes height - 1 - y (vertical), and with both, both
// and the reflection through the middle as well. Each cell is listed once,
// in the order first met: a cell, then its reflections, then the next cell.
// Cells outside the picture, which nothing would paint, are left out.
std::vector<Cell> Mirror(const std::vector<Cell>& cells, int width, int height, bool horizontal,
                         bool vertical);

}  // namespace kestrova
