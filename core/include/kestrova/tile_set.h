// The document: an ordered, never empty set of tiles with one selected tile,
// the drawing colour and the unsaved-changes flag. Every change of tiles goes
// through the operations below; each reports what it changed, both as its
// return value and to the observer, so that views can repaint exactly that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "kestrova/tile.h"

namespace kestrova {

struct Change {
  // How the list of tiles changed shape.
  enum class Rows : std::uint8_t {
    Unchanged,
    Appended,  // one tile was added at index `row`
    Removed,   // the tile at index `row` was taken out
    Reset,     // the whole list was replaced
  };

  Rows rows = Rows::Unchanged;
  std::size_t row = 0;
  // Tiles [firstTile, lastTile] have new contents (or new positions).
  bool tilesChanged = false;
  std::size_t firstTile = 0;
  std::size_t lastTile = 0;
  bool currentChanged = false;  // another tile is selected
  bool gridChanged = false;     // the editing grid must show the selected tile anew
  bool savedChanged = false;    // the unsaved-changes flag flipped
  // The operation was refused (a full set); nothing changed.
  bool refused = false;

  bool Any() const {
    return rows != Rows::Unchanged || tilesChanged || currentChanged || gridChanged || savedChanged;
  }
};

class TileSet {
 public:
  // The tile count is an unsigned 16-bit number in the files.
  static constexpr std::size_t kMaxTiles = 65535;

  using Observer = std::function<void(const Change&)>;

  // The start-up state: one blank tile, selected, colour 0, saved.
  TileSet();

  std::size_t Count() const { return tiles_.size(); }
  std::size_t Current() const { return current_; }
  bool Saved() const { return saved_; }
  ColorIndex CurrentColor() const { return currentColor_; }
  const Tile& TileAt(std::size_t index) const { return tiles_[index]; }
  const Tile& CurrentTileData() const { return tiles_[current_]; }
  const std::vector<Tile>& Tiles() const { return tiles_; }

  // Receives every change after it has happened.
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  // Appends a blank tile and selects it. Refused on a full set.
  Change AddTile();
  // Exchanges the contents of tiles a and b; the selection stays.
  Change SwapTiles(std::size_t a, std::size_t b);
  // Sets one pixel. Does nothing unless the tile, position and colour are in
  // range; otherwise the document is unsaved afterwards, even when the pixel
  // already had that colour.
  Change SetTilePixel(std::size_t tile, int x, int y, int color);
  // Overwrites one tile (a paste).
  Change SetTile(std::size_t index, const Tile& tile);
  // Moves the selected tile one place up or down; the selection travels with it.
  Change MoveUp();
  Change MoveDown();
  // Takes out the selected tile; the tile after it (or the new last one) is
  // selected. Never removes the last remaining tile.
  Change Remove();
  // Selects a tile; out-of-range indices are ignored.
  Change Select(std::size_t index);
  // Back to one blank tile, selected and saved (New).
  Change Reset();
  // Installs tiles read from a file: first tile selected, saved. An empty
  // vector or one longer than kMaxTiles is ignored.
  Change Load(std::vector<Tile> tiles);
  // Records that the document was written out.
  Change MarkSaved();
  // The drawing colour is not part of the saved state.
  void SetCurrentColor(ColorIndex color) { currentColor_ = static_cast<ColorIndex>(color & 3u); }

 private:
  Change Exchange(std::size_t a, std::size_t b);
  Change Finish(Change change);
  void MarkUnsaved(Change& change);

  std::vector<Tile> tiles_;
  std::size_t current_ = 0;
  ColorIndex currentColor_ = 0;
  bool saved_ = true;
  Observer observer_;
};

}  // namespace kestrova
