/*
 * Checks pixel access on a single tile, then the editing of a whole tile set. Most set tests share
 * one shape: SetOf builds a saved set in which each tile carries a mark, an operation runs, and
 * the result is read back from the order of the marks, the selection, the saved state and the
 * returned Change. ChangeListener objects cover the other route by which a change is reported, the
 * callbacks made around it. A call that can't apply has to return a Change whose Any() is false
 * and leave the set as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrova/tile.h"
#include "kestrova/tile_set.h"
#include "marked_tiles.h"

namespace kestrova {
namespace {

using test::Marked;
using test::Marks;

// A saved set [A, B, C, ...] with the given tile selected.
TileSet SetOf(std::vector<std::uint8_t> marks, std::size_t selected) {
  // Load has to come before Select: a new set holds one tile, so an index such as 2 would be out
  // of range and the selection would stay at 0. Selecting does not touch the saved state, so the
  // result still counts as saved.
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
  // Each row of pixels takes two bytes, leftmost pixel in the top bit, and the second plane starts
  // 32 bytes after the first. Pixel (9, 3) is in byte 2 * 3 + 1 = 7 with mask 0x80 >> 1 = 0x40;
  // colour 3 sets that bit in both planes, so byte 39 gets it too. Colour 1 uses the first plane
  // alone and colour 2 the second alone.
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
    // Comparing all the bytes, not just the listed ones, makes a stray bit anywhere in the tile
    // fail the case.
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

  // Going from colour 2 to 1 must clear one plane and set the other. Pixel (5, 5) is in byte 2 * 5
  // = 10 with mask 0x80 >> 5 = 0x04, and its second-plane byte is 10 + 32 = 42, which has to end
  // up zero.
  SetPixel(tile, 5, 5, 2);
  SetPixel(tile, 5, 5, 1);
  EXPECT_EQ(GetPixel(tile, 5, 5), 1);
  EXPECT_EQ(tile[10], 0x04);
  EXPECT_EQ(tile[42], 0x00);
}

TEST(TilePixel, EveryPixelRoundTripsWithoutDisturbingOthers) {
  Tile tile{};
  // All pixels are written before the first is read, so a write that damages an earlier pixel is
  // seen. In the pattern the colour differs between direct neighbours: a step right adds 1 and a
  // step down adds 3, modulo 4.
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
  // The first tile is selected, so the new tile landing at index 2 shows that AddTile appends at
  // the end and does not insert next to the selection.
  TileSet set = SetOf({1, 2}, 0);
  const Change change = set.AddTile();
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{1, 2, 0}));
  EXPECT_EQ(set.TileAt(2), Tile{});
  EXPECT_EQ(set.Current(), 2u);
  EXPECT_FALSE(set.Saved());
  EXPECT_EQ(change.rows, Change::Rows::Inserted);
  EXPECT_EQ(change.row, 2u);
  EXPECT_TRUE(change.currentChanged && change.gridChanged && change.savedChanged);
}

TEST(TileSet, AddTileIsRefusedOnAFullSet) {
  TileSet set;
  // Loading exactly kMaxTiles is still accepted; the limit is the largest valid count, not the
  // first invalid one.
  set.Load(std::vector<Tile>(TileSet::kMaxTiles, Marked(7)));
  set.Select(3);
  const Change change = set.AddTile();
  // A refusal is reported through its own flag, which Any() does not count. Code that looks only
  // at Any() can't tell a full set from a call that had nothing to do.
  EXPECT_TRUE(change.refused);
  EXPECT_FALSE(change.Any());
  EXPECT_EQ(set.Count(), TileSet::kMaxTiles);
  EXPECT_EQ(set.Current(), 3u);
  EXPECT_TRUE(set.Saved());
}

// Out of range, or the colour the pixel already has: nothing changes, the
// saved state included.
TEST(TileSet, SetTilePixelThatChangesNoPixelDoesNothing) {
  struct Case {
    std::size_t tile;
    int x, y, color;
  };
  // The first four cases step just past each edge of the tile, the fifth names tile 2 in a set of
  // two, and the next two use colours outside 0 to 3. The last paints colour 0 on a pixel that is
  // already 0.
  const Case cases[] = {{0, 16, 0, 1}, {0, 0, 16, 1}, {0, -1, 0, 1}, {0, 0, -1, 1},
                        {2, 0, 0, 1},  {0, 0, 0, 4},  {0, 0, 0, -1}, {0, 3, 3, 0}};
  for (const Case& c : cases) {
    TileSet set = SetOf({0, 0}, 0);
    int notified = 0;
    // Given a single callback, the listener is called after a change. It is attached once the set
    // is built, so loading and selecting are not counted.
    ChangeListener listener(set, [&](const Change&) { ++notified; });
    const Change change = set.SetTilePixel(c.tile, c.x, c.y, c.color);
    EXPECT_FALSE(change.Any());
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(set.Saved());
    EXPECT_EQ(set.TileAt(0), Tile{});
    EXPECT_EQ(set.TileAt(1), Tile{});
  }
}

TEST(TileSet, SetTilePixelMarksUnsaved) {
  TileSet set;
  const Change change = set.SetTilePixel(0, 15, 15, 3);
  EXPECT_EQ(GetPixel(set.TileAt(0), 15, 15), 3);
  EXPECT_FALSE(set.Saved());
  EXPECT_TRUE(change.tilesChanged && change.savedChanged);
  EXPECT_EQ(change.firstTile, 0u);
}

TEST(TileSet, RemoveKeepsOrderAndSelectsTheFollowingTile) {
  // Removing C at index 2 lets D slide into that place, so the index stays 2 while the selected
  // tile is a different one.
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

  // At the front the same rule applies: A goes, B moves to index 0 and the selection stays there.
  set.Select(0);
  set.Remove();
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{'B'}));
  EXPECT_EQ(set.Current(), 0u);
}

TEST(TileSet, RemoveOfTheFirstOfManyTiles) {
  std::vector<Tile> tiles;
  // Marks are one byte and repeat after 256 tiles, but neighbours always get different marks, so
  // tiles shifted by one place too many or too few are noticed.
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
    // A pointer to a member function lets one loop run all the operations that take no arguments
    // and act on the selected tile.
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
    // The parentheses are needed because a call binds tighter than the .* operator; without them
    // c.op would be called on its own.
    const Change change = (set.*c.op)();
    EXPECT_FALSE(change.Any()) << c.what;
    EXPECT_EQ(Marks(set), c.marks) << c.what;
    EXPECT_EQ(set.Current(), c.selected) << c.what;
    EXPECT_TRUE(set.Saved()) << c.what;
  }
}

TEST(TileSet, MovesCarryTheSelection) {
  TileSet set = SetOf({'A', 'B', 'C'}, 0);
  // The second call moves A again only because the selection went with it: A B C becomes B A C
  // with index 1 selected, then B C A with index 2.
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
  // The selected index 1 is neither of the two swapped, so both the index and the tile under it
  // stay put.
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
  // Index 5 is out of range for two tiles; the request is ignored, not clamped, and index 1
  // remains selected.
  EXPECT_FALSE(set.Select(5).Any());
  set.SetCurrentColor(3);
  EXPECT_EQ(set.CurrentColor(), 3);
  EXPECT_EQ(set.Current(), 1u);
  EXPECT_TRUE(set.Saved());
}

TEST(TileSet, ResetAndLoadStartAfreshAndSaved) {
  TileSet set = SetOf({'A', 'B', 'C'}, 2);
  // This edit makes the set unsaved, so the Saved() check after Reset shows that the flag was
  // really restored.
  set.SetTilePixel(1, 0, 0, 3);
  set.SetCurrentColor(2);
  const Change change = set.Reset();
  EXPECT_EQ(set.Count(), 1u);
  EXPECT_EQ(set.TileAt(0), Tile{});
  EXPECT_EQ(set.Current(), 0u);
  EXPECT_TRUE(set.Saved());
  // The drawing colour survives a Reset; tiles, selection and saved state go back to their
  // starting values.
  EXPECT_EQ(set.CurrentColor(), 2);
  EXPECT_EQ(change.rows, Change::Rows::Reset);

  // An empty list is turned down, which keeps the rule that a set holds at least one tile.
  EXPECT_FALSE(set.Load({}).Any());
  EXPECT_EQ(set.Count(), 1u);
}

TEST(TileSet, ObserversHearOfEveryChangeBeforeAndAfterIt) {
  TileSet set = SetOf({'A', 'B', 'C'}, 0);
  // What each observer saw: the count and the selection before and after.
  std::vector<std::string> first, second;
  // The returned callback keeps a reference to the log it writes to. Both logs are declared before
  // the listeners, so they are destroyed after them and the reference stays valid.
  auto log = [&](std::vector<std::string>& into, const char* when) {
    return [&into, &set, when](const Change& change) {
      // This also runs for the "before" calls, so the Change must already be filled in when
      // observers are told of it in advance.
      EXPECT_TRUE(change.Any());
      into.push_back(std::string(when) + std::to_string(set.Count()) + ":" +
                     std::to_string(set.Current()));
    };
  };
  // The callback for after the change comes first in the argument list and the one for before it
  // second, the reverse of the order in which they run.
  ChangeListener one(set, log(first, "after "), log(first, "before "));
  {
    // The inner block ends the life of this listener after two operations, and its destruction is
    // what detaches it from the set.
    ChangeListener two(set, log(second, "after "), log(second, "before "));
    set.MoveDown();
    set.AddTile();
  }
  set.SetTilePixel(0, 1, 1, 1);
  set.Remove();
  // Marking as saved counts as a change of its own here, since the earlier edits left the set
  // unsaved; it adds the last pair of log entries.
  set.MarkSaved();
  EXPECT_EQ(first, (std::vector<std::string>{"before 3:0", "after 3:1", "before 3:1", "after 4:3",
                                             "before 4:3", "after 4:3", "before 4:3", "after 3:2",
                                             "before 3:2", "after 3:2"}));
  // The second observer heard only what happened while it was there.
  EXPECT_EQ(second,
            (std::vector<std::string>{"before 3:0", "after 3:1", "before 3:1", "after 4:3"}));
  EXPECT_TRUE(set.Saved());
}

TEST(TileSet, AnObserverMayLeaveWhileBeingTold) {
  TileSet set = SetOf({'A', 'B'}, 0);
  int heardByLast = 0;
  auto leaving = std::make_unique<ChangeListener>(set, nullptr);
  // During the first AddTile this destroys a listener that was attached before it, while the set
  // is still notifying. The second time the pointer is already null and reset() does nothing. The
  // last listener must hear both changes, so a removal in mid-round may not make the set skip
  // anyone.
  ChangeListener remover(set, [&](const Change&) { leaving.reset(); });
  ChangeListener last(set, [&](const Change&) { ++heardByLast; });
  set.AddTile();
  set.AddTile();
  EXPECT_EQ(leaving, nullptr);
  EXPECT_EQ(heardByLast, 2);
}

TEST(TileSet, CopiesDoNotTakeTheObservers) {
  TileSet set = SetOf({'A', 'B'}, 1);
  int heard = 0;
  ChangeListener listener(set, [&](const Change&) { ++heard; });
  TileSet copy = set;
  copy.AddTile();
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(Marks(copy), (std::vector<std::uint8_t>{'A', 'B', 0}));
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{'A', 'B'}));
}

TEST(TileSet, InsertRemoveAndMoveAnywhere) {
  struct Case {
    const char* what;
    std::size_t selected;
    std::function<Change(TileSet&)> op;
    std::vector<std::uint8_t> after;
    std::size_t current;
    Change::Rows rows;
    // For an insert or a removal, row is the first index affected and count the number of tiles.
    // For a move, row is the old index and to the new one.
    std::size_t row, count, to;
  };
  // The selection follows the edit, wherever it was before: to the first inserted tile, to the
  // moved tile, or to the tile that took the place of the removed ones. Removing C and D leaves
  // nothing at index 2, so the last tile, index 1, is selected. A move's target counts after the
  // tile is taken out: moving B from 1 to 3 turns A B C D into A C D B.
  const Case cases[] = {
      {"insert in the middle",
       0,
       [](TileSet& s) { return s.InsertTiles(1, {Marked('X')}); },
       {'A', 'X', 'B', 'C', 'D'},
       1,
       Change::Rows::Inserted,
       1,
       1,
       0},
      {"insert two at the front",
       3,
       [](TileSet& s) {
         return s.InsertTiles(0, {Marked('X'), Marked('Y')});
       },
       {'X', 'Y', 'A', 'B', 'C', 'D'},
       0,
       Change::Rows::Inserted,
       0,
       2,
       0},
      {"insert at the end",
       0,
       [](TileSet& s) { return s.InsertTiles(4, {Marked('X')}); },
       {'A', 'B', 'C', 'D', 'X'},
       4,
       Change::Rows::Inserted,
       4,
       1,
       0},
      {"remove two in the middle",
       0,
       [](TileSet& s) { return s.RemoveTiles(1, 2); },
       {'A', 'D'},
       1,
       Change::Rows::Removed,
       1,
       2,
       0},
      {"remove the last two",
       0,
       [](TileSet& s) { return s.RemoveTiles(2, 2); },
       {'A', 'B'},
       1,
       Change::Rows::Removed,
       2,
       2,
       0},
      {"move down",
       3,
       [](TileSet& s) { return s.MoveTile(0, 2); },
       {'B', 'C', 'A', 'D'},
       2,
       Change::Rows::Moved,
       0,
       0,
       2},
      {"move up",
       0,
       [](TileSet& s) { return s.MoveTile(3, 1); },
       {'A', 'D', 'B', 'C'},
       1,
       Change::Rows::Moved,
       3,
       0,
       1},
      {"move to the end",
       0,
       [](TileSet& s) { return s.MoveTile(1, 3); },
       {'A', 'C', 'D', 'B'},
       3,
       Change::Rows::Moved,
       1,
       0,
       3},
  };
  for (const Case& c : cases) {
    TileSet set = SetOf({'A', 'B', 'C', 'D'}, c.selected);
    const Change change = c.op(set);
    EXPECT_EQ(Marks(set), c.after) << c.what;
    EXPECT_EQ(set.Current(), c.current) << c.what;
    EXPECT_FALSE(set.Saved()) << c.what;
    EXPECT_EQ(change.rows, c.rows) << c.what;
    EXPECT_EQ(change.row, c.row) << c.what;
    // The field that does not belong to the kind of change is only a filler 0 in the table, so it
    // is not compared.
    if (c.rows == Change::Rows::Moved) {
      EXPECT_EQ(change.to, c.to) << c.what;
    } else {
      EXPECT_EQ(change.count, c.count) << c.what;
    }
    EXPECT_TRUE(change.gridChanged && change.savedChanged) << c.what;
  }
}

TEST(TileSet, InsertRemoveAndMoveRefuseWhatCannotBe) {
  TileSet set = SetOf({'A', 'B'}, 1);
  // An insert position may equal the count, which appends, but 3 is one beyond that for two tiles.
  EXPECT_FALSE(set.InsertTiles(3, {Marked('X')}).Any());
  EXPECT_FALSE(set.InsertTiles(0, {}).Any());
  EXPECT_FALSE(set.RemoveTiles(0, 2).Any());  // never empties the set
  // The start is valid here but the range runs past the end: 1 + 2 = 3 with only two tiles.
  EXPECT_FALSE(set.RemoveTiles(1, 2).Any());
  EXPECT_FALSE(set.RemoveTiles(2, 1).Any());
  EXPECT_FALSE(set.MoveTile(0, 2).Any());
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{'A', 'B'}));
  EXPECT_TRUE(set.Saved());

  // A set that would grow past the limit takes none of the tiles.
  set.Load(std::vector<Tile>(TileSet::kMaxTiles - 1, Marked('F')));
  // One place is free and two tiles are offered, so neither goes in; the single tile below then
  // fills the set exactly to its limit.
  const Change change = set.InsertTiles(0, {Marked('X'), Marked('Y')});
  EXPECT_TRUE(change.refused);
  EXPECT_FALSE(change.Any());
  EXPECT_EQ(set.Count(), TileSet::kMaxTiles - 1);
  EXPECT_TRUE(set.InsertTiles(0, {Marked('X')}).Any());
  EXPECT_EQ(set.Count(), TileSet::kMaxTiles);
}

}  // namespace
}  // namespace kestrova
