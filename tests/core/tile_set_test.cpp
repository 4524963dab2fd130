#include <gtest/gtest.h>

#include <vector>

#include "kestrova/tile.h"
#include "kestrova/tile_set.h"

namespace kestrova {
namespace {

// A tile whose first byte identifies it.
Tile Marked(std::uint8_t mark) {
  Tile tile{};
  tile[0] = mark;
  tile[63] = mark;
  return tile;
}

std::vector<std::uint8_t> Marks(const TileSet& set) {
  std::vector<std::uint8_t> marks;
  for (const Tile& tile : set.Tiles()) marks.push_back(tile[0]);
  return marks;
}

// A saved set [A, B, C, ...] with the given tile selected.
TileSet SetOf(std::vector<std::uint8_t> marks, std::size_t selected) {
  std::vector<Tile> tiles;
  for (std::uint8_t m : marks) tiles.push_back(Marked(m));
  TileSet set;
  set.Load(tiles);
  set.Select(selected);
  return set;
}

TEST(TilePixel, SetsOnlyItsOwnBits) {
  struct Case {
    int x, y, color;
    std::vector<std::pair<int, std::uint8_t>> bytes;  // every non-zero byte afterwards
  };
  const Case cases[] = {
      {0, 0, 1, {{0, 0x80}}},
      {7, 0, 1, {{0, 0x01}}},
      {8, 0, 1, {{1, 0x80}}},
      {15, 0, 1, {{1, 0x01}}},
      {0, 15, 2, {{62, 0x80}}},
      {0, 0, 3, {{0, 0x80}, {32, 0x80}}},
      {9, 3, 3, {{7, 0x40}, {39, 0x40}}},
  };
  for (const Case& c : cases) {
    Tile tile{};
    SetPixel(tile, c.x, c.y, static_cast<ColorIndex>(c.color));
    Tile expected{};
    for (auto [at, value] : c.bytes) expected[static_cast<std::size_t>(at)] = value;
    EXPECT_EQ(tile, expected) << c.x << "," << c.y << " colour " << c.color;
    EXPECT_EQ(GetPixel(tile, c.x, c.y), c.color);
  }
}

TEST(TilePixel, RepaintingReplacesBothPlanes) {
  Tile tile{};
  SetPixel(tile, 0, 0, 3);
  SetPixel(tile, 0, 0, 0);
  EXPECT_EQ(tile, Tile{});

  SetPixel(tile, 5, 5, 2);
  SetPixel(tile, 5, 5, 1);
  EXPECT_EQ(GetPixel(tile, 5, 5), 1);
  EXPECT_EQ(tile[10], 0x04);
  EXPECT_EQ(tile[42], 0x00);
}

TEST(TilePixel, EveryPixelRoundTripsWithoutDisturbingOthers) {
  Tile tile{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) SetPixel(tile, x, y, static_cast<ColorIndex>((x + 3 * y) % 4));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(GetPixel(tile, x, y), (x + 3 * y) % 4);
}

TEST(TileSet, StartsWithOneBlankSavedTile) {
  TileSet set;
  EXPECT_EQ(set.Count(), 1u);
  EXPECT_EQ(set.Current(), 0u);
  EXPECT_TRUE(set.Saved());
  EXPECT_EQ(set.CurrentColor(), 0);
  EXPECT_EQ(set.TileAt(0), Tile{});
}

TEST(TileSet, AddTileAppendsBlankAndSelectsIt) {
  TileSet set = SetOf({1, 2}, 0);
  const Change change = set.AddTile();
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{1, 2, 0}));
  EXPECT_EQ(set.TileAt(2), Tile{});
  EXPECT_EQ(set.Current(), 2u);
  EXPECT_FALSE(set.Saved());
  EXPECT_EQ(change.rows, Change::Rows::Appended);
  EXPECT_EQ(change.row, 2u);
  EXPECT_TRUE(change.currentChanged && change.gridChanged && change.savedChanged);
}

TEST(TileSet, AddTileIsRefusedOnAFullSet) {
  TileSet set;
  set.Load(std::vector<Tile>(TileSet::kMaxTiles, Marked(7)));
  set.Select(3);
  const Change change = set.AddTile();
  EXPECT_TRUE(change.refused);
  EXPECT_FALSE(change.Any());
  EXPECT_EQ(set.Count(), TileSet::kMaxTiles);
  EXPECT_EQ(set.Current(), 3u);
  EXPECT_TRUE(set.Saved());
}

TEST(TileSet, SetTilePixelIgnoresAnythingOutOfRange) {
  struct Case {
    std::size_t tile;
    int x, y, color;
  };
  const Case cases[] = {{0, 16, 0, 1}, {0, 0, 16, 1}, {0, -1, 0, 1}, {0, 0, -1, 1},
                        {2, 0, 0, 1},  {0, 0, 0, 4},  {0, 0, 0, -1}};
  for (const Case& c : cases) {
    TileSet set = SetOf({0, 0}, 0);
    int notified = 0;
    set.SetObserver([&](const Change&) { ++notified; });
    const Change change = set.SetTilePixel(c.tile, c.x, c.y, c.color);
    EXPECT_FALSE(change.Any());
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(set.Saved());
    EXPECT_EQ(set.TileAt(0), Tile{});
    EXPECT_EQ(set.TileAt(1), Tile{});
  }
}

