#include "kestrova/block.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrova/shapes.h"
#include "kestrova/tile.h"
#include "kestrova/transforms.h"

namespace kestrova {
namespace {

std::vector<Tile> RandomTiles(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<Tile> tiles(count);
  for (Tile& tile : tiles)
    for (std::uint8_t& b : tile) b = static_cast<std::uint8_t>(byte(random));
  return tiles;
}

// Tiles of large regions: each pixel takes one of two colours, mostly the
// colour of the pixel before it.
std::vector<Tile> PatchyTiles(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Tile> tiles(count);
  for (Tile& tile : tiles) {
    ColorIndex color = 0;
    for (int y = 0; y < kTileSide; ++y) {
      for (int x = 0; x < kTileSide; ++x) {
        if (random() % 4 == 0) color = color == 0 ? 2 : 0;
        SetPixel(tile, x, y, color);
      }
    }
  }
  return tiles;
}

std::vector<std::size_t> Indices(const std::vector<TileChange>& changes) {
  std::vector<std::size_t> indices;
  for (const TileChange& change : changes) indices.push_back(change.index);
  return indices;
}

// The block's colours as rows of digits, '-' where there is no pixel.
std::string Picture(const Block& block) {
  std::string text;
  for (int y = 0; y < block.Height(); ++y) {
    text += '\n';
    for (int x = 0; x < block.Width(); ++x)
      text += block.HasPixel(x, y) ? static_cast<char>('0' + block.Get(x, y)) : '-';
  }
  return text;
}

TEST(Block, LaysOutConsecutiveTilesRowByRowWithHolesPastTheEnd) {
  struct Case {
    std::size_t setSize, first;
    int across, down;
    int places;
  };
  const Case cases[] = {
      {10, 3, 1, 1, 1}, {10, 3, 2, 1, 2},  {10, 3, 1, 2, 2},  {10, 3, 2, 2, 4},
      {10, 0, 3, 3, 9}, {20, 2, 4, 4, 16}, {10, 7, 2, 2, 3},  {10, 0, 4, 4, 10},
      {10, 9, 4, 4, 1}, {10, 10, 2, 2, 0}, {10, 99, 1, 1, 0},
  };
  for (const Case& c : cases) {
    const std::vector<Tile> tiles = RandomTiles(c.setSize, 7);
    const Block block(tiles, c.first, c.across, c.down);
    const std::string name = std::to_string(c.across) + " x " + std::to_string(c.down) + " from " +
                             std::to_string(c.first) + " of " + std::to_string(c.setSize);
    ASSERT_EQ(block.Width(), 16 * c.across) << name;
    ASSERT_EQ(block.Height(), 16 * c.down) << name;
    ASSERT_EQ(block.Places(), c.places) << name;
    for (int j = 0; j < c.down; ++j) {
      for (int i = 0; i < c.across; ++i) {
        const std::size_t index = c.first + static_cast<std::size_t>(j * c.across + i);
        const bool hole = index >= c.setSize;
        ASSERT_EQ(block.IsHole(i, j), hole) << name << " place " << i << "," << j;
        ASSERT_EQ(block.PlaceTile(i, j), hole ? BlankTile() : tiles[index]) << name;
        for (int y = 0; y < kTileSide; ++y) {
          for (int x = 0; x < kTileSide; ++x) {
            const int bx = 16 * i + x, by = 16 * j + y;
            ASSERT_EQ(block.HasPixel(bx, by), !hole) << name;
            ASSERT_EQ(block.Get(bx, by), hole ? 0 : GetPixel(tiles[index], x, y)) << name;
          }
        }
      }
    }
  }
}

TEST(Block, RefusesSidesOutOfRange) {
  const std::vector<Tile> tiles(4);
  for (const auto& [across, down] : {std::pair{0, 1}, {1, 0}, {5, 1}, {1, 5}, {-1, 2}}) {
    EXPECT_THROW(Block(tiles, 0, across, down), std::invalid_argument) << across << " x " << down;
  }
}

TEST(Block, PaintsOnlyItsPixelsAndListsOnlyTilesThatChanged) {
  std::vector<Tile> tiles = RandomTiles(7, 11);
  Block block(tiles, 4, 2, 2);  // tiles 4, 5, 6 and a hole
  // Outside the picture (also just left of and above it, where a division
  // would round towards the first place) and in the hole.
  for (const Cell c : {Cell{-1, 0}, Cell{0, -1}, Cell{-1, -1}, Cell{-16, 3}, Cell{32, 0},
                       Cell{0, 32}, Cell{16, 16}, Cell{31, 31}}) {
    block.Set(c, 3);
    block.Set(c, 0);
  }
  EXPECT_TRUE(block.Changes().empty());
  EXPECT_EQ(block.Get(20, 20), 0);

  // The colour a pixel already has, and a change taken back.
  block.Set(3, 3, block.Get(3, 3));
  const ColorIndex was = block.Get(17, 2);
  block.Set(17, 2, static_cast<ColorIndex>(3 - was));
  block.Set(17, 2, was);
  EXPECT_TRUE(block.Changes().empty());

  // Only bits 0 and 1 of the colour count.
  block.Set(1, 20, 3);
  block.Set(2, 20, 0x06);
  Tile expected = tiles[6];
  SetPixel(expected, 1, 4, 3);
  SetPixel(expected, 2, 4, 2);
  EXPECT_EQ(block.Changes(), (std::vector<TileChange>{{6, expected}}));

  block.Reset();
  EXPECT_TRUE(block.Changes().empty());
  EXPECT_EQ(block.PlaceTile(0, 1), tiles[6]);
}

TEST(Block, PaintsARunAsPixelByPixel) {
  struct Case {
    int y, left, right;
    ColorIndex color;
  };
  const Case cases[] = {
      {0, 0, 47, 3},  {5, 3, 9, 1},   {6, 8, 8, 2},    {7, 7, 8, 3},    {8, 15, 16, 1},
      {9, 14, 33, 2}, {10, -5, 2, 3}, {11, 30, 60, 1}, {12, 20, 20, 0}, {13, 9, 4, 3},
      {-1, 0, 47, 3}, {16, 0, 47, 3}, {15, -9, -1, 3}, {15, 48, 50, 2},
  };
  const std::vector<Tile> tiles = RandomTiles(2, 23);
  for (const Case& c : cases) {
    Block run(tiles, 0, 3, 1);  // the third place is a hole
    Block pixels = run;
    run.PaintRun(c.y, c.left, c.right, c.color);
    for (int x = c.left; x <= c.right; ++x) pixels.Set(x, c.y, c.color);
    EXPECT_EQ(run.Changes(), pixels.Changes())
        << "row " << c.y << " from " << c.left << " to " << c.right << Picture(run);
  }
}

// A line from place 0 to place 3 of a 2 x 2 block passes through place 1
// (it crosses x = 16 above y = 16), so tiles n, n + 1 and n + 3 change and
// n + 2 does not; each changed tile gets the line's cells in it.
TEST(Block, ALineAcrossTilesChangesEachTileItCrosses) {
  const std::vector<Tile> tiles(8);
  Block block(tiles, 3, 2, 2);
  const std::vector<Cell> line = Line({5, 5}, {28, 26});
  block.Paint(line, 2);
  std::vector<Tile> expected(4);
  for (const Cell c : line) {
    SetPixel(expected[static_cast<std::size_t>((c.y / 16) * 2 + c.x / 16)], c.x % 16, c.y % 16, 2);
  }
  EXPECT_EQ(block.Changes(),
            (std::vector<TileChange>{{3, expected[0]}, {4, expected[1]}, {6, expected[3]}}))
      << Picture(block);
}

// Mirroring across the middle of a 2 x 2 block puts one pixel in each tile.
TEST(Block, MirrorPaintsAcrossTheMiddleOfTheBlock) {
  const std::vector<Tile> tiles(4);
  Block block(tiles, 0, 2, 2);
  block.Paint(Mirror({{1, 2}}, block.Width(), block.Height(), true, true), 3);
  const auto one = [](int x, int y) {
    Tile tile{};
    SetPixel(tile, x, y, 3);
    return tile;
  };
  EXPECT_EQ(block.Changes(),
            (std::vector<TileChange>{
                {0, one(1, 2)}, {1, one(14, 2)}, {2, one(1, 13)}, {3, one(14, 13)}}));
}

// ---------------------------------------------------------------------------
// Fill

TEST(BlockFill, IsTheTileFillOnOneTile) {
  std::vector<Tile> tiles = PatchyTiles(12, 3);
  const std::vector<Tile> random = RandomTiles(4, 5);
  tiles.insert(tiles.end(), random.begin(), random.end());
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    for (int y = 0; y < kTileSide; ++y) {
      for (int x = 0; x < kTileSide; ++x) {
        const auto color = static_cast<ColorIndex>((x + 3 * y + static_cast<int>(t)) % 4);
        Block block(tiles, t, 1, 1);
        const bool painted = FloodFill(block, {x, y}, color);
        const Tile expected = FloodFill(tiles[t], x, y, color);
        ASSERT_EQ(block.PlaceTile(0, 0), expected) << "tile " << t << " at " << x << "," << y;
        ASSERT_EQ(painted, GetPixel(tiles[t], x, y) != color);
      }
    }
  }
}

// The fill of a plain grid of colours: a breadth-first search over the four
// neighbours, to compare with.
std::vector<std::uint8_t> ReferenceFill(std::vector<std::uint8_t> grid, int width, int height,
                                        Cell start, std::uint8_t color) {
  const auto at = [width](int x, int y) { return static_cast<std::size_t>(y * width + x); };
  const std::uint8_t from = grid[at(start.x, start.y)];
  if (from == color) return grid;
  std::vector<Cell> queue{start};
  grid[at(start.x, start.y)] = color;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const Cell c = queue[i];
    for (const Cell n :
         {Cell{c.x + 1, c.y}, Cell{c.x - 1, c.y}, Cell{c.x, c.y + 1}, Cell{c.x, c.y - 1}}) {
      if (n.x < 0 || n.y < 0 || n.x >= width || n.y >= height) continue;
      if (grid[at(n.x, n.y)] != from) continue;
      grid[at(n.x, n.y)] = color;
      queue.push_back(n);
    }
  }
  return grid;
}

