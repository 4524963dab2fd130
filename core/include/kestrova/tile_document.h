// The document the editor works on: the tiles, their edit history, the
// variable name, the file it was last saved to or opened from and that
// file's format. It has unsaved work exactly when its tiles differ from
// those last saved or opened, or its name from the name they were saved or
// opened with; work that never was saved as it is (restored after a crash,
// or a picture made into tiles) stays unsaved until it is saved.
//
// Renaming is a step of the history like any change of tiles: every change
// of the name between BeginRename and EndRename is one step "Rename", which
// a name that ends where it began does not leave behind.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "kestrova/edit_history.h"
#include "kestrova/file_kind.h"
#include "kestrova/tile_set.h"

namespace kestrova {

class Document {
 public:
  static constexpr char kDefaultName[] = "tiles";

  // One blank tile, named kDefaultName, without a file, saved.
  explicit Document(std::size_t historyBudget = EditHistory::kDefaultBudget);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Changes of tiles go through the history, or (a stroke in progress)
  // straight to the tiles and then into the history as one step.
  TileSet& Tiles() { return tiles_; }
  const TileSet& Tiles() const { return tiles_; }
  EditHistory& History() { return history_; }
  const EditHistory& History() const { return history_; }

  const std::string& Name() const { return name_; }
  // The name as last saved or opened.
  const std::string& SavedName() const { return savedName_; }
  // The file Save writes; empty when there is none.
  const std::string& Path() const { return path_; }
  FileFormat Format() const { return format_; }
  bool IsModified() const { return !tiles_.Saved() || name_ != savedName_; }

  // A new way of renaming begins (the name box took the focus): the next
  // change of the name starts a step of its own.
  void BeginRename();
  // Changes the name. Within one renaming, all changes make one step; a
  // change outside any begins a renaming that lasts until EndRename, an
  // undo or redo, or another step.
  void SetName(const std::string& name);
  // The renaming is over: a later change of the name is another step.
  void EndRename();

  // Takes back (does again) the last step; a rename puts the name back and
  // tells the function SetOnNameChange sets.
  Change Undo();
  Change Redo();
  // Called when undo or redo changes the name, after it has changed.
  void SetOnNameChange(std::function<void()> onNameChange) {
    onNameChange_ = std::move(onNameChange);
  }

  // New: one blank tile, no file, nothing to undo; the name stays and is
  // the saved one. The format Save As offers stays as well.
  void Reset();
  // A file was opened: its tiles, name, path and format, with nothing to
  // undo and nothing to save.
  void Open(std::vector<Tile> tiles, const std::string& name, const std::string& path,
            FileFormat format);
  // Work that has no saved state: a picture made into tiles, or a copy
  // restored after a crash. Unsaved until it is saved, whatever is undone.
  void OpenUnsaved(std::vector<Tile> tiles, const std::string& name, const std::string& path,
                   FileFormat format);
  // The document was written to path in format, as it is now.
  void MarkSaved(const std::string& path, FileFormat format);

 private:
  void Install(std::vector<Tile>&& tiles, const std::string& name, const std::string& path,
               FileFormat format, bool saved);

  TileSet tiles_;
  EditHistory history_;
  std::string name_ = kDefaultName;
  std::string savedName_ = kDefaultName;
  std::string path_;
  FileFormat format_ = FileFormat::TileFile;
  // A change of the name may extend the step of the renaming going on.
  bool extendRename_ = false;
  std::function<void()> onNameChange_;
};

}  // namespace kestrova
