// A block: the picture the drawing tools paint on, made of up to 4 x 4
// consecutive tiles of a set laid out row by row, the way games keep larger
// sprites. A 2 x 2 block starting at tile n shows tiles n and n + 1 above
// n + 2 and n + 3: a 32 x 32 sprite. Places past the end of the set are
// holes: they have no pixels, show as empty and take no paint.
//
// A block is a working copy. The tools paint on it pixel by pixel in block
// coordinates, across tile borders, and at the end of a gesture Changes()
// lists the tiles that now differ from the set, to be written back as one
// step of the edit history. It keeps the tiles as they were when it was
// made, so a tool that redraws its shape on every move of the pointer (a
// rectangle being dragged) can Reset() and draw again. Copying a block is
// cheap (two arrays of at most 16 tiles).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "kestrova/shapes.h"
#include "kestrova/tile.h"
#include "kestrova/tile_set.h"

namespace kestrova {

class Block {
 public:
  static constexpr int kMaxSide = 4;  // places across and down

  // The block of across x down places (each 1..kMaxSide) starting at tile
  // `first` of `tiles`; place (i, j) holds tile first + j * across + i.
  // Throws std::invalid_argument for a side out of range. `first` may lie
  // anywhere: places from the end of the set on are holes.
  Block(std::span<const Tile> tiles, std::size_t first, int across, int down);

  std::size_t First() const { return first_; }
  int Across() const { return across_; }
  int Down() const { return down_; }
  // The picture's size in pixels: 16 per place.
  int Width() const { return across_ * kTileSide; }
  int Height() const { return down_ * kTileSide; }

  // How many places hold a tile; the others, the last ones, are holes.
  int Places() const { return places_; }
  // Place (i, j) is a hole; so is every place outside the block.
  bool IsHole(int i, int j) const { return PlaceAt(i, j) < 0; }
  // (x, y) is a pixel of a tile of the block: inside the picture and not in a
  // hole.
  bool HasPixel(int x, int y) const { return PlaceOfPixel(x, y) >= 0; }
  bool HasPixel(Cell c) const { return HasPixel(c.x, c.y); }

  // The colour at (x, y); 0 (white) where there is no pixel.
  ColorIndex Get(int x, int y) const {
    const int p = PlaceOfPixel(x, y);
    return p < 0 ? ColorIndex{0} : GetPixel(Slot(p), x & (kTileSide - 1), y & (kTileSide - 1));
  }
  ColorIndex Get(Cell c) const { return Get(c.x, c.y); }
  // Paints (x, y) (only bits 0 and 1 of color count); nothing where there is
  // no pixel.
  void Set(int x, int y, ColorIndex color) {
    const int p = PlaceOfPixel(x, y);
    if (p >= 0) SetPixel(Slot(p), x & (kTileSide - 1), y & (kTileSide - 1), color);
  }
  void Set(Cell c, ColorIndex color) { Set(c.x, c.y, color); }
  // Paints every cell of a shape; cells without a pixel are left out.
  void Paint(const std::vector<Cell>& cells, ColorIndex color) {
    for (const Cell c : cells) Set(c.x, c.y, color);
  }

  // Paints the run of pixels from `left` to `right` (both included) in row
  // y, a few bytes at a time; pixels outside the picture or in a hole are
  // left out.
  void PaintRun(int y, int left, int right, ColorIndex color);

  // What the tile at place (i, j) holds now; a blank tile for a hole.
  const Tile& PlaceTile(int i, int j) const;

  // The tiles whose bytes differ from what they held when the block was
  // made, by increasing index, with what they hold now.
  std::vector<TileChange> Changes() const;
  // Every tile back to what it held when the block was made.
  void Reset() { tiles_ = original_; }

 private:
  // The index into tiles_ of place (i, j), or -1 for a hole.
  int PlaceAt(int i, int j) const {
    if (i < 0 || i >= across_ || j < 0 || j >= down_) return -1;
    const int p = j * across_ + i;
    return p < places_ ? p : -1;
  }
  int PlaceOfPixel(int x, int y) const {
    // Negative positions must not round towards the first place.
    if (x < 0 || y < 0) return -1;
    return PlaceAt(x / kTileSide, y / kTileSide);
  }
  Tile& Slot(int p) { return tiles_[static_cast<std::size_t>(p)]; }
  const Tile& Slot(int p) const { return tiles_[static_cast<std::size_t>(p)]; }

  std::size_t first_;
  int across_, down_;
  int places_;
  std::array<Tile, kMaxSide * kMaxSide> tiles_{};
  std::array<Tile, kMaxSide * kMaxSide> original_{};
};

// Paints the 4-connected region of pixels sharing the colour of `start` with
// `color` (only its bits 0 and 1 count): pixels touching only at a corner are
// not connected. The region spreads across the borders between tiles but
// never into a hole. On a 1 x 1 block it paints exactly what the one-tile
// FloodFill does. False, changing nothing, when `start` has no pixel or
// already has that colour.
bool FloodFill(Block& block, Cell start, ColorIndex color);

}  // namespace kestrova