TEST(BlockFill, SpreadsAcrossTileBordersButNotIntoHoles) {
  // Large blocks of patchy tiles, some ending in holes (a set of 14 from
  // tile 2: the last four places of a 4 x 4 block are holes).
  const std::vector<Tile> tiles = PatchyTiles(14, 9);
  constexpr std::uint8_t kHole = 9;
  std::mt19937 random(17);
  for (const auto& [across, down] : {std::pair{4, 4}, {3, 3}, {2, 1}, {1, 2}, {4, 1}}) {
    for (int trial = 0; trial < 20; ++trial) {
      Block block(tiles, 2, across, down);
      const int width = block.Width(), height = block.Height();
      std::vector<std::uint8_t> grid;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          grid.push_back(block.HasPixel(x, y) ? block.Get(x, y) : kHole);
      Cell start{};
      do {
        start = {static_cast<int>(random() % static_cast<unsigned>(width)),
                 static_cast<int>(random() % static_cast<unsigned>(height))};
      } while (!block.HasPixel(start));
      const auto color = static_cast<ColorIndex>(random() % 4);

      ASSERT_EQ(FloodFill(block, start, color), block.Get(start) != color);
      const std::vector<std::uint8_t> expected = ReferenceFill(grid, width, height, start, color);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const std::uint8_t want = expected[static_cast<std::size_t>(y * width + x)];
          ASSERT_EQ(block.HasPixel(x, y) ? block.Get(x, y) : kHole, want)
              << across << " x " << down << ", trial " << trial << ", at " << x << "," << y
              << Picture(block);
        }
      }
    }
  }
}

