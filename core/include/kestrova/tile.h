// A 16x16 tile in four levels of gray, kept as two one-bit planes in the
// calculators' own byte order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestrova {

inline constexpr int kTileSide = 16;
inline constexpr std::size_t kTileBytes = 64;
inline constexpr std::size_t kPlaneBytes = 32;

// Bytes 0-31: the light plane, rows 0..15, two bytes a row, high byte first.
// Bytes 32-63: the dark plane in the same layout. The leftmost pixel of a row
// is bit 7 of the row's first byte.
using Tile = std::array<std::uint8_t, kTileBytes>;

// 0..3: the light bit of a pixel plus twice its dark bit.
using ColorIndex = std::uint8_t;

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// White, silver, gray and black, indexed by ColorIndex.
inline constexpr std::array<Rgb, 4> Palette = {Rgb{255, 255, 255}, Rgb{192, 192, 192},
                                               Rgb{128, 128, 128}, Rgb{0, 0, 0}};

inline constexpr Tile BlankTile() {
  return Tile{};
}

// x and y must be 0..15.
inline ColorIndex GetPixel(const Tile& tile, int x, int y) {
  const std::size_t byte = static_cast<std::size_t>(2 * y + x / 8);
  const unsigned bit = 7u - static_cast<unsigned>(x % 8);
  const unsigned light = (tile[byte] >> bit) & 1u;
  const unsigned dark = (tile[kPlaneBytes + byte] >> bit) & 1u;
  return static_cast<ColorIndex>(light | (dark << 1));
}

// x and y must be 0..15; only bits 0 and 1 of color are used. No other bit of
// the tile changes.
inline void SetPixel(Tile& tile, int x, int y, ColorIndex color) {
  const std::size_t byte = static_cast<std::size_t>(2 * y + x / 8);
  const auto mask = static_cast<std::uint8_t>(0x80u >> static_cast<unsigned>(x % 8));
  auto put = [mask](std::uint8_t& b, bool on) {
    b = static_cast<std::uint8_t>(on ? (b | mask) : (b & ~mask));
  };
  put(tile[byte], (color & 1u) != 0);
  put(tile[kPlaneBytes + byte], (color & 2u) != 0);
}

}  // namespace kestrova
