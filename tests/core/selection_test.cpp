#include "kestrova/selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrova/block.h"
#include "kestrova/tile.h"
#include "kestrova/transforms.h"

namespace kestrova {
namespace {

// The block's colours in a rectangle as rows of digits, '-' where there is
// no pixel.
std::string Area(const Block& block, CellRect rect) {
  std::string text;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    text += '\n';
    for (int x = rect.x; x < rect.x + rect.width; ++x)
      text += block.HasPixel(x, y) ? static_cast<char>('0' + block.Get(x, y)) : '-';
  }
  return text;
}

// Paints rows of digits into the block with their top left corner at (x, y).
void Draw(Block& block, int x, int y, const std::vector<std::string>& rows) {
  for (std::size_t j = 0; j < rows.size(); ++j)
    for (std::size_t i = 0; i < rows[j].size(); ++i)
      block.Set(x + static_cast<int>(i), y + static_cast<int>(j),
                static_cast<ColorIndex>(rows[j][i] - '0'));
}

TEST(Selection, RectanglesFromCornersAndClipped) {
  EXPECT_EQ(RectFromCorners({5, 2}, {1, 7}), (CellRect{1, 2, 5, 6}));
  EXPECT_EQ(RectFromCorners({3, 3}, {3, 3}), (CellRect{3, 3, 1, 1}));
  EXPECT_EQ(Intersect({0, 0, 10, 10}, {5, -3, 20, 6}), (CellRect{5, 0, 5, 3}));
  EXPECT_TRUE(Intersect({0, 0, 10, 10}, {10, 0, 5, 5}).Empty());
  EXPECT_TRUE(Intersect({0, 0, 10, 10}, {2, 2, 0, 4}).Empty());

  const std::vector<Tile> tiles(4);
  const Block block(tiles, 0, 2, 1);
  EXPECT_EQ(ClipToBlock({-4, 10, 40, 40}, block), (CellRect{0, 10, 32, 6}));
  EXPECT_TRUE(ClipToBlock({32, 0, 4, 4}, block).Empty());
}

TEST(Selection, MovesItsPixelsAndLeavesWhiteBehind) {
  const std::vector<Tile> tiles(1, Filled(2));
  Block block(tiles, 0, 1, 1);
  Draw(block, 2, 2, {"131", "303"});
  const CellRect moved = MoveSelection(block, {2, 2, 3, 2}, 1, 1);
  EXPECT_EQ(moved, (CellRect{3, 3, 3, 2}));
  EXPECT_EQ(Area(block, {1, 1, 6, 5}), R"(
222222
200022
201312
223032
222222)");

  // A move onto itself by one pixel takes the pixels as they were, not as
  // the move has half painted them.
  Block shifted(tiles, 0, 1, 1);
  Draw(shifted, 0, 0, {"0123"});
  MoveSelection(shifted, {0, 0, 4, 1}, 1, 0);
  EXPECT_EQ(Area(shifted, {0, 0, 6, 1}), "\n001232");
}

// Moved with the arrow keys against the edges of a block, a selection
// dropped at once loses what leaves the block.
TEST(Selection, ClipsAtTheEdgesOfTheBlock) {
  struct Case {
    const char* name;
    int dx, dy;
    const char* corner;  // the top left 4 x 3 pixels afterwards
  };
  // The selection is the top left 3 x 2 pixels of a 2 x 1 block.
  const Case cases[] = {
      {"right", 1, 0, "\n0123\n0321\n2222"},
      {"left", -1, 0, "\n2302\n2102\n2222"},
      {"up", 0, -1, "\n3212\n0002\n2222"},
      {"down", 0, 1, "\n0002\n1232\n3212"},
      {"off the block", -3, 0, "\n0002\n0002\n2222"},
  };
  for (const Case& c : cases) {
    const std::vector<Tile> tiles(2, Filled(2));
    Block block(tiles, 0, 2, 1);
    Draw(block, 0, 0, {"123", "321"});
    MoveSelection(block, {0, 0, 3, 2}, c.dx, c.dy);
    EXPECT_EQ(Area(block, {0, 0, 4, 3}), c.corner) << c.name;
  }

  // Across the right edge and back: the column that left is gone.
  const std::vector<Tile> tiles(1, Filled(2));
  Block block(tiles, 0, 1, 1);
  Draw(block, 13, 0, {"123"});
  const CellRect out = MoveSelection(block, {13, 0, 3, 1}, 2, 0);
  EXPECT_EQ(Area(block, {12, 0, 4, 1}), "\n2001");
  MoveSelection(block, out, -2, 0);
  EXPECT_EQ(Area(block, {12, 0, 4, 1}), "\n2100");
}

// Kept floating (stamped each time on the block as it was right after
// lifting), the pixels survive a trip past the edge of the block.
TEST(Selection, AFloatingSelectionKeepsWhatIsPushedPastTheEdge) {
  const std::vector<Tile> tiles(1, Filled(2));
  Block block(tiles, 0, 1, 1);
  Draw(block, 12, 5, {"1230", "3210"});
  const Block before = block;
  const CellRect rect{12, 5, 4, 2};

  Block lifted = block;
  const Pixels pixels = Lift(lifted, rect);
  Block shown = lifted;
  Stamp(shown, pixels, {14, 5});
  EXPECT_EQ(Area(shown, {12, 5, 4, 2}), "\n0012\n0032");
  shown = lifted;
  Stamp(shown, pixels, {rect.x, rect.y});
  EXPECT_EQ(shown.PlaceTile(0, 0), before.PlaceTile(0, 0));
}

// Holes give no pixels and take none; the parts of a selection over a hole
// leave the pixels they are stamped on alone.
TEST(Selection, HolesNeitherGiveNorTakePixels) {
  const std::vector<Tile> tiles(1, Filled(2));
  Block block(tiles, 0, 2, 1);  // one tile, then a hole
  Draw(block, 12, 0, {"0123"});
  const CellRect rect{12, 0, 8, 1};

  const Pixels pixels = CopyPixels(block, rect);
  EXPECT_EQ(pixels.values,
            (std::vector<std::uint8_t>{0, 1, 2, 3, kNoPixel, kNoPixel, kNoPixel, kNoPixel}));
  EXPECT_EQ(CopyPixels(block, {-1, 0, 2, 1}).values, (std::vector<std::uint8_t>{kNoPixel, 2}));

  Block left = block;
  MoveSelection(left, rect, -8, 0);
  EXPECT_EQ(Area(left, {4, 0, 16, 1}), "\n012322220000----");

  Block right = block;
  MoveSelection(right, rect, 2, 0);
  EXPECT_EQ(Area(right, {12, 0, 6, 1}), "\n0001--");
  EXPECT_EQ(right.Changes().size(), 1u);

  Block cleared = block;
  ClearRect(cleared, {10, 0, 10, 1}, 3);
  EXPECT_EQ(Area(cleared, {8, 0, 12, 1}), "\n22333333----");
}

}  // namespace
}  // namespace kestrova
