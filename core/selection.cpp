/*
 * Cuts, clears and pastes rectangular selections of a block's pixels. Rectangles are half-open, so
 * x + width is the first column past the right edge. Copying keeps the rectangle's full size and
 * marks cells without a pixel with kNoPixel, which pasting skips; clearing and pasting clip to the
 * block first.
 */
#include "kestrova/selection.h"

#include <algorithm>
#include <cstdlib>

namespace kestrova {

// Both corners are included: columns 5 and 2 give x = 2 and width 4.
CellRect RectFromCorners(Cell a, Cell b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1};
}

CellRect Intersect(CellRect a, CellRect b) {
  if (a.Empty() || b.Empty()) return {};
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that merely touch share no cell: columns 0-3 and 4-7 give left = right = 4.
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

CellRect ClipToBlock(CellRect rect, const Block& block) {
  return Intersect(rect, {0, 0, block.Width(), block.Height()});
}

Pixels CopyPixels(const Block& block, CellRect rect) {
  Pixels pixels;
  if (rect.Empty()) return pixels;
  pixels.width = rect.width;
  pixels.height = rect.height;
  pixels.values.reserve(static_cast<std::size_t>(rect.width) *
                        static_cast<std::size_t>(rect.height));
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x)
      pixels.values.push_back(block.HasPixel(x, y) ? block.Get(x, y) : kNoPixel);
  }
  return pixels;
}

void ClearRect(Block& block, CellRect rect, ColorIndex color) {
  const CellRect on = ClipToBlock(rect, block);
  for (int y = on.y; y < on.y + on.height; ++y) block.PaintRun(y, on.x, on.x + on.width - 1, color);
}

Pixels Lift(Block& block, CellRect rect) {
  // The copy must come before the clearing, which overwrites the same cells.
  Pixels pixels = CopyPixels(block, rect);
  ClearRect(block, rect);
  return pixels;
}

void Stamp(Block& block, const Pixels& pixels, Cell at) {
  // Only the part that lands on the picture is visited.
  const CellRect on = ClipToBlock({at.x, at.y, pixels.width, pixels.height}, block);
  for (int y = on.y; y < on.y + on.height; ++y) {
    for (int x = on.x; x < on.x + on.width; ++x) {
      // With at.x = -3, block column 0 takes pixel column 3.
      const std::uint8_t value = pixels.At(x - at.x, y - at.y);
      if (value != kNoPixel) block.Set(x, y, value);
    }
  }
}

// Source and target may overlap, since the pixels are lifted before stamping. The returned
// rectangle is not clipped.
CellRect MoveSelection(Block& block, CellRect rect, int dx, int dy) {
  const Pixels pixels = Lift(block, rect);
  const CellRect moved = rect.Moved(dx, dy);
  Stamp(block, pixels, {moved.x, moved.y});
  return moved;
}

}  // namespace kestrova