TEST(TileSet, SetTilePixelMarksUnsavedEvenWithoutAVisibleChange) {
  TileSet set;
  const Change change = set.SetTilePixel(0, 3, 3, 0);
  EXPECT_FALSE(set.Saved());
  EXPECT_TRUE(change.tilesChanged);
  EXPECT_EQ(change.firstTile, 0u);
  set.SetTilePixel(0, 15, 15, 3);
  EXPECT_EQ(GetPixel(set.TileAt(0), 15, 15), 3);
}

TEST(TileSet, RemoveKeepsOrderAndSelectsTheFollowingTile) {
  TileSet set = SetOf({'A', 'B', 'C', 'D'}, 2);
  Change change = set.Remove();
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{'A', 'B', 'D'}));
  EXPECT_EQ(set.Current(), 2u);
  EXPECT_FALSE(set.Saved());
  EXPECT_EQ(change.rows, Change::Rows::Removed);
  EXPECT_EQ(change.row, 2u);

  change = set.Remove();  // D was the last one
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{'A', 'B'}));
  EXPECT_EQ(set.Current(), 1u);
  EXPECT_TRUE(change.currentChanged);

  set.Select(0);
  set.Remove();
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{'B'}));
  EXPECT_EQ(set.Current(), 0u);
}

TEST(TileSet, RemoveOfTheFirstOfManyTiles) {
  std::vector<Tile> tiles;
  for (int i = 0; i < 1000; ++i) tiles.push_back(Marked(static_cast<std::uint8_t>(i)));
  TileSet set;
  set.Load(tiles);
  set.Remove();
  ASSERT_EQ(set.Count(), 999u);
  for (std::size_t i = 0; i < set.Count(); ++i) EXPECT_EQ(set.TileAt(i), tiles[i + 1]);
  EXPECT_EQ(set.Current(), 0u);
}

TEST(TileSet, OperationsThatCannotApplyChangeNothing) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> marks;
    std::size_t selected;
    Change (TileSet::*op)();
  };
  const Case cases[] = {
      {"remove the only tile", {'A'}, 0, &TileSet::Remove},
      {"move the first tile up", {'A', 'B', 'C'}, 0, &TileSet::MoveUp},
      {"move the last tile down", {'A', 'B', 'C'}, 2, &TileSet::MoveDown},
      {"move the only tile down", {'A'}, 0, &TileSet::MoveDown},
  };
  for (const Case& c : cases) {
    TileSet set = SetOf(c.marks, c.selected);
    const Change change = (set.*c.op)();
    EXPECT_FALSE(change.Any()) << c.what;
    EXPECT_EQ(Marks(set), c.marks) << c.what;
    EXPECT_EQ(set.Current(), c.selected) << c.what;
    EXPECT_TRUE(set.Saved()) << c.what;
  }
}

TEST(TileSet, MovesCarryTheSelection) {
  TileSet set = SetOf({'A', 'B', 'C'}, 0);
  set.MoveDown();
  set.MoveDown();
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{'B', 'C', 'A'}));
  EXPECT_EQ(set.Current(), 2u);
  EXPECT_FALSE(set.Saved());
  set.MoveUp();
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{'B', 'A', 'C'}));
  EXPECT_EQ(set.Current(), 1u);
}

TEST(TileSet, SwapKeepsTheSelection) {
  TileSet set = SetOf({'A', 'B', 'C'}, 1);
  const Change change = set.SwapTiles(0, 2);
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{'C', 'B', 'A'}));
  EXPECT_EQ(set.Current(), 1u);
  EXPECT_FALSE(set.Saved());
  EXPECT_TRUE(change.gridChanged);
  EXPECT_FALSE(set.SwapTiles(0, 3).Any());
}

TEST(TileSet, SelectingAndColourDoNotTouchSaved) {
  TileSet set = SetOf({'A', 'B'}, 0);
  EXPECT_TRUE(set.Select(1).currentChanged);
  EXPECT_FALSE(set.Select(5).Any());
  set.SetCurrentColor(3);
  EXPECT_EQ(set.CurrentColor(), 3);
  EXPECT_EQ(set.Current(), 1u);
  EXPECT_TRUE(set.Saved());
}

TEST(TileSet, ResetAndLoadStartAfreshAndSaved) {
  TileSet set = SetOf({'A', 'B', 'C'}, 2);
  set.SetTilePixel(1, 0, 0, 3);
  set.SetCurrentColor(2);
  const Change change = set.Reset();
  EXPECT_EQ(set.Count(), 1u);
  EXPECT_EQ(set.TileAt(0), Tile{});
  EXPECT_EQ(set.Current(), 0u);
  EXPECT_TRUE(set.Saved());
  EXPECT_EQ(set.CurrentColor(), 2);
  EXPECT_EQ(change.rows, Change::Rows::Reset);

  EXPECT_FALSE(set.Load({}).Any());
  EXPECT_EQ(set.Count(), 1u);
}

TEST(TileSet, ObserverSeesEveryChangeOnceAfterItHappened) {
  TileSet set = SetOf({'A', 'B', 'C'}, 0);
  std::vector<std::size_t> seenCurrent;
  set.SetObserver([&](const Change& change) {
    EXPECT_TRUE(change.Any());
    seenCurrent.push_back(set.Current());
  });
  set.MoveDown();
  set.AddTile();
  set.SetTilePixel(0, 1, 1, 1);
  set.Remove();
  set.MarkSaved();
  EXPECT_EQ(seenCurrent, (std::vector<std::size_t>{1, 3, 3, 2, 2}));
  EXPECT_TRUE(set.Saved());
}

}  // namespace
}  // namespace kestrova
