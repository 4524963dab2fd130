/*
 * Builds a working copy of up to 16 consecutive tiles, paints runs of pixels on it and reports
 * which tiles ended up different. The constructor fills both the originals and the working tiles,
 * painting touches only the working ones, and Changes() compares the two. FloodFill decides where
 * to go on its own grid of colours and writes to the block through PaintRun, one run at a time.
 */
#include "kestrova/block.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace kestrova {

Block::Block(std::span<const Tile> tiles, std::size_t first, int across, int down)
    : first_(first), across_(across), down_(down), places_(0) {
  // Must pass before the copy below: sides of at most 4 mean at most 16 tiles, which is what the
  // arrays hold.
  if (across < 1 || across > kMaxSide || down < 1 || down > kMaxSide) {
    throw std::invalid_argument("A block is 1 to 4 tiles across and 1 to 4 tiles down.");
  }
  const std::size_t wanted = static_cast<std::size_t>(across * down);
  // Comparing with the size first keeps the unsigned subtraction from wrapping. With 12 tiles, a 2
  // x 2 block at 10 gets min(4, 2) = 2 places, and the lower two are holes.
  const std::size_t there = first < tiles.size() ? std::min(wanted, tiles.size() - first) : 0;
  places_ = static_cast<int>(there);
  std::copy_n(tiles.begin() + static_cast<std::ptrdiff_t>(first < tiles.size() ? first : 0), there,
              original_.begin());
  tiles_ = original_;
}

void Block::PaintRun(int y, int left, int right, ColorIndex color) {
  if (y < 0 || y >= Height()) return;
  left = std::max(left, 0);
  right = std::min(right, Width() - 1);
  const std::size_t row = 2 * static_cast<std::size_t>(y % kTileSide);
  const bool light = (color & 1u) != 0;
  const bool dark = (color & 2u) != 0;
  while (left <= right) {
    const int p = PlaceOfPixel(left, y);
    const int tileLeft = left - left % kTileSide;
    const int end = std::min(right, tileLeft + kTileSide - 1);
    if (p >= 0) {
      // The run's pixels in this tile's row word: pixel 0 is the top bit.
      const unsigned from = static_cast<unsigned>(left - tileLeft);
      const unsigned to = static_cast<unsigned>(end - tileLeft);
      // Pixels 3 to 5 give 0x1FFF & 0xFC00 = 0x1C00: the high byte's mask is 0x1C, the low byte's
      // 0.
      const unsigned mask = (0xFFFFu >> from) & (0xFFFFu << (15u - to)) & 0xFFFFu;
      Tile& tile = Slot(p);
      const auto put = [&tile](std::size_t at, unsigned bits, bool on) {
        tile[at] = static_cast<std::uint8_t>(on ? (tile[at] | bits) : (tile[at] & ~bits));
      };
      put(row, mask >> 8, light);
      put(row + 1, mask & 0xFFu, light);
      put(kPlaneBytes + row, mask >> 8, dark);
      put(kPlaneBytes + row + 1, mask & 0xFFu, dark);
    }
    left = end + 1;
  }
}

const Tile& Block::PlaceTile(int i, int j) const {
  // Static because the function returns a reference, which must outlive the call.
  static constexpr Tile kBlank{};
  const int p = PlaceAt(i, j);
  return p < 0 ? kBlank : Slot(p);
}

std::vector<TileChange> Block::Changes() const {
  std::vector<TileChange> changes;
  for (int p = 0; p < places_; ++p) {
    const auto at = static_cast<std::size_t>(p);
    if (tiles_[at] != original_[at]) changes.push_back({first_ + at, tiles_[at]});
  }
  return changes;
}

bool FloodFill(Block& block, Cell start, ColorIndex color) {
  if (!block.HasPixel(start)) return false;
  const auto to = static_cast<ColorIndex>(color & 3u);
  const ColorIndex from = block.Get(start);
  if (from == to) return false;

  // The block's colours, one byte a pixel; holes and painted pixels get
  // values no colour has, so the fill treats both as borders.
  constexpr std::uint8_t kHole = 4;
  constexpr std::uint8_t kDone = 5;
  const int width = block.Width();
  const int height = block.Height();
  std::vector<std::uint8_t> grid(static_cast<std::size_t>(width * height));
  const auto at = [width](int x, int y) { return static_cast<std::size_t>(y * width + x); };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) grid[at(x, y)] = block.HasPixel(x, y) ? block.Get(x, y) : kHole;

  // Scanline fill: take a seed, paint its whole run along the row, and seed
  // every run of the start colour in the rows above and below that touches it.
  std::vector<Cell> seeds{start};
  while (!seeds.empty()) {
    const Cell seed = seeds.back();
    seeds.pop_back();
    // A run can be seeded more than once before it is painted; the later seeds find it done.
    if (grid[at(seed.x, seed.y)] != from) continue;
    int left = seed.x;
    while (left > 0 && grid[at(left - 1, seed.y)] == from) --left;
    int right = seed.x;
    while (right + 1 < width && grid[at(right + 1, seed.y)] == from) ++right;
    for (int x = left; x <= right; ++x) grid[at(x, seed.y)] = kDone;
    block.PaintRun(seed.y, left, right, to);
    for (const int y : {seed.y - 1, seed.y + 1}) {
      if (y < 0 || y >= height) continue;
      for (int x = left; x <= right; ++x) {
        // Seeds only the first pixel of each run within left to right. For x from 2 to 6 with the
        // start colour at 2, 3, 5 and 6, the seeds are 2 and 5. Testing x == left first also keeps
        // x - 1 from going below 0.
        if (grid[at(x, y)] == from && (x == left || grid[at(x - 1, y)] != from)) {
          seeds.push_back({x, y});
        }
      }
    }
  }
  return true;
}

}  // namespace kestrova
