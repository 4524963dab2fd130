/*
 * Keeps an ordered list of tiles, the index of the current one and a saved flag, and tells
 * registered observers of edits. An edit checks its arguments, fills in a Change describing the
 * outcome, passes it to Announce while the old state still stands, alters the members and hands
 * the same Change to Finish. Arguments that fail the checks return before Announce, so observers
 * hear nothing. Removal and loading refuse to leave the list empty, which keeps current_ a usable
 * index.
 */
#include "kestrova/tile_set.h"

#include <algorithm>
#include <utility>

namespace kestrova {

TileSet::TileSet() : tiles_(1, BlankTile()) {}

// Observers are not carried over, neither here nor by assignment: they stay with the set they were
// added to, and assignment sends them no call.
TileSet::TileSet(const TileSet& other)
    : tiles_(other.tiles_),
      current_(other.current_),
      currentColor_(other.currentColor_),
      saved_(other.saved_) {}

TileSet& TileSet::operator=(const TileSet& other) {
  tiles_ = other.tiles_;
  current_ = other.current_;
  currentColor_ = other.currentColor_;
  saved_ = other.saved_;
  return *this;
}

void TileSet::AddObserver(TileSetObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void TileSet::RemoveObserver(TileSetObserver* observer) {
  const auto found = std::find(observers_.begin(), observers_.end(), observer);
  if (found == observers_.end()) return;
  // While the observers are being told of a change the list keeps its
  // length; the gap is closed afterwards.
  if (notifying_ > 0) {
    *found = nullptr;
  } else {
    observers_.erase(found);
  }
}

void TileSet::Announce(const Change& change) {
  ++notifying_;
  // An index rather than an iterator, because an observer may add another from inside its callback
  // and make the vector reallocate. As size() is read afresh each time, the newcomer is called in
  // this pass too.
  for (std::size_t i = 0; i < observers_.size(); ++i) {
    if (observers_[i]) observers_[i]->TilesAboutToChange(change);
  }
  --notifying_;
}

Change TileSet::Finish(Change change) {
  if (!change.Any()) return change;
  ++notifying_;
  for (std::size_t i = 0; i < observers_.size(); ++i) {
    if (observers_[i]) observers_[i]->TilesChanged(change);
  }
  // Only the outermost pass closes the gaps. If an observer starts another edit from TilesChanged,
  // the inner Finish brings the count from 2 to 1 and must leave positions alone for the outer
  // loop.
  if (--notifying_ == 0) std::erase(observers_, nullptr);
  return change;
}

Change TileSet::AddTile() {
  return InsertTiles(tiles_.size(), std::vector<Tile>(1, BlankTile()));
}

Change TileSet::InsertTiles(std::size_t at, const std::vector<Tile>& tiles) {
  Change change;
  if (tiles.empty() || at > tiles_.size()) return change;
  // Subtracting avoids overflow in the sum of the two sizes. In this method only the limit sets
  // refused; a bad position or empty input does not.
  if (tiles.size() > kMaxTiles - tiles_.size()) {
    change.refused = true;
    return change;
  }
  change.rows = Change::Rows::Inserted;
  change.row = at;
  change.count = tiles.size();
  change.tilesChanged = true;
  change.firstTile = at;
  // Everything from the insertion point on has a new index: two tiles put at 1 into a set of 4
  // give the range 1 to 5, counted in the new list.
  change.lastTile = tiles_.size() + tiles.size() - 1;
  change.currentChanged = current_ != at;
  change.gridChanged = true;
  change.savedChanged = saved_;
  Announce(change);
  tiles_.insert(tiles_.begin() + static_cast<std::ptrdiff_t>(at), tiles.begin(), tiles.end());
  current_ = at;
  saved_ = false;
  return Finish(change);
}

Change TileSet::RemoveTiles(std::size_t at, std::size_t count) {
  Change change;
  // The count is compared with size - at because at + count could overflow; at is checked first,
  // so the subtraction cannot wrap. The last test keeps at least one tile.
  if (count == 0 || at >= tiles_.size() || count > tiles_.size() - at || count >= tiles_.size()) {
    return change;
  }
  const std::size_t left = tiles_.size() - count;
  // Selects the tile that slides into the gap, or the new last one if the tail went. With 5 tiles,
  // removing 2 at 3 leaves 3 and selects min(3, 2) = 2.
  const std::size_t selected = std::min(at, left - 1);
  change.rows = Change::Rows::Removed;
  change.row = at;
  change.count = count;
  if (at < left) {
    // The tiles after the removed ones moved up.
    change.tilesChanged = true;
    change.firstTile = at;
    change.lastTile = left - 1;
  }
  // The index can stay the same while the tile behind it is gone, so removing the current tile
  // counts as a change too.
  change.currentChanged = selected != current_ || (current_ >= at && current_ < at + count);
  change.gridChanged = true;
  change.savedChanged = saved_;
  Announce(change);
  const auto first = tiles_.begin() + static_cast<std::ptrdiff_t>(at);
  tiles_.erase(first, first + static_cast<std::ptrdiff_t>(count));
  current_ = selected;
  saved_ = false;
  return Finish(change);
}

Change TileSet::MoveTile(std::size_t from, std::size_t to) {
  Change change;
  if (from >= tiles_.size() || to >= tiles_.size()) return change;
  if (from == to) return Select(to);
  change.rows = Change::Rows::Moved;
  change.row = from;
  change.to = to;
  change.tilesChanged = true;
  change.firstTile = std::min(from, to);
  change.lastTile = std::max(from, to);
  change.currentChanged = current_ != to;
  change.gridChanged = true;
  change.savedChanged = saved_;
  Announce(change);
  const auto begin = tiles_.begin();
  if (from < to) {
    // Moving 1 to 3 turns A B C D into A C D B; the other branch, moving 3 to 1, gives A D B C.
    // The final + 1 is there because the end of the range is exclusive.
    std::rotate(begin + static_cast<std::ptrdiff_t>(from),
                begin + static_cast<std::ptrdiff_t>(from) + 1,
                begin + static_cast<std::ptrdiff_t>(to) + 1);
  } else {
    std::rotate(begin + static_cast<std::ptrdiff_t>(to), begin + static_cast<std::ptrdiff_t>(from),
                begin + static_cast<std::ptrdiff_t>(from) + 1);
  }
  current_ = to;
  saved_ = false;
  return Finish(change);
}

// Only describes the exchange; callers swap the tiles themselves after Announce. No index is
// checked here, so a and b must already be in range.
Change TileSet::Exchange(std::size_t a, std::size_t b) {
  Change change;
  change.tilesChanged = true;
  change.firstTile = std::min(a, b);
  change.lastTile = std::max(a, b);
  change.gridChanged = true;
  change.savedChanged = saved_;
  return change;
}

Change TileSet::SwapTiles(std::size_t a, std::size_t b) {
  if (a >= tiles_.size() || b >= tiles_.size()) return {};
  Change change = Exchange(a, b);
  Announce(change);
  std::swap(tiles_[a], tiles_[b]);
  saved_ = false;
  return Finish(change);
}

Change TileSet::SetTilePixel(std::size_t tile, int x, int y, int color) {
  Change change;
  // GetPixel comes last because it needs a checked tile and coordinates. Painting a pixel its own
  // colour neither notifies nor clears saved_.
  if (tile >= tiles_.size() || x < 0 || x >= kTileSide || y < 0 || y >= kTileSide || color < 0 ||
      color > 3 || GetPixel(tiles_[tile], x, y) == color) {
    return change;
  }
  change.tilesChanged = true;
  change.firstTile = change.lastTile = tile;
  change.gridChanged = tile == current_;
  change.savedChanged = saved_;
  Announce(change);
  SetPixel(tiles_[tile], x, y, static_cast<ColorIndex>(color));
  saved_ = false;
  return Finish(change);
}

Change TileSet::SetTile(std::size_t index, const Tile& tile) {
  Change change;
  if (index >= tiles_.size()) return change;
  change.tilesChanged = true;
  change.firstTile = change.lastTile = index;
  change.gridChanged = index == current_;
  change.savedChanged = saved_;
  Announce(change);
  tiles_[index] = tile;
  saved_ = false;
  return Finish(change);
}

Change TileSet::SetTiles(const std::vector<TileChange>& changes) {
  Change change;
  for (const TileChange& c : changes) {
    if (c.index >= tiles_.size()) continue;
    // The first valid index seeds both ends. Indices 5, 2 and 9 give 2 to 9, which also covers
    // untouched tiles in between.
    if (!change.tilesChanged) {
      change.tilesChanged = true;
      change.firstTile = change.lastTile = c.index;
    }
    change.firstTile = std::min(change.firstTile, c.index);
    change.lastTile = std::max(change.lastTile, c.index);
    if (c.index == current_) change.gridChanged = true;
  }
  if (!change.tilesChanged) return change;
  change.savedChanged = saved_;
  Announce(change);
  // Applied in order, so the later of two entries for one index wins.
  for (const TileChange& c : changes) {
    if (c.index < tiles_.size()) tiles_[c.index] = c.tile;
  }
  saved_ = false;
  return Finish(change);
}

Change TileSet::MoveUp() {
  if (current_ == 0) return {};
  Change change = Exchange(current_, current_ - 1);
  change.currentChanged = true;
  Announce(change);
  std::swap(tiles_[current_], tiles_[current_ - 1]);
  --current_;
  saved_ = false;
  return Finish(change);
}

Change TileSet::MoveDown() {
  if (current_ + 1 >= tiles_.size()) return {};
  Change change = Exchange(current_, current_ + 1);
  change.currentChanged = true;
  Announce(change);
  std::swap(tiles_[current_], tiles_[current_ + 1]);
  ++current_;
  saved_ = false;
  return Finish(change);
}

Change TileSet::Remove() {
  return RemoveTiles(current_, 1);
}

Change TileSet::Select(std::size_t index) {
  Change change;
  if (index >= tiles_.size() || index == current_) return change;
  change.currentChanged = true;
  change.gridChanged = true;
  Announce(change);
  current_ = index;
  return Finish(change);
}

Change TileSet::Reset() {
  return Load(std::vector<Tile>(1, BlankTile()));
}

Change TileSet::Load(std::vector<Tile> tiles) {
  Change change;
  if (tiles.empty() || tiles.size() > kMaxTiles) return change;
  change.rows = Change::Rows::Reset;
  change.tilesChanged = true;
  change.firstTile = 0;
  change.lastTile = tiles.size() - 1;
  change.currentChanged = true;
  change.gridChanged = true;
  // Loading ends in the saved state, so the flag changes only if there were unsaved edits, the
  // reverse of the editing methods.
  change.savedChanged = !saved_;
  Announce(change);
  tiles_ = std::move(tiles);
  current_ = 0;
  saved_ = true;
  return Finish(change);
}

Change TileSet::MarkSaved() {
  Change change;
  if (saved_) return change;
  change.savedChanged = true;
  Announce(change);
  saved_ = true;
  return Finish(change);
}

Change TileSet::MarkUnsaved() {
  Change change;
  if (!saved_) return change;
  change.savedChanged = true;
  Announce(change);
  saved_ = false;
  return Finish(change);
}

ChangeListener::ChangeListener(TileSet& set, Function after, Function before)
    : set_(set), after_(std::move(after)), before_(std::move(before)) {
  // The set holds a bare pointer to this object until the destructor takes it out, so the set must
  // outlive the listener.
  set_.AddObserver(this);
}

ChangeListener::~ChangeListener() {
  set_.RemoveObserver(this);
}

void ChangeListener::TilesAboutToChange(const Change& change) {
  if (before_) before_(change);
}

void ChangeListener::TilesChanged(const Change& change) {
  if (after_) after_(change);
}

}  // namespace kestrova
