#include "kestrova/transforms.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace kestrova {
namespace {

// One plane as 16 row words: column 0 is bit 15, column 15 bit 0.
using Rows = std::array<std::uint16_t, kTileSide>;
// [0] the light plane, [1] the dark plane.
using Planes = std::array<Rows, 2>;

constexpr std::size_t kRows = kTileSide;

constexpr std::uint16_t ColumnBit(int x) {
  return static_cast<std::uint16_t>(0x8000u >> static_cast<unsigned>(x));
}

Planes Unpack(const Tile& tile) {
  Planes planes{};
  for (std::size_t p = 0; p < 2; ++p) {
    for (std::size_t y = 0; y < kRows; ++y) {
      const std::size_t at = p * kPlaneBytes + 2 * y;
      planes[p][y] = static_cast<std::uint16_t>((tile[at] << 8) | tile[at + 1]);
    }
  }
  return planes;
}

Tile Pack(const Planes& planes) {
  Tile tile{};
  for (std::size_t p = 0; p < 2; ++p) {
    for (std::size_t y = 0; y < kRows; ++y) {
      const std::size_t at = p * kPlaneBytes + 2 * y;
      tile[at] = static_cast<std::uint8_t>(planes[p][y] >> 8);
      tile[at + 1] = static_cast<std::uint8_t>(planes[p][y] & 0xFFu);
    }
  }
  return tile;
}

// Applies word(row) to every row of both planes.
template <typename WordFn>
Tile MapWords(const Tile& tile, WordFn word) {
  Planes planes = Unpack(tile);
  for (Rows& rows : planes)
    for (std::uint16_t& row : rows) row = word(row);
  return Pack(planes);
}

// Row y of the result is row source(y) of the tile, in both planes.
template <typename SourceFn>
Tile PickRows(const Tile& tile, SourceFn source) {
  const Planes planes = Unpack(tile);
  Planes picked{};
  for (std::size_t p = 0; p < 2; ++p)
    for (int y = 0; y < kTileSide; ++y)
      picked[p][static_cast<std::size_t>(y)] = planes[p][static_cast<std::size_t>(source(y))];
  return Pack(picked);
}

// Moves every set pixel (x, y) of each plane to target(x, y).
template <typename TargetFn>
Tile MovePixels(const Tile& tile, TargetFn target) {
  const Planes planes = Unpack(tile);
  Planes moved{};
  for (std::size_t p = 0; p < 2; ++p) {
    for (int y = 0; y < kTileSide; ++y) {
      const std::uint16_t row = planes[p][static_cast<std::size_t>(y)];
      for (int x = 0; x < kTileSide; ++x) {
        if ((row & ColumnBit(x)) == 0) continue;
        const auto [tx, ty] = target(x, y);
        moved[p][static_cast<std::size_t>(ty)] |= ColumnBit(tx);
      }
    }
  }
  return Pack(moved);
}

std::uint16_t ReverseBits(std::uint16_t word) {
  unsigned v = word;
  v = ((v >> 1) & 0x5555u) | ((v & 0x5555u) << 1);
  v = ((v >> 2) & 0x3333u) | ((v & 0x3333u) << 2);
  v = ((v >> 4) & 0x0F0Fu) | ((v & 0x0F0Fu) << 4);
  v = ((v >> 8) & 0x00FFu) | ((v & 0x00FFu) << 8);
  return static_cast<std::uint16_t>(v);
}

struct Point {
  int x, y;
};

}  // namespace

Tile FlipHorizontal(const Tile& tile) {
  return MapWords(tile, ReverseBits);
}

Tile FlipVertical(const Tile& tile) {
  return PickRows(tile, [](int y) { return kTileSide - 1 - y; });
}

Tile RotateClockwise(const Tile& tile) {
  return MovePixels(tile, [](int x, int y) { return Point{kTileSide - 1 - y, x}; });
}

Tile RotateCounterClockwise(const Tile& tile) {
  return MovePixels(tile, [](int x, int y) { return Point{y, kTileSide - 1 - x}; });
}

// Column 0 is the top bit of a row word, so a move to the left is a rotation
// towards the top bit.
Tile ShiftLeft(const Tile& tile) {
  return MapWords(tile, [](std::uint16_t row) { return std::rotl(row, 1); });
}

Tile ShiftRight(const Tile& tile) {
  return MapWords(tile, [](std::uint16_t row) { return std::rotr(row, 1); });
}

Tile ShiftUp(const Tile& tile) {
  return PickRows(tile, [](int y) { return (y + 1) % kTileSide; });
}

Tile ShiftDown(const Tile& tile) {
  return PickRows(tile, [](int y) { return (y + kTileSide - 1) % kTileSide; });
}

Tile Invert(const Tile& tile) {
  // 3 - c flips both bits of c, so both planes simply flip.
  Tile inverted{};
  for (std::size_t i = 0; i < kTileBytes; ++i) inverted[i] = static_cast<std::uint8_t>(~tile[i]);
  return inverted;
}

Tile Filled(ColorIndex color) {
  Tile tile{};
  const std::uint8_t light = (color & 1u) != 0 ? 0xFF : 0x00;
  const std::uint8_t dark = (color & 2u) != 0 ? 0xFF : 0x00;
  for (std::size_t i = 0; i < kPlaneBytes; ++i) {
    tile[i] = light;
    tile[kPlaneBytes + i] = dark;
  }
  return tile;
}

Tile FloodFill(const Tile& tile, int x, int y, ColorIndex color) {
  if (x < 0 || x >= kTileSide || y < 0 || y >= kTileSide) return tile;
  const auto to = static_cast<ColorIndex>(color & 3u);
  const ColorIndex from = GetPixel(tile, x, y);
  if (from == to) return tile;

  Planes planes = Unpack(tile);
  // The pixels of the start colour, row by row.
  Rows same{};
  for (std::size_t r = 0; r < kRows; ++r) {
    const unsigned light = (from & 1u) != 0 ? planes[0][r] : ~planes[0][r];
    const unsigned dark = (from & 2u) != 0 ? planes[1][r] : ~planes[1][r];
    same[r] = static_cast<std::uint16_t>(light & dark);
  }

  // Grows the region from the start pixel until it stops growing. Each visit
  // of a row first takes in the neighbours from the rows above and below, then
  // runs along the row both ways; sweeps go down and up in turn. The shifts
  // drop bits at the row's ends, so nothing wraps around an edge.
  Rows region{};
  region[static_cast<std::size_t>(y)] = ColumnBit(x);
  auto grow = [&](std::size_t r) {
    unsigned next = region[r];
    if (r > 0) next |= region[r - 1];
    if (r + 1 < kRows) next |= region[r + 1];
    next &= same[r];
    for (;;) {
      const unsigned wider = (next | (next << 1) | (next >> 1)) & same[r];
      if (wider == next) break;
      next = wider;
    }
    const bool grew = next != region[r];
    region[r] = static_cast<std::uint16_t>(next);
    return grew;
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t r = 0; r < kRows; ++r) grew = grow(r) || grew;
    for (std::size_t r = kRows; r-- > 0;) grew = grow(r) || grew;
  }

  for (std::size_t p = 0; p < 2; ++p) {
    const bool on = (to & (1u << p)) != 0;
    for (std::size_t r = 0; r < kRows; ++r)
      planes[p][r] =
          static_cast<std::uint16_t>(on ? planes[p][r] | region[r] : planes[p][r] & ~region[r]);
  }
  return Pack(planes);
}

}  // namespace kestrova
