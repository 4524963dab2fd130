// Tiles told apart by a mark in their first and last byte, so that tests of
// order and place can read a set as a list of marks.
#pragma once

#include <cstdint>
#include <vector>

#include "kestrova/tile.h"
#include "kestrova/tile_set.h"

namespace kestrova::test {

inline Tile Marked(std::uint8_t mark) {
  Tile tile{};
  tile[0] = mark;
  tile[63] = mark;
  return tile;
}

inline std::vector<std::uint8_t> Marks(const TileSet& set) {
  std::vector<std::uint8_t> marks;
  for (const Tile& tile : set.Tiles()) marks.push_back(tile[0]);
  return marks;
}

}  // namespace kestrova::test
