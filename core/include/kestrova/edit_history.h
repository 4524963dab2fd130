// The edit history: every change of tiles as a step that can be undone and
// redone. A step keeps only what it changed (a tile before and after, the
// tiles put in or taken out and their place), never a copy of the set, and
// the history keeps as many steps as its memory budget allows, dropping the
// oldest first. It also knows which step was saved last, so that undoing or
// redoing back to it makes the document saved again.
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
  Change InsertTiles(const char* label, std::size_t at, const std::vector<Tile>& tiles);
  Change RemoveTiles(const char* label, std::size_t at, std::size_t count);
  Change MoveTile(const char* label, std::size_t from, std::size_t to);
  // Records a change of one tile that has already been made (a stroke,
  // painted pixel by pixel); nothing when before and after are equal.
  void RecordSetTile(const char* label, std::size_t index, const Tile& before, const Tile& after);

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // The label of the step that Undo or Redo would take back or do again.
  std::string UndoLabel() const;
  std::string RedoLabel() const;
  // Takes back the last step (does it again), selecting the tile it
  // changed; the document is saved exactly when it is back at the step that
  // was saved.
  Change Undo();
  Change Redo();

  // Forgets every step. For New and Open the document as it is counts as
  // saved; for work that never was saved as it is (restored after a crash),
  // with saved false, no step is the saved one, so no undo or redo makes it
  // saved.
  void Clear(bool saved = true);
  // The document was written out as it is now.
  void MarkSaved();

  // Called after every change of the history itself (a step recorded,
  // undone or redone, the history cleared or saved).
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  std::size_t Steps() const { return steps_.size(); }
  std::size_t MemoryUsed() const { return memory_; }
  std::size_t Budget() const { return budget_; }

 private:
  struct Step {
    enum class Kind : unsigned char { SetTile, Insert, Remove, Move };
    Kind kind = Kind::SetTile;
    const char* label = "";
    std::size_t at = 0;
    std::size_t to = 0;        // Move: where the tile went
    std::size_t selected = 0;  // Insert: the tile selected before
    Tile before{}, after{};    // SetTile
    std::vector<Tile> tiles;   // Insert and Remove
  };

  static std::size_t SizeOf(const Step& step);
  void Push(Step step);
  void FollowSaved();
  void Changed();

  TileSet& tiles_;
  std::size_t budget_;
  std::deque<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
  // How many steps were done when the document was saved; none when that
  // state is no longer in the history.
  std::optional<std::size_t> saved_ = 0;
  std::size_t memory_ = 0;
  std::function<void()> onChange_;
};

}  // namespace kestrova
