/*
 * Keeps a document's tiles, name, path and format in step with its edit history. Renames, undo,
 * redo and saves all pass through the history, which calls back to restore a name. A flag lets
 * successive renames share one step until another operation ends the run.
 */
#include "kestrova/tile_document.h"

#include <utility>

namespace kestrova {

Document::Document(std::size_t historyBudget) : history_(tiles_, historyBudget) {
  // Assigns name_ directly: SetName would record a new rename in the middle of an undo, and Push
  // would drop the step being undone.
  history_.SetOnRename([this](const std::string& name) {
    name_ = name;
    if (onNameChange_) onNameChange_();
  });
}

void Document::BeginRename() {
  extendRename_ = false;
}

void Document::SetName(const std::string& name) {
  if (name == name_) return;
  const std::string before = std::exchange(name_, name);
  // The history extends the step only while nothing else has happened
  // since it was recorded.
  history_.RecordRename(before, name_, extendRename_);
  extendRename_ = true;
}

void Document::EndRename() {
  extendRename_ = false;
}

Change Document::Undo() {
  EndRename();
  return history_.Undo();
}

Change Document::Redo() {
  EndRename();
  return history_.Redo();
}

void Document::Reset() {
  EndRename();
  tiles_.Reset();
  // Clear() copies the tiles as the saved ones, so they must be reset first.
  history_.Clear();
  savedName_ = name_;
  path_.clear();
}

void Document::Install(std::vector<Tile>&& tiles, const std::string& name, const std::string& path,
                       FileFormat format, bool saved) {
  EndRename();
  tiles_.Load(std::move(tiles));
  history_.Clear(saved);
  // Clear(false) leaves the tile set's own mark alone, so it is set here.
  if (!saved) tiles_.MarkUnsaved();
  name_ = name;
  savedName_ = name;
  path_ = path;
  format_ = format;
}

void Document::Open(std::vector<Tile> tiles, const std::string& name, const std::string& path,
                    FileFormat format) {
  Install(std::move(tiles), name, path, format, /*saved=*/true);
}

void Document::OpenUnsaved(std::vector<Tile> tiles, const std::string& name,
                           const std::string& path, FileFormat format) {
  Install(std::move(tiles), name, path, format, /*saved=*/false);
}

void Document::MarkSaved(const std::string& path, FileFormat format) {
  EndRename();
  path_ = path;
  format_ = format;
  savedName_ = name_;
  history_.MarkSaved();
}

}  // namespace kestrova
