#include "kestrova/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kestrova/tile.h"
#include "kestrova/tile_set.h"
#include "marked_tiles.h"

namespace kestrova {
namespace {

using test::Marked;
using test::Marks;

class EditHistoryTest : public testing::Test {
 protected:
  void SetUp() override {
    set.Load({Marked('A'), Marked('B'), Marked('C'), Marked('D')});
    set.Select(1);
  }
  TileSet set;
  EditHistory history{set};
};

// Every kind of step is taken back exactly and done again exactly, with the
// tile it changed selected.
TEST_F(EditHistoryTest, EveryKindOfStepUndoesAndRedoes) {
  struct Case {
    const char* label;
    std::function<void(EditHistory&)> step;
    std::vector<std::uint8_t> after;
    std::size_t selectedAfter;
    std::size_t selectedUndone;
  };
  const Case cases[] = {
      {"Paste",
       [](EditHistory& h) { h.SetTile("Paste", 2, Marked('X')); },
       {'A', 'B', 'X', 'D'},
       1,
       2},
      {"Insert Blank Tile",
       [](EditHistory& h) { h.InsertTiles("Insert Blank Tile", 2, {Tile{}}); },
       {'A', 'B', 0, 'C', 'D'},
       2,
       1},
      {"Import",
       [](EditHistory& h) {
         h.InsertTiles("Import", 4, {Marked('X'), Marked('Y')});
       },
       {'A', 'B', 'C', 'D', 'X', 'Y'},
       4,
       1},
      {"Remove Tile",
       [](EditHistory& h) { h.RemoveTiles("Remove Tile", 1, 1); },
       {'A', 'C', 'D'},
       1,
       1},
      {"Remove Last",
       [](EditHistory& h) { h.RemoveTiles("Remove Last", 3, 1); },
       {'A', 'B', 'C'},
       2,
       3},
      {"Move Down",
       [](EditHistory& h) { h.MoveTile("Move Down", 0, 3); },
       {'B', 'C', 'D', 'A'},
       3,
       0},
      {"Move Up", [](EditHistory& h) { h.MoveTile("Move Up", 3, 1); }, {'A', 'D', 'B', 'C'}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    history.Clear();
    const std::vector<Tile> before = set.Tiles();
    c.step(history);
    EXPECT_EQ(Marks(set), c.after);
    EXPECT_EQ(set.Current(), c.selectedAfter);
    ASSERT_TRUE(history.CanUndo());
    EXPECT_EQ(history.UndoLabel(), c.label);
    EXPECT_FALSE(history.CanRedo());
    const std::vector<Tile> after = set.Tiles();

    history.Undo();
    EXPECT_EQ(set.Tiles(), before);
    EXPECT_EQ(set.Current(), c.selectedUndone);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.RedoLabel(), c.label);
    EXPECT_TRUE(set.Saved());

    history.Redo();
    EXPECT_EQ(set.Tiles(), after);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(set.Saved());
  }
}

TEST_F(EditHistoryTest, RecordedStrokeRestoresTheTileBeforeIt) {
  const Tile before = set.TileAt(2);
  set.SetTilePixel(2, 5, 5, 3);
  set.SetTilePixel(2, 6, 5, 3);
  const Tile after = set.TileAt(2);
  history.RecordSetTile("Paint", 2, before, after);
  set.Select(0);
  history.Undo();
  EXPECT_EQ(set.TileAt(2), before);
  EXPECT_EQ(set.Current(), 2u);
  EXPECT_TRUE(set.Saved());
  history.Redo();
  EXPECT_EQ(set.TileAt(2), after);
  EXPECT_FALSE(set.Saved());
}

TEST_F(EditHistoryTest, StepsThatChangeNothingAreNotRecorded) {
  history.SetTile("Paste", 1, Marked('B'));
  history.RecordSetTile("Paint", 1, Marked('B'), Marked('B'));
  history.MoveTile("Move", 2, 2);
  history.RemoveTiles("Remove", 4, 1);
  history.InsertTiles("Insert", 0, {});
  TileSet one;
  EditHistory single(one);
  single.RemoveTiles("Remove", 0, 1);  // the last tile stays
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(single.CanUndo());
  EXPECT_TRUE(set.Saved());
}

// Several tiles changed at once are one step: the tiles it left alone, or
// that were listed but came out as they were, are not part of it; Undo puts
// every changed tile back and the selection where it was when the step was
// made; the observers hear of each change once.
TEST_F(EditHistoryTest, SeveralTilesAreOneStep) {
  struct Case {
    const char* what;
    std::vector<TileChange> changes;
    std::vector<std::uint8_t> after;  // empty: no step at all
  };
  const Case cases[] = {
      {"three tiles of a block",
       {{1, Marked('X')}, {2, Marked('Y')}, {3, Marked('Z')}},
       {'A', 'X', 'Y', 'Z'}},
      {"one changed, one the same", {{0, Marked('A')}, {2, Marked('Y')}}, {'A', 'B', 'Y', 'D'}},
      {"past the end left out",
       {{3, Marked('Z')}, {4, Marked('Q')}, {9, Marked('Q')}},
       {'A', 'B', 'C', 'Z'}},
      {"listed twice, the last counts", {{2, Marked('X')}, {2, Marked('Y')}}, {'A', 'B', 'Y', 'D'}},
      {"listed twice, back as it was", {{2, Marked('X')}, {2, Marked('C')}}, {}},
      {"nothing different", {{0, Marked('A')}, {1, Marked('B')}}, {}},
      {"nothing at all", {}, {}},
      {"only past the end", {{4, Marked('Q')}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    history.Clear();
    int heard = 0;
    ChangeListener listener(set, [&](const Change&) { ++heard; });
    const std::vector<Tile> before = set.Tiles();
    history.SetTiles("Paint", c.changes);
    if (c.after.empty()) {
      EXPECT_FALSE(history.CanUndo());
      EXPECT_EQ(set.Tiles(), before);
      EXPECT_EQ(heard, 0);
      EXPECT_TRUE(set.Saved());
      continue;
    }
    EXPECT_EQ(Marks(set), c.after);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(history.Steps(), 1u);
    EXPECT_EQ(history.UndoLabel(), "Paint");
    const std::vector<Tile> after = set.Tiles();
    set.Select(0);
    history.Undo();
    EXPECT_EQ(set.Tiles(), before);
    EXPECT_EQ(set.Current(), 1u);
    EXPECT_TRUE(set.Saved());
    set.Select(3);
    history.Redo();
    EXPECT_EQ(set.Tiles(), after);
    EXPECT_EQ(set.Current(), 1u);
    EXPECT_FALSE(set.Saved());
  }
}

TEST_F(EditHistoryTest, ANewStepDropsWhatCouldHaveBeenRedone) {
  history.SetTile("One", 0, Marked('1'));
  history.SetTile("Two", 0, Marked('2'));
  history.Undo();
  EXPECT_TRUE(history.CanRedo());
  history.SetTile("Three", 1, Marked('3'));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.UndoLabel(), "Three");
  history.Undo();
  EXPECT_EQ(history.UndoLabel(), "One");
  EXPECT_EQ(Marks(set), (std::vector<std::uint8_t>{'1', 'B', 'C', 'D'}));
}

TEST_F(EditHistoryTest, SavedStateFollowsTheHistory) {
  history.SetTile("One", 0, Marked('1'));
  history.SetTile("Two", 0, Marked('2'));
  history.MarkSaved();
  EXPECT_TRUE(set.Saved());
  history.Undo();
  EXPECT_FALSE(set.Saved());
  history.Undo();
  EXPECT_FALSE(set.Saved());
  history.Redo();
  history.Redo();
  EXPECT_TRUE(set.Saved());  // back at the saved step

  // A new step after undoing past the saved one drops it: only a save makes
  // the document saved again.
  history.Undo();
  history.SetTile("Other", 1, Marked('O'));
  history.Undo();
  EXPECT_FALSE(set.Saved());
  history.Redo();
  EXPECT_FALSE(set.Saved());
  history.MarkSaved();
  EXPECT_TRUE(set.Saved());

  // Clearing (New, Open) starts afresh: the document as it is is saved.
  history.SetTile("Again", 2, Marked('G'));
  history.Clear();
  set.MarkSaved();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  history.SetTile("Fresh", 2, Marked('F'));
  history.Undo();
  EXPECT_TRUE(set.Saved());

  // Work that was never saved as it is (restored after a crash): no undo or
  // redo brings it to a saved state.
  history.Clear(/*saved=*/false);
  set.MarkUnsaved();
  history.SetTile("Restored", 2, Marked('R'));
  history.Undo();
  EXPECT_FALSE(set.Saved());
  history.Redo();
  EXPECT_FALSE(set.Saved());
  history.MarkSaved();
  EXPECT_TRUE(set.Saved());
}

// Off the saved step, the document is saved exactly when its tiles are those
// last saved or opened again, whichever steps brought them back; a
// difference anywhere in the set keeps it unsaved.
TEST_F(EditHistoryTest, SavedStateFollowsTheTilesOffTheSavedStep) {
  using Action = std::function<void(EditHistory&)>;
  const auto put = [](std::size_t at, std::uint8_t mark) {
    return [=](EditHistory& h) { h.SetTile("Set", at, Marked(mark)); };
  };
  const Action undo = [](EditHistory& h) { h.Undo(); };
  const Action redo = [](EditHistory& h) { h.Redo(); };
  const Action save = [](EditHistory& h) { h.MarkSaved(); };
  struct Case {
    const char* what;
    bool restored;  // work brought back after a crash, never saved as it is
    std::vector<std::pair<Action, bool>> steps;  // each with the saved state after it
  };
  const Case cases[] = {
      {"a tile changed and changed back",
       false,
       {{put(1, 'X'), false}, {put(1, 'B'), true}, {undo, false}, {undo, true}, {redo, false}}},
      {"a tile moved down and back up",
       false,
       {{[](EditHistory& h) { h.MoveTile("Move", 0, 3); }, false},
        {[](EditHistory& h) { h.MoveTile("Move", 3, 0); }, true}}},
      {"a tile removed and an equal one put in its place",
       false,
       {{[](EditHistory& h) { h.RemoveTiles("Remove", 2, 1); }, false},
        {[](EditHistory& h) { h.InsertTiles("Insert", 2, {Marked('C')}); }, true},
        {undo, false}}},
      {"tiles put in and taken out again",
       false,
       {{[](EditHistory& h) {
           h.InsertTiles("Insert", 4, {Marked('X'), Marked('Y')});
         },
         false},
        {[](EditHistory& h) { h.RemoveTiles("Remove", 4, 2); }, true}}},
      {"one tile back while another still differs",
       false,
       {{put(0, 'X'), false},
        {put(3, 'Y'), false},
        {put(3, 'D'), false},
        {put(2, 'C'), false},
        {put(0, 'A'), true}}},
      {"after a save, the saved tiles are the new ones",
       false,
       {{put(1, 'X'), false},
        {save, true},
        {put(1, 'B'), false},
        {put(1, 'X'), true},
        {undo, false},
        {undo, true}}},
      {"restored work is unsaved until it is saved",
       true,
       {{put(1, 'X'), false},
        {put(1, 'B'), false},
        {undo, false},
        {save, true},
        {put(1, 'Y'), false},
        {put(1, 'X'), true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    history.Clear(!c.restored);
    if (c.restored) set.MarkUnsaved();
    int n = 0;
    for (const auto& [action, saved] : c.steps) {
      action(history);
      EXPECT_EQ(set.Saved(), saved) << "after step " << ++n;
    }
  }
}

// When the saved step has gone from a full history, coming back to the saved
// tiles still makes the document saved.
TEST(EditHistory, SavedTilesOutliveTheSavedStep) {
  TileSet set;
  EditHistory history(set, 1);  // room for the newest step only
  history.SetTile("One", 0, Marked('1'));
  history.SetTile("Two", 0, Marked('2'));
  EXPECT_EQ(history.Steps(), 1u);
  EXPECT_FALSE(set.Saved());
  history.SetTile("Back", 0, Tile{});
  EXPECT_TRUE(set.Saved());
}

TEST(EditHistory, AMillionStrokesStayWithinTheBudget) {
  TileSet set;
  constexpr std::size_t kBudget = 1u << 20;
  EditHistory history(set, kBudget);
  Tile tile{};
  for (int i = 0; i < 1000000; ++i) {
    const Tile before = tile;
    tile[static_cast<std::size_t>(i % 64)] ^= static_cast<std::uint8_t>(1 + i % 255);
    history.RecordSetTile("Paint", 0, before, tile);
    ASSERT_LE(history.MemoryUsed(), kBudget) << "after stroke " << i;
  }
  // The newest steps are kept, as many as the budget holds, and undo works
  // through all of them.
  const std::size_t kept = history.Steps();
  EXPECT_GT(kept, 1000u);
  std::size_t undone = 0;
  while (history.CanUndo()) {
    history.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, kept);
  // The saved state (the start) is gone from the history: the document
  // stays unsaved.
  EXPECT_FALSE(set.Saved());

  // The default budget holds a million strokes' worth no more than 32 MiB.
  TileSet other;
  EditHistory large(other);
  EXPECT_EQ(large.Budget(), 32u << 20);
  Tile t{};
  for (int i = 0; i < 1000000; ++i) {
    const Tile before = t;
    t[static_cast<std::size_t>(i % 64)] ^= 1;
    large.RecordSetTile("Paint", 0, before, t);
  }
  EXPECT_LE(large.MemoryUsed(), large.Budget());
}

TEST(EditHistory, LargeStepsCountTheirTiles) {
  TileSet set;
  EditHistory history(set, 1u << 20);
  // An import of 10,000 tiles is 640,000 bytes; a second one pushes the
  // first out, but the newest step always stays.
  history.InsertTiles("Import", 1, std::vector<Tile>(10000, Marked('I')));
  EXPECT_GE(history.MemoryUsed(), 640000u);
  history.InsertTiles("Import", 1, std::vector<Tile>(10000, Marked('J')));
  EXPECT_EQ(history.Steps(), 1u);
  EXPECT_LE(history.MemoryUsed(), history.Budget());
  history.Undo();
  EXPECT_EQ(set.Count(), 10001u);
}

}  // namespace
}  // namespace kestrova
