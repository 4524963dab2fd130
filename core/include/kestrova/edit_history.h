// The edit history: every change of tiles, and every change of the
// document's name, as a step that can be undone and redone. A step keeps
// only what it changed (a tile before and after, the tiles put in or taken
// out and their place, the name before and after), never a copy of the set, and
// the history keeps as many steps as its memory budget allows, dropping the
// oldest first. The document is saved exactly when its tiles are those last
// saved or opened: at the step that was saved, or anywhere else where the
// tiles came back to those (a pixel painted and painted back, a tile moved
// and moved back).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kestrova/tile_set.h"

namespace kestrova {

class EditHistory {
 public:
  static constexpr std::size_t kDefaultBudget = 32u << 20;  // 32 MiB

  explicit EditHistory(TileSet& tiles, std::size_t budget = kDefaultBudget);
  EditHistory(const EditHistory&) = delete;
  EditHistory& operator=(const EditHistory&) = delete;

  // The operations below change the tiles and record the change as one step
  // named `label` (a string that lives as long as the program, "Paint",
  // "Remove Tile"). A change that changes nothing records nothing.
  Change SetTile(const char* label, std::size_t index, const Tile& tile);
  // Several tiles at once (a gesture across the tiles of a block): one step
  // that puts every tile it changed back on Undo, the selected tile as it
  // was when the step was made. Changes of tiles past the end, or that leave
  // a tile as it is, are left out.
  Change SetTiles(const char* label, const std::vector<TileChange>& changes);
  Change InsertTiles(const char* label, std::size_t at, const std::vector<Tile>& tiles);
  Change RemoveTiles(const char* label, std::size_t at, std::size_t count);
  Change MoveTile(const char* label, std::size_t from, std::size_t to);
  // Records a change of one tile that has already been made (a stroke,
  // painted pixel by pixel); nothing when before and after are equal.
  void RecordSetTile(const char* label, std::size_t index, const Tile& before, const Tile& after);
  // Records a change of the document's name that has already been made, as
  // a step "Rename"; nothing when before and after are equal. With `extend`,
  // when the last thing this history did was to record a rename, that step
  // takes the new name instead of a second step following it, and goes when
  // the name is back to the one the step started from. Undo and Redo give
  // the name back through the function SetOnRename sets.
  void RecordRename(const std::string& before, const std::string& after, bool extend = false);
  void SetOnRename(std::function<void(const std::string& name)> onRename) {
    onRename_ = std::move(onRename);
  }

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // The label of the step that Undo or Redo would take back or do again.
  std::string UndoLabel() const;
  std::string RedoLabel() const;
  // Takes back the last step (does it again), selecting the tile it
  // changed; the document is saved exactly when its tiles are back to those
  // last saved or opened.
  Change Undo();
  Change Redo();

  // Forgets every step. For New and Open the tiles as they are count as
  // saved (a copy of them is kept to compare with); for work that never was
  // saved as it is (restored after a crash), with saved false, there are no
  // saved tiles, so nothing but a save makes it saved.
  void Clear(bool saved = true);
  // The document was written out as it is now (its tiles are copied).
  void MarkSaved();

  // Called after every change of the history itself (a step recorded,
  // undone or redone, the history cleared or saved).
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  std::size_t Steps() const { return steps_.size(); }
  // The steps' memory, which the budget bounds; the copy of the saved tiles
  // (64 bytes a tile) comes on top.
  std::size_t MemoryUsed() const { return memory_; }
  std::size_t Budget() const { return budget_; }

 private:
  struct Step {
    enum class Kind : unsigned char { SetTile, SetTiles, Insert, Remove, Move, Rename };
    Kind kind = Kind::SetTile;
    const char* label = "";
    std::size_t at = 0;
    std::size_t to = 0;                       // Move: where the tile went
    std::size_t selected = 0;                 // Insert and SetTiles: the tile selected before
    Tile before{}, after{};                   // SetTile
    std::vector<Tile> tiles;                  // Insert and Remove
    std::vector<TileChange> befores, afters;  // SetTiles
    std::string nameBefore, nameAfter;        // Rename
  };

  static std::size_t SizeOf(const Step& step);
  void Push(Step step);
  void FollowSaved(const Step& step);
  bool TilesAreSaved(const Step& step);
  void Changed();
  void GiveName(const std::string& name);

  TileSet& tiles_;
  std::size_t budget_;
  std::deque<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
  // How many steps were done when the document was saved; none when that
  // state is no longer in the history.
  std::optional<std::size_t> saved_ = 0;
  // The tiles last saved or opened; none for restored work.
  std::optional<std::vector<Tile>> savedTiles_;
  // Where the tiles were last seen to differ from the saved ones: the first
  // place to look the next time.
  std::size_t lastDifference_ = 0;
  std::size_t memory_ = 0;
  // The last step is a rename that nothing has followed yet: RecordRename
  // may extend it.
  bool renameOpen_ = false;
  std::function<void()> onChange_;
  std::function<void(const std::string&)> onRename_;
};

}  // namespace kestrova
