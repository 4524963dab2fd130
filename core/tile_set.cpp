#include "kestrova/tile_set.h"

#include <algorithm>
#include <utility>

namespace kestrova {

TileSet::TileSet() : tiles_(1, BlankTile()) {}

Change TileSet::Finish(Change change) {
  if (observer_ && change.Any()) observer_(change);
  return change;
}

void TileSet::MarkUnsaved(Change& change) {
  if (saved_) {
    saved_ = false;
    change.savedChanged = true;
  }
}

Change TileSet::AddTile() {
  Change change;
  if (tiles_.size() >= kMaxTiles) {
    change.refused = true;
    return change;
  }
  tiles_.push_back(BlankTile());
  change.rows = Change::Rows::Appended;
  change.row = tiles_.size() - 1;
  change.tilesChanged = true;
  change.firstTile = change.lastTile = change.row;
  change.currentChanged = current_ != change.row;
  current_ = change.row;
  change.gridChanged = true;
  MarkUnsaved(change);
  return Finish(change);
}

Change TileSet::Exchange(std::size_t a, std::size_t b) {
  Change change;
  std::swap(tiles_[a], tiles_[b]);
  change.tilesChanged = true;
  change.firstTile = std::min(a, b);
  change.lastTile = std::max(a, b);
  change.gridChanged = true;
  MarkUnsaved(change);
  return change;
}

Change TileSet::SwapTiles(std::size_t a, std::size_t b) {
  if (a >= tiles_.size() || b >= tiles_.size()) return {};
  return Finish(Exchange(a, b));
}

Change TileSet::SetTilePixel(std::size_t tile, int x, int y, int color) {
  Change change;
  if (tile >= tiles_.size() || x < 0 || x >= kTileSide || y < 0 || y >= kTileSide || color < 0 ||
      color > 3) {
    return change;
  }
  SetPixel(tiles_[tile], x, y, static_cast<ColorIndex>(color));
  change.tilesChanged = true;
  change.firstTile = change.lastTile = tile;
  change.gridChanged = tile == current_;
  MarkUnsaved(change);
  return Finish(change);
}

Change TileSet::SetTile(std::size_t index, const Tile& tile) {
  Change change;
  if (index >= tiles_.size()) return change;
  tiles_[index] = tile;
  change.tilesChanged = true;
  change.firstTile = change.lastTile = index;
  change.gridChanged = index == current_;
  MarkUnsaved(change);
  return Finish(change);
}

Change TileSet::MoveUp() {
  if (current_ == 0) return {};
  Change change = Exchange(current_, current_ - 1);
  --current_;
  change.currentChanged = true;
  return Finish(change);
}

Change TileSet::MoveDown() {
  if (current_ + 1 >= tiles_.size()) return {};
  Change change = Exchange(current_, current_ + 1);
  ++current_;
  change.currentChanged = true;
  return Finish(change);
}

Change TileSet::Remove() {
  Change change;
  if (tiles_.size() < 2) return change;
  // Carrying the selected tile to the end by successive exchanges keeps the
  // order of the others; a rotation does the same in one pass.
  const auto removed = static_cast<std::ptrdiff_t>(current_);
  std::rotate(tiles_.begin() + removed, tiles_.begin() + removed + 1, tiles_.end());
  tiles_.pop_back();
  change.rows = Change::Rows::Removed;
  change.row = current_;
  if (current_ == tiles_.size()) {
    --current_;
    change.currentChanged = true;
  }
  if (change.row < tiles_.size()) {
    // The tiles after the removed one moved up by one place.
    change.tilesChanged = true;
    change.firstTile = change.row;
    change.lastTile = tiles_.size() - 1;
  }
  change.gridChanged = true;
  MarkUnsaved(change);
  return Finish(change);
}

Change TileSet::Select(std::size_t index) {
  Change change;
  if (index >= tiles_.size() || index == current_) return change;
  current_ = index;
  change.currentChanged = true;
  change.gridChanged = true;
  return Finish(change);
}

Change TileSet::Reset() {
  return Load(std::vector<Tile>(1, BlankTile()));
}

Change TileSet::Load(std::vector<Tile> tiles) {
  Change change;
  if (tiles.empty() || tiles.size() > kMaxTiles) return change;
  tiles_ = std::move(tiles);
  current_ = 0;
  change.rows = Change::Rows::Reset;
  change.tilesChanged = true;
  change.firstTile = 0;
  change.lastTile = tiles_.size() - 1;
  change.currentChanged = true;
  change.gridChanged = true;
  if (!saved_) {
    saved_ = true;
    change.savedChanged = true;
  }
  return Finish(change);
}

Change TileSet::MarkSaved() {
  Change change;
  if (!saved_) {
    saved_ = true;
    change.savedChanged = true;
  }
  return Finish(change);
}

}  // namespace kestrova