TEST(BlockFill, ChangesTheTilesItSpreadsTo) {
  // Tiles 5, 6 and 7 white, tile 8 black: from place 0 of a 2 x 2 block the
  // fill reaches places 1 and 2 (tiles n + 1 and n + 2) and stops at 3.
  std::vector<Tile> tiles(9, BlankTile());
  tiles[8] = Filled(3);
  Block block(tiles, 5, 2, 2);
  EXPECT_TRUE(FloodFill(block, {3, 3}, 2));
  EXPECT_EQ(block.Changes(),
            (std::vector<TileChange>{{5, Filled(2)}, {6, Filled(2)}, {7, Filled(2)}}));

  // Two white pixels meeting only at a corner across the border: the fill
  // does not cross; meeting at a side, it does.
  std::vector<Tile> corner(2, Filled(3));
  SetPixel(corner[0], 15, 0, 0);
  SetPixel(corner[1], 0, 1, 0);
  Block apart(corner, 0, 2, 1);
  FloodFill(apart, {15, 0}, 1);
  EXPECT_EQ(Indices(apart.Changes()), std::vector<std::size_t>{0});
  SetPixel(corner[1], 0, 0, 0);
  Block joined(corner, 0, 2, 1);
  FloodFill(joined, {15, 0}, 1);
  EXPECT_EQ(Indices(joined.Changes()), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(joined.Get(16, 1), 1);
}

TEST(BlockFill, DoesNothingOnAHoleOrInTheSameColour) {
  const std::vector<Tile> tiles(3, BlankTile());
  Block block(tiles, 1, 2, 2);  // tiles 1 and 2, then two holes
  EXPECT_FALSE(FloodFill(block, {20, 20}, 3));
  EXPECT_FALSE(FloodFill(block, {-1, 0}, 3));
  EXPECT_FALSE(FloodFill(block, {40, 0}, 3));
  EXPECT_FALSE(FloodFill(block, {0, 0}, 0));
  EXPECT_TRUE(block.Changes().empty());
  EXPECT_TRUE(FloodFill(block, {0, 0}, 1));
  EXPECT_EQ(block.Changes(), (std::vector<TileChange>{{1, Filled(1)}, {2, Filled(1)}}));
}

}  // namespace
}  // namespace kestrova
