// The document: an ordered, never empty set of tiles with one selected tile,
// the drawing colour and the unsaved-changes flag. Every change of tiles goes
// through the operations below; each reports what it changed, both as its
// return value and to the observers, so that views can repaint exactly that.
// A change of the list's shape is announced to the observers before it
// happens as well, so that item models can keep their views' contract.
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
    Inserted,  // `count` tiles were put in at index `row`
    Removed,   // `count` tiles were taken out from index `row`
    Moved,     // the tile at index `row` was taken out and put back at index `to`
    Reset,     // the whole list was replaced
  };

  Rows rows = Rows::Unchanged;
  std::size_t row = 0;
  std::size_t count = 0;
  std::size_t to = 0;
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

// A tile of the set and what it holds now (or is to hold).
struct TileChange {
  std::size_t index = 0;
  Tile tile{};
  friend bool operator==(const TileChange&, const TileChange&) = default;
};

// Hears of the changes of a tile set. Both calls see the whole change; the
// first comes while the set still holds what it held before.
class TileSetObserver {
 public:
  virtual void TilesAboutToChange(const Change&) {}
  virtual void TilesChanged(const Change& change) = 0;

 protected:
  ~TileSetObserver() = default;
};

class TileSet {
 public:
  // The tile count is an unsigned 16-bit number in the files.
  static constexpr std::size_t kMaxTiles = 65535;

  // The start-up state: one blank tile, selected, colour 0, saved.
  TileSet();
  // A copy holds the same tiles but none of the observers.
  TileSet(const TileSet& other);
  TileSet& operator=(const TileSet& other);

  std::size_t Count() const { return tiles_.size(); }
  std::size_t Current() const { return current_; }
  bool Saved() const { return saved_; }
  ColorIndex CurrentColor() const { return currentColor_; }
  const Tile& TileAt(std::size_t index) const { return tiles_[index]; }
  const Tile& CurrentTileData() const { return tiles_[current_]; }
  const std::vector<Tile>& Tiles() const { return tiles_; }

  // Observers hear of every change in the order they were added. One may be
  // removed while it is being told of a change.
  void AddObserver(TileSetObserver* observer);
  void RemoveObserver(TileSetObserver* observer);

  // Appends a blank tile and selects it. Refused on a full set.
  Change AddTile();
  // Puts tiles in before index `at` (at == Count() appends) and selects the
  // first of them. Refused, changing nothing, when the set would grow past
  // kMaxTiles; nothing happens for none or for an index past the end.
  Change InsertTiles(std::size_t at, const std::vector<Tile>& tiles);
  // Takes out `count` tiles from index `at`; the tile now at `at` (or the new
  // last one) is selected. Never empties the set: nothing happens then.
  Change RemoveTiles(std::size_t at, std::size_t count);
  // Takes the tile at `from` out and puts it back at index `to`; the tiles
  // in between shift by one and the moved tile is selected.
  Change MoveTile(std::size_t from, std::size_t to);
  // Exchanges the contents of tiles a and b; the selection stays.
  Change SwapTiles(std::size_t a, std::size_t b);
  // Sets one pixel. Does nothing unless the tile, position and colour are in
  // range and the pixel has another colour; otherwise the document is
  // unsaved afterwards.
  Change SetTilePixel(std::size_t tile, int x, int y, int color);
  // Overwrites one tile.
  Change SetTile(std::size_t index, const Tile& tile);
  // Overwrites several tiles as one change (a block painted across tile
  // borders); indices past the end are left out, and nothing happens when
  // none is left.
  Change SetTiles(const std::vector<TileChange>& changes);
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
  // Records that the document was written out, or that it differs from
  // what was written.
  Change MarkSaved();
  Change MarkUnsaved();
  // The drawing colour is not part of the saved state.
  void SetCurrentColor(ColorIndex color) { currentColor_ = static_cast<ColorIndex>(color & 3u); }

 private:
  Change Exchange(std::size_t a, std::size_t b);
  void Announce(const Change& change);
  Change Finish(Change change);

  std::vector<Tile> tiles_;
  std::size_t current_ = 0;
  ColorIndex currentColor_ = 0;
  bool saved_ = true;
  std::vector<TileSetObserver*> observers_;
  int notifying_ = 0;
};

// An observer made of functions, registered for as long as it lives.
class ChangeListener final : public TileSetObserver {
 public:
  using Function = std::function<void(const Change&)>;
  ChangeListener(TileSet& set, Function after, Function before = {});
  ~ChangeListener();
  ChangeListener(const ChangeListener&) = delete;
  ChangeListener& operator=(const ChangeListener&) = delete;

  void TilesAboutToChange(const Change& change) override;
  void TilesChanged(const Change& change) override;

 private:
  TileSet& set_;
  Function after_, before_;
};

}  // namespace kestrova
