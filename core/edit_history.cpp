/*
 * Applies edits to the tile set and keeps them as steps in a deque, with done_ marking the border
 * between steps done and undone. An edit changes the tiles first and then goes through Push, which
 * drops the undone steps, trims to the budget and checks whether the tiles match the saved ones.
 * Undo and Redo move done_ by one, apply the step backwards or forwards and end in FollowSaved.
 */
#include "kestrova/edit_history.h"

#include <algorithm>
#include <utility>

namespace kestrova {

EditHistory::EditHistory(TileSet& tiles, std::size_t budget)
    : tiles_(tiles), budget_(budget), savedTiles_(tiles.Tiles()) {}

// Counts capacity, the memory really allocated. A step must measure the same when it is added and
// when it goes, or memory_ would drift, which is why Push shrinks the vectors before measuring.
std::size_t EditHistory::SizeOf(const Step& step) {
  std::size_t size = sizeof(Step) + step.tiles.capacity() * sizeof(Tile) +
                     (step.befores.capacity() + step.afters.capacity()) * sizeof(TileChange);
  if (step.kind == Step::Kind::Rename)
    size += step.nameBefore.capacity() + step.nameAfter.capacity();
  return size;
}

void EditHistory::Push(Step step) {
  renameOpen_ = false;
  // A new step drops what could have been redone.
  while (steps_.size() > done_) {
    memory_ -= SizeOf(steps_.back());
    steps_.pop_back();
  }
  // The saved state lay among the steps just dropped, as when a document saved after 5 steps is
  // undone to 3 and then edited.
  if (saved_ && *saved_ > done_) saved_.reset();
  step.tiles.shrink_to_fit();
  step.befores.shrink_to_fit();
  step.afters.shrink_to_fit();
  memory_ += SizeOf(step);
  steps_.push_back(std::move(step));
  ++done_;
  // The oldest steps go first; the newest always stays.
  while (memory_ > budget_ && steps_.size() > 1) {
    memory_ -= SizeOf(steps_.front());
    steps_.pop_front();
    --done_;
    // saved_ counts from the front of the deque, so it moves down with each step dropped: 3 of 5
    // becomes 2 of 4. At 0 the saved state came before the dropped step, and no undo leads back
    // there.
    if (saved_) {
      if (*saved_ == 0) {
        saved_.reset();
      } else {
        --*saved_;
      }
    }
  }
  // The step may have brought the tiles back to the saved ones.
  if (TilesAreSaved(steps_.back())) tiles_.MarkSaved();
  Changed();
}

void EditHistory::FollowSaved(const Step& step) {
  // The count is a shortcut that avoids comparing tiles; the comparison catches a return to the
  // saved tiles by another path.
  if ((saved_ && *saved_ == done_) || TilesAreSaved(step)) {
    tiles_.MarkSaved();
  } else {
    tiles_.MarkUnsaved();
  }
  Changed();
}

bool EditHistory::TilesAreSaved(const Step& step) {
  if (!savedTiles_) return false;
  const std::vector<Tile>& now = tiles_.Tiles();
  const std::vector<Tile>& saved = *savedTiles_;
  if (now.size() != saved.size()) return false;
  // Most steps leave a difference where the last look found one, or where
  // they changed something: a look there settles it at once (the first
  // without reading far in memory).
  const auto differsAt = [&](std::size_t index) {
    // lastDifference_ and the step's positions can lie past the end after a removal; the look then
    // settles nothing and the next one is tried.
    if (index >= now.size() || now[index] == saved[index]) return false;
    lastDifference_ = index;
    return true;
  };
  if (differsAt(lastDifference_) || differsAt(step.at) || differsAt(step.to)) return false;
  const auto [difference, _] = std::mismatch(now.begin(), now.end(), saved.begin());
  if (difference == now.end()) return true;
  lastDifference_ = static_cast<std::size_t>(difference - now.begin());
  return false;
}

void EditHistory::Changed() {
  if (onChange_) onChange_();
}

Change EditHistory::SetTile(const char* label, std::size_t index, const Tile& tile) {
  if (index >= tiles_.Count()) return {};
  const Tile before = tiles_.TileAt(index);
  if (before == tile) return {};
  // Changed before it is recorded, because Push compares the tiles as they are now with the saved
  // ones.
  const Change change = tiles_.SetTile(index, tile);
  RecordSetTile(label, index, before, tile);
  return change;
}

Change EditHistory::SetTiles(const char* label, const std::vector<TileChange>& changes) {
  Step step;
  step.kind = Step::Kind::SetTiles;
  step.label = label;
  step.selected = tiles_.Current();
  for (const TileChange& c : changes) {
    if (c.index >= tiles_.Count()) continue;
    // A tile listed twice: the last one counts.
    const auto same = std::find_if(step.afters.begin(), step.afters.end(),
                                   [&](const TileChange& a) { return a.index == c.index; });
    if (same != step.afters.end()) {
      same->tile = c.tile;
      continue;
    }
    // The set is not written until the whole list is read, so this is the tile from before the
    // step. befores[k] and afters[k] describe the same tile.
    step.befores.push_back({c.index, tiles_.TileAt(c.index)});
    step.afters.push_back(c);
  }
  // Tiles that end as they began are no part of the step.
  for (std::size_t k = step.afters.size(); k-- > 0;) {
    if (step.afters[k].tile == step.befores[k].tile) {
      step.afters.erase(step.afters.begin() + static_cast<std::ptrdiff_t>(k));
      step.befores.erase(step.befores.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  if (step.afters.empty()) return {};
  // Undo and Redo don't use these two for SetTiles; they tell TilesAreSaved where to look first.
  step.at = step.afters.front().index;
  step.to = step.afters.back().index;
  const Change change = tiles_.SetTiles(step.afters);
  Push(std::move(step));
  return change;
}

void EditHistory::RecordSetTile(const char* label, std::size_t index, const Tile& before,
                                const Tile& after) {
  if (before == after) return;
  Step step;
  step.kind = Step::Kind::SetTile;
  step.label = label;
  step.at = index;
  step.before = before;
  step.after = after;
  Push(std::move(step));
}

void EditHistory::RecordRename(const std::string& before, const std::string& after, bool extend) {
  // The step must be the last one and done, with nothing recorded, undone, redone or saved since:
  // each of those clears renameOpen_.
  if (extend && renameOpen_ && done_ == steps_.size() && !steps_.empty() &&
      steps_.back().kind == Step::Kind::Rename) {
    Step& step = steps_.back();
    memory_ -= SizeOf(step);
    step.nameAfter = after;
    if (step.nameAfter == step.nameBefore) {
      // Back to where the step started: no step at all.
      steps_.pop_back();
      --done_;
      // A rename leaves the tiles as they were, so the saved tiles are
      // where they were too.
      if (saved_ && *saved_ > done_) saved_ = done_;
      // The step that is now last may be an older rename, which must not be extended.
      renameOpen_ = false;
    } else {
      memory_ += SizeOf(step);
    }
    Changed();
    return;
  }
  if (before == after) return;
  Step step;
  step.kind = Step::Kind::Rename;
  step.label = "Rename";
  step.nameBefore = before;
  step.nameAfter = after;
  Push(std::move(step));
  // Set after Push, which clears it.
  renameOpen_ = true;
}

void EditHistory::GiveName(const std::string& name) {
  if (onRename_) onRename_(name);
}

Change EditHistory::InsertTiles(const char* label, std::size_t at, const std::vector<Tile>& tiles) {
  // Read before the insertion, so that Undo can select it again.
  const std::size_t selected = tiles_.Current();
  const Change change = tiles_.InsertTiles(at, tiles);
  if (change.rows != Change::Rows::Inserted) return change;
  Step step;
  step.kind = Step::Kind::Insert;
  step.label = label;
  step.at = at;
  step.selected = selected;
  step.tiles = tiles;
  Push(std::move(step));
  return change;
}

Change EditHistory::RemoveTiles(const char* label, std::size_t at, std::size_t count) {
  // Comparing with what is left avoids an overflow of at + count: with 10 tiles, removing 3 from
  // tile 8 fails because 3 > 2.
  if (at >= tiles_.Count() || count > tiles_.Count() - at) return {};
  std::vector<Tile> removed(tiles_.Tiles().begin() + static_cast<std::ptrdiff_t>(at),
                            tiles_.Tiles().begin() + static_cast<std::ptrdiff_t>(at + count));
  const Change change = tiles_.RemoveTiles(at, count);
  if (change.rows != Change::Rows::Removed) return change;
  Step step;
  step.kind = Step::Kind::Remove;
  step.label = label;
  step.at = at;
  step.tiles = std::move(removed);
  Push(std::move(step));
  return change;
}

Change EditHistory::MoveTile(const char* label, std::size_t from, std::size_t to) {
  if (from == to) return tiles_.Select(to);
  const Change change = tiles_.MoveTile(from, to);
  if (change.rows != Change::Rows::Moved) return change;
  Step step;
  step.kind = Step::Kind::Move;
  step.label = label;
  step.at = from;
  step.to = to;
  Push(std::move(step));
  return change;
}

// With 3 of 5 steps done, Undo would take steps_[2] and Redo steps_[3].
std::string EditHistory::UndoLabel() const {
  return CanUndo() ? steps_[done_ - 1].label : std::string();
}

std::string EditHistory::RedoLabel() const {
  return CanRedo() ? steps_[done_].label : std::string();
}

Change EditHistory::Undo() {
  if (!CanUndo()) return {};
  renameOpen_ = false;
  // done_ moves first so that FollowSaved compares the position after the undo. The rename
  // callback must not record a step while this reference is in use, as Push would drop the step it
  // refers to.
  const Step& step = steps_[--done_];
  Change change;
  switch (step.kind) {
    case Step::Kind::SetTile:
      change = tiles_.SetTile(step.at, step.before);
      tiles_.Select(step.at);
      break;
    case Step::Kind::SetTiles:
      change = tiles_.SetTiles(step.befores);
      tiles_.Select(step.selected);
      break;
    case Step::Kind::Insert:
      change = tiles_.RemoveTiles(step.at, step.tiles.size());
      tiles_.Select(step.selected);
      break;
    case Step::Kind::Remove:
      change = tiles_.InsertTiles(step.at, step.tiles);
      break;
    case Step::Kind::Move:
      change = tiles_.MoveTile(step.to, step.at);
      break;
    case Step::Kind::Rename:
      GiveName(step.nameBefore);
      break;
  }
  FollowSaved(step);
  return change;
}

Change EditHistory::Redo() {
  if (!CanRedo()) return {};
  renameOpen_ = false;
  const Step& step = steps_[done_++];
  Change change;
  switch (step.kind) {
    case Step::Kind::SetTile:
      change = tiles_.SetTile(step.at, step.after);
      tiles_.Select(step.at);
      break;
    case Step::Kind::SetTiles:
      change = tiles_.SetTiles(step.afters);
      tiles_.Select(step.selected);
      break;
    case Step::Kind::Insert:
      change = tiles_.InsertTiles(step.at, step.tiles);
      break;
    case Step::Kind::Remove:
      change = tiles_.RemoveTiles(step.at, step.tiles.size());
      break;
    case Step::Kind::Move:
      change = tiles_.MoveTile(step.at, step.to);
      break;
    case Step::Kind::Rename:
      GiveName(step.nameAfter);
      break;
  }
  FollowSaved(step);
  return change;
}

void EditHistory::Clear(bool saved) {
  renameOpen_ = false;
  steps_.clear();
  done_ = 0;
  // Zero steps done is the saved state of a fresh history. With saved false, neither the count nor
  // the tiles can match until MarkSaved.
  saved_ = saved ? std::optional<std::size_t>(0) : std::nullopt;
  if (saved) {
    savedTiles_ = tiles_.Tiles();
  } else {
    savedTiles_.reset();
  }
  memory_ = 0;
  Changed();
}

// The steps stay, so Undo can go back past the save; FollowSaved then marks the tiles unsaved
// unless they still match.
void EditHistory::MarkSaved() {
  renameOpen_ = false;
  saved_ = done_;
  savedTiles_ = tiles_.Tiles();
  tiles_.MarkSaved();
  Changed();
}

}  // namespace kestrova
