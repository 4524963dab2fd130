#include "kestrova/tile_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kestrova/tile.h"
#include "marked_tiles.h"

namespace kestrova {
namespace {

using test::Marked;
using test::Marks;

// A change of tile 0 as the window makes one: through the history.
void Put(Document& document, std::uint8_t mark) {
  document.History().SetTile("Paint", 0, mark ? Marked(mark) : Tile{});
}

// Typing a name into the box: one renaming from the focus coming in to it
// going out.
void Rename(Document& document, const std::string& name) {
  document.BeginRename();
  document.SetName(name);
  document.EndRename();
}

TEST(Document, StartsAsOneBlankSavedTileNamedTiles) {
  const Document document;
  EXPECT_EQ(document.Tiles().Tiles(), std::vector<Tile>{Tile{}});
  EXPECT_EQ(document.Name(), "tiles");
  EXPECT_EQ(document.SavedName(), "tiles");
  EXPECT_TRUE(document.Path().empty());
  EXPECT_EQ(document.Format(), FileFormat::TileFile);
  EXPECT_FALSE(document.IsModified());
  EXPECT_FALSE(document.History().CanUndo());
}

// The document has unsaved work exactly when its tiles or its name differ
// from those last saved or opened, whatever road led there.
TEST(Document, ModifiedExactlyWhenDifferentFromTheSavedState) {
  using Step = std::function<void(Document&)>;
  struct Action {
    const char* what;
    Step step;
    bool modified;
  };
  const Step undo = [](Document& d) { d.Undo(); };
  const Step redo = [](Document& d) { d.Redo(); };
  const Step save = [](Document& d) { d.MarkSaved("/work/a.t16", FileFormat::TileFile); };
  const auto put = [](std::uint8_t mark) { return [mark](Document& d) { Put(d, mark); }; };
  const auto rename = [](const char* name) { return [name](Document& d) { Rename(d, name); }; };
  struct Case {
    const char* name;
    std::vector<Action> actions;
  };
  const Case cases[] = {
      {"paint, undo, redo",
       {{"paint", put('A'), true}, {"undo", undo, false}, {"redo", redo, true}}},
      {"painted back by hand", {{"paint", put('A'), true}, {"paint back", put(0), false}}},
      {"saved, then undone past the save",
       {{"paint", put('A'), true},
        {"save", save, false},
        {"undo", undo, true},
        {"redo", redo, false},
        {"paint", put('B'), true},
        {"paint as saved", put('A'), false}}},
      {"renamed and named back in another renaming",
       {{"rename", rename("other"), true}, {"rename back", rename("tiles"), false}}},
      {"rename undone and redone",
       {{"rename", rename("other"), true}, {"undo", undo, false}, {"redo", redo, true}}},
      {"saved under a new name, then the rename undone",
       {{"rename", rename("other"), true},
        {"save", save, false},
        {"undo", undo, true},
        {"redo", redo, false}}},
      {"tiles back but the name not",
       {{"paint", put('A'), true},
        {"rename", rename("other"), true},
        {"paint back", put(0), true},
        {"rename back", rename("tiles"), false}}},
      {"a name back but tiles not",
       {{"rename", rename("other"), true},
        {"paint", put('A'), true},
        {"rename back", rename("tiles"), true},
        {"undo the renaming back", undo, true},
        {"undo the paint", undo, true},
        {"undo the rename", undo, false}}},
      {"New after work",
       {{"paint", put('A'), true},
        {"rename", rename("other"), true},
        {"new", [](Document& d) { d.Reset(); }, false},
        {"rename back", rename("tiles"), true}}},
      {"opened",
       {{"paint", put('A'), true},
        {"open",
         [](Document& d) {
           d.Open({Marked('X'), Marked('Y')}, "opened", "/work/x.89z", FileFormat::TI89);
         },
         false},
        {"undo has nothing to take back", undo, false},
        {"paint", put('B'), true},
        {"undo", undo, false}}},
      {"work without a saved state",
       {{"restore", [](Document& d) { d.OpenUnsaved({Marked('R')}, "kept", "", FileFormat::TI89); },
         true},
        {"paint", put('B'), true},
        {"undo", undo, true},
        {"rename", rename("tiles"), true},
        {"save", save, false},
        {"undo", undo, true},
        {"redo", redo, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document document;
    for (const Action& action : c.actions) {
      SCOPED_TRACE(action.what);
      action.step(document);
      EXPECT_EQ(document.IsModified(), action.modified);
    }
  }
}

TEST(Document, FileCommandsSetPathFormatAndNames) {
  Document document;
  Put(document, 'A');
  document.MarkSaved("/work/a.v2y", FileFormat::Voyage200);
  EXPECT_EQ(document.Path(), "/work/a.v2y");
  EXPECT_EQ(document.Format(), FileFormat::Voyage200);
  // The steps before a save stay.
  EXPECT_TRUE(document.History().CanUndo());

  document.Open({Marked('X'), Marked('Y')}, "opened", "/work/x.t16", FileFormat::TileFile);
  EXPECT_EQ(Marks(document.Tiles()), (std::vector<std::uint8_t>{'X', 'Y'}));
  EXPECT_EQ(document.Name(), "opened");
  EXPECT_EQ(document.SavedName(), "opened");
  EXPECT_EQ(document.Path(), "/work/x.t16");
  EXPECT_FALSE(document.History().CanUndo());

  // New keeps the name and the format Save As offers, and forgets the file.
  Rename(document, "renamed");
  document.Reset();
  EXPECT_EQ(Marks(document.Tiles()), (std::vector<std::uint8_t>{0}));
  EXPECT_EQ(document.Name(), "renamed");
  EXPECT_EQ(document.SavedName(), "renamed");
  EXPECT_TRUE(document.Path().empty());
  EXPECT_EQ(document.Format(), FileFormat::TileFile);
  EXPECT_FALSE(document.History().CanUndo());

  document.OpenUnsaved({Marked('P')}, "pic", "/work/back.89z", FileFormat::TI89);
  EXPECT_EQ(document.Name(), "pic");
  EXPECT_EQ(document.Path(), "/work/back.89z");
  EXPECT_EQ(document.Format(), FileFormat::TI89);
  EXPECT_TRUE(document.IsModified());
  EXPECT_FALSE(document.History().CanUndo());
}

TEST(Document, UndoAndRedoPutTheNameBackAndSaySo) {
  Document document;
  int told = 0;
  std::string heard;
  document.SetOnNameChange([&] {
    ++told;
    heard = document.Name();
  });
  Rename(document, "first");
  EXPECT_EQ(told, 0);  // the one renaming knows already
  EXPECT_EQ(document.History().UndoLabel(), "Rename");

  document.Undo();
  EXPECT_EQ(document.Name(), "tiles");
  EXPECT_EQ(heard, "tiles");
  EXPECT_EQ(document.History().RedoLabel(), "Rename");
  document.Redo();
  EXPECT_EQ(document.Name(), "first");
  EXPECT_EQ(heard, "first");
  EXPECT_EQ(told, 2);
  // The tiles are left alone.
  EXPECT_EQ(document.Tiles().Tiles(), std::vector<Tile>{Tile{}});
  EXPECT_TRUE(document.Tiles().Saved());

  // A rename drops what could have been redone, as every step does.
  Put(document, 'A');
  document.Undo();
  ASSERT_TRUE(document.History().CanRedo());
  Rename(document, "second");
  EXPECT_FALSE(document.History().CanRedo());
}

// Every change of the name between the box taking the focus and losing it
// is one step; a renaming that ends where it began leaves none.
TEST(Document, OneStepForEachRenaming) {
  Document document;
  document.BeginRename();
  for (const char* typed : {"t", "ti", "tim", "time", "timer"}) document.SetName(typed);
  document.EndRename();
  EXPECT_EQ(document.History().Steps(), 1u);
  document.BeginRename();
  document.SetName("time");
  document.SetName("tim");
  document.EndRename();
  EXPECT_EQ(document.History().Steps(), 2u);
  document.Undo();
  EXPECT_EQ(document.Name(), "timer");
  document.Undo();
  EXPECT_EQ(document.Name(), "tiles");
  EXPECT_FALSE(document.History().CanUndo());

  // No change, or a change taken back within the renaming: no step.
  Document unchanged;
  unchanged.BeginRename();
  unchanged.SetName("tiles");
  unchanged.EndRename();
  unchanged.BeginRename();
  unchanged.SetName("tile");
  unchanged.SetName("til");
  unchanged.SetName("tile");
  unchanged.SetName("tiles");
  EXPECT_FALSE(unchanged.History().CanUndo());
  EXPECT_FALSE(unchanged.IsModified());
  // ...and typing on after that is a step of its own again.
  unchanged.SetName("tilesX");
  unchanged.EndRename();
  EXPECT_EQ(unchanged.History().Steps(), 1u);
  unchanged.Undo();
  EXPECT_EQ(unchanged.Name(), "tiles");
}

// Any other step, or an undo, ends the renaming: the name typed after it is
// a step of its own, in the order things happened.
TEST(Document, AnotherStepEndsTheRenaming) {
  Document document;
  document.BeginRename();
  document.SetName("a");
  Put(document, 'P');
  document.SetName("ab");
  document.EndRename();
  ASSERT_EQ(document.History().Steps(), 3u);
  document.Undo();
  EXPECT_EQ(document.Name(), "a");
  EXPECT_EQ(Marks(document.Tiles()), (std::vector<std::uint8_t>{'P'}));
  document.Undo();
  EXPECT_EQ(Marks(document.Tiles()), (std::vector<std::uint8_t>{0}));
  document.Undo();
  EXPECT_EQ(document.Name(), "tiles");

  // Undo in the middle of a renaming (the Edit menu's item) ends it too;
  // so does a save.
  document.Redo();
  document.BeginRename();
  document.SetName("abc");
  document.Undo();
  EXPECT_EQ(document.Name(), "a");
  document.SetName("ax");
  document.MarkSaved("/work/s.t16", FileFormat::TileFile);
  document.SetName("axe");
  document.EndRename();
  EXPECT_EQ(document.History().UndoLabel(), "Rename");
  document.Undo();
  EXPECT_EQ(document.Name(), "ax");
  EXPECT_FALSE(document.IsModified());
}

}  // namespace
}  // namespace kestrova
