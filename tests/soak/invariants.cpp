// The rules checked after each action: the views show the document, unsaved
// work is marked so, saved files read back as the document was, undoing and
// redoing everything comes back to the same tiles, and the folder holds only
// what was saved or exported.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

#include "kestrova/document.h"
#include "kestrova/file_format.h"
#include "kestrova/preview_window.h"
#include "kestrova/recovery_controller.h"
#include "kestrova/render.h"
#include "kestrova/tile_canvas.h"
#include "soak.h"

namespace kestrova::soak {
namespace {

QString Hex(const Tile& tile) {
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(tile.data()), kTileBytes).toHex());
}

// Whether a 16 x 16 picture shows the tile pixel for pixel, in the
// palette's exact colours.
bool ShowsTile(const QImage& picture, const Tile& tile) {
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      const Rgb p = Palette[GetPixel(tile, x, y)];
      if (picture.pixel(x, y) != qRgb(p.r, p.g, p.b)) return false;
    }
  }
  return true;
}

// The grid's picture of a block at its cell size, at a device pixel ratio of 1.
QImage GridPicture(const TileCanvas* grid, const Block& block) {
  return BlockGridPicture(block, grid->ShowGrid(), grid->CellSize(),
                          grid->palette().color(QPalette::Window))
      .convertToFormat(QImage::Format_RGB32);
}

// The keyboard cursor and the selection's rings, where they show, cover
// their cells' lines: the rest of the grid's picture must match.
void MaskGrid(const TileCanvas* grid, QImage& image) {
  QPainter painter(&image);
  const int cell = grid->CellSize();
  if (const auto selection = grid->Selection(); selection && !selection->Empty()) {
    const QRect outer(selection->x * cell, selection->y * cell, selection->width * cell + 1,
                      selection->height * cell + 1);
    painter.fillRect(outer.left(), outer.top(), outer.width(), 2, Qt::magenta);
    painter.fillRect(outer.left(), outer.bottom() - 1, outer.width(), 2, Qt::magenta);
    painter.fillRect(outer.left(), outer.top(), 2, outer.height(), Qt::magenta);
    painter.fillRect(outer.right() - 1, outer.top(), 2, outer.height(), Qt::magenta);
  }
  if (grid->CursorShown()) {
    const QPoint at = grid->Cursor();
    painter.fillRect(QRect(at.x() * cell, at.y() * cell, cell + 1, cell + 1), Qt::magenta);
  }
}

// Whether a picture of the preview window shows the block: the block at
// its own size in the top left picture, then the rest as PreviewPicture.
bool ShowsBlock(const QImage& shown, const Block& block, const QWidget* preview) {
  const QImage expected = PreviewPicture(block, preview->palette().color(QPalette::Window))
                              .convertToFormat(QImage::Format_RGB32);
  if (shown.size() != expected.size()) return false;
  return shown.convertToFormat(QImage::Format_RGB32) == expected;
}

}  // namespace

std::string Difference(const Snapshot& expected, const Snapshot& actual) {
  if (expected.name != actual.name) {
    return "name \"" + expected.name.toStdString() + "\" vs \"" + actual.name.toStdString() + '"';
  }
  if (expected.tiles.size() != actual.tiles.size()) {
    return std::to_string(expected.tiles.size()) + " tiles vs " +
           std::to_string(actual.tiles.size());
  }
  for (std::size_t i = 0; i < expected.tiles.size(); ++i) {
    if (expected.tiles[i] != actual.tiles[i]) {
      return "tile " + std::to_string(i) + ": " + Hex(expected.tiles[i]).toStdString() + " vs " +
             Hex(actual.tiles[i]).toStdString();
    }
  }
  return "equal";
}

// 1. The list shows exactly the document's tiles, the selected one
// highlighted.
void Soak::CheckList() {
  const TileSet& doc = form_->Tiles();
  const int count = static_cast<int>(doc.Count());
  if (form_->TileListItems->rowCount() != count) {
    Break("1: the list shows the document's tiles",
          "the model has " + std::to_string(form_->TileListItems->rowCount()) + " rows, the " +
              "document " + std::to_string(count) + " tiles");
  }
  if (form_->TileList->model()->rowCount() != count) {
    Break("1: the list shows the document's tiles", "the view's model has another row count");
  }
  const QModelIndex currentIndex = form_->TileList->currentIndex();
  if (!currentIndex.isValid() || currentIndex.row() != static_cast<int>(doc.Current())) {
    Break("1: the list highlights the selected tile",
          "the list's current row is " + std::to_string(currentIndex.row()) +
              ", the selected tile " + std::to_string(doc.Current()));
  }
  const QModelIndexList selected = form_->TileList->selectionModel()->selectedIndexes();
  if (selected.size() != 1 || selected.front().row() != static_cast<int>(doc.Current())) {
    std::string rows;
    for (const QModelIndex& index : selected) rows += ' ' + std::to_string(index.row());
    Break("1: the list highlights the selected tile",
          "highlighted rows:" + rows + "; selected tile " + std::to_string(doc.Current()));
  }
  // Only a gesture of the keys may wait for its last key.
  if (!form_->Drawing()) keyGesture_ = false;
  if (form_->Drawing() && !keyGesture_) {
    Break("grid", "a stroke is still in progress after its release");
  }
}

Block Soak::ExpectedShownBlock() {
  const TileCanvas* grid = form_->DrawBox;
  const TileSet& doc = form_->Tiles();
  const Block block(doc.Tiles(), doc.Current(), grid->BlockAcross(), grid->BlockDown());
  // A stroke, a shape or a floating selection shows a working copy of it.
  if (!form_->Drawing() && !grid->Selection()) return block;
  const Block shown = grid->ShownBlock();
  if (shown.First() != block.First() || shown.Across() != block.Across() ||
      shown.Down() != block.Down()) {
    Break("editor: the grid's working copy is of the block",
          "it starts at tile " + std::to_string(shown.First()) + " and is " +
              std::to_string(shown.Across()) + 'x' + std::to_string(shown.Down()));
  }
  return shown;
}

void Soak::CheckEditor() {
  const TileCanvas* grid = form_->DrawBox;
  const TileSet& doc = form_->Tiles();
  // The checked items.
  int tools = 0;
  for (int k = 0; k < TMainForm::kToolCount; ++k) {
    const bool checked = form_->ToolItems[k]->isChecked();
    tools += checked;
    if (checked != (k == static_cast<int>(grid->CurrentTool()))) {
      Break("editor: the Tools menu checks the grid's tool",
            "item " + std::to_string(k) + (checked ? " checked" : " unchecked") + ", tool " +
                std::to_string(static_cast<int>(grid->CurrentTool())));
    }
  }
  static constexpr int kSizes[TMainForm::kBlockSizeCount][2] = {{1, 1}, {2, 1}, {1, 2},
                                                                {2, 2}, {3, 3}, {4, 4}};
  for (int k = 0; k < TMainForm::kBlockSizeCount; ++k) {
    const bool checked = form_->BlockSizeItems[k]->isChecked();
    if (checked != (kSizes[k][0] == grid->BlockAcross() && kSizes[k][1] == grid->BlockDown())) {
      Break("editor: View > Block checks the grid's block size",
            "item " + std::to_string(k) + (checked ? " checked" : " unchecked") + ", block " +
                std::to_string(grid->BlockAcross()) + 'x' + std::to_string(grid->BlockDown()));
    }
  }
  if (grid->BlockAcross() != form_->BlockAcross() || grid->BlockDown() != form_->BlockDown()) {
    Break("editor: the grid edits the window's block size", "");
  }
  if (grid->CellSize() != form_->CellSize() ||
      grid->size() != BlockGridSize(grid->BlockAcross(), grid->BlockDown(), grid->CellSize())) {
    Break("editor: the grid is as large as its block at the window's zoom",
          "cell " + std::to_string(grid->CellSize()) + ", the window's " +
              std::to_string(form_->CellSize()) + ", size " + std::to_string(grid->width()) + 'x' +
              std::to_string(grid->height()));
  }
  if (form_->MirrorHorizontalMenu->isChecked() != grid->MirrorHorizontal() ||
      form_->MirrorVerticalMenu->isChecked() != grid->MirrorVertical()) {
    Break("editor: the Mirror items are checked as the grid mirrors", "");
  }
  if (form_->ShowGridMenu->isChecked() != grid->ShowGrid()) {
    Break("editor: Show Grid is checked as the grid shows its lines", "");
  }
  if (!form_->ColorKeys[doc.CurrentColor() & 3u]->isChecked()) {
    Break("editor: the drawing colour's item is checked",
          "colour " + std::to_string(doc.CurrentColor()));
  }
  // The list marks the block's tiles, and no others, around it.
  const int first = static_cast<int>(doc.Current());
  const int places = grid->BlockAcross() * grid->BlockDown();
  const int count = static_cast<int>(doc.Count());
  if (form_->TileListItems->BlockTiles() != places) {
    Break("editor: the list marks the block's tiles",
          "it marks " + std::to_string(form_->TileListItems->BlockTiles()) + " tiles, the block " +
              "has " + std::to_string(places) + " places");
  }
  for (int row = std::max(0, first - 20); row < std::min(count, first + places + 20); ++row) {
    const bool marked =
        form_->TileListItems->data(form_->TileListItems->index(row), TileListModel::InBlockRole)
            .toBool();
    if (marked != (row >= first && row < first + places)) {
      Break("editor: the list marks the block's tiles",
            "row " + std::to_string(row) + (marked ? " marked" : " unmarked") + ", block from " +
                std::to_string(first) + " with " + std::to_string(places) + " places");
    }
  }
  // The grid's picture and the preview's show the block.
  const Block block = ExpectedShownBlock();
  QImage picture = grid->Picture(1.0).convertToFormat(QImage::Format_RGB32);
  QImage expected = GridPicture(grid, block);
  MaskGrid(grid, picture);
  MaskGrid(grid, expected);
  if (picture != expected) {
    const QString shot = QDir::temp().filePath(QStringLiteral("kestrova-soak-grid.png"));
    picture.save(shot);
    expected.save(QDir::temp().filePath(QStringLiteral("kestrova-soak-grid-expected.png")));
    std::string where = "in size";
    if (picture.size() == expected.size()) {
      for (int y = 0; y < picture.height() && where == "in size"; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
          if (picture.pixel(x, y) != expected.pixel(x, y)) {
            where = "at " + std::to_string(x) + ',' + std::to_string(y) + ": " +
                    QColor(picture.pixel(x, y)).name().toStdString() + " vs " +
                    QColor(expected.pixel(x, y)).name().toStdString();
            break;
          }
        }
      }
    }
    Break("editor: the grid's picture is the block's",
          "the grid's picture differs " + where + " (saved as " + shot.toStdString() + ")");
  }
  if (form_->Preview && form_->Preview->isVisible()) {
    if (form_->Preview->size() != PreviewSize(block.Width(), block.Height())) {
      Break("editor: the preview fits the block", "its size is off");
    }
    const QImage shown = form_->Preview->screen()
                             ->grabWindow(form_->Preview->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (!ShowsBlock(shown, block, form_->Preview)) {
      const QString shot = QDir::temp().filePath(QStringLiteral("kestrova-soak-preview.png"));
      shown.save(shot);
      Break("editor: the preview shows the block",
            "it shows another picture (saved as " + shot.toStdString() + "); block from tile " +
                std::to_string(block.First()) + ", " + std::to_string(block.Across()) + 'x' +
                std::to_string(block.Down()) + (form_->Drawing() ? ", drawing" : ""));
    }
  }
}

// 1 and 2, from the pixels last painted on the screen: the grid shows the
// selected tile, each visible entry its tile.
void Soak::CheckShown() {
  Settle();
  const QImage window =
      form_->screen()->grabWindow(form_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const auto shown = [&](QWidget* widget) {
    const QPoint at = widget->mapTo(form_.get(), QPoint(0, 0));
    return window.copy(QRect(at, widget->size()));
  };
  const TileSet& doc = form_->Tiles();
  // What the window showed, for a look when a rule breaks.
  const QString shot = QDir::temp().filePath(QStringLiteral("kestrova-soak-window.png"));
  const auto keep = [&] {
    window.save(shot);
    return " (the window as shown: " + shot.toStdString() + ")";
  };
  const Block block = ExpectedShownBlock();
  QImage grid = shown(form_->DrawBox);
  QImage expected = GridPicture(form_->DrawBox, block);
  MaskGrid(form_->DrawBox, grid);
  MaskGrid(form_->DrawBox, expected);
  if (grid != expected) {
    Break("2: the grid shows the selected tile",
          "the grid differs from the block from tile " + std::to_string(doc.Current()) + ' ' +
              Hex(doc.CurrentTileData()).toStdString() + keep());
  }
  const bool previewShown = form_->Preview && form_->Preview->isVisible();
  if (form_->PreviewMenu->isChecked() != previewShown) {
    Break("2: View > Preview is checked while the preview shows",
          previewShown ? "shown but unchecked" : "checked but not shown");
  }
  if (previewShown) {
    const QImage preview = form_->Preview->screen()
                               ->grabWindow(form_->Preview->winId())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    if (!ShowsBlock(preview, block, form_->Preview)) {
      preview.save(shot);
      Break("2: the preview shows the block",
            "it shows another picture (the preview as shown: " + shot.toStdString() + ")");
    }
  }
  const QImage list = shown(form_->TileList->viewport());
  const int first = form_->TileList->firstVisibleRow();
  const int last = std::min<int>(static_cast<int>(doc.Count()) - 1,
                                 first + form_->TileList->wholeRowsShown() - 1);
  for (int row = first; row <= last; ++row) {
    const QRect entry = form_->TileList->visualRect(form_->TileListItems->index(row));
    const QImage picture = list.copy(entry.x() + 4, entry.y() + 4, kTileSide, kTileSide);
    // The block's other tiles have a bar in the entry's left margin.
    if (row != static_cast<int>(doc.Current())) {
      const bool inBlock = row > static_cast<int>(doc.Current()) &&
                           row < static_cast<int>(doc.Current()) +
                                     form_->DrawBox->BlockAcross() * form_->DrawBox->BlockDown();
      const bool bar =
          list.pixel(entry.x() + 1, entry.y() + entry.height() / 2) ==
          form_->TileList->palette().color(QPalette::Active, QPalette::Highlight).rgb();
      if (bar != inBlock) {
        Break("editor: the list marks the block's tiles", "entry " + std::to_string(row) +
                                                              (bar ? " has" : " lacks") +
                                                              " the block's bar" + keep());
      }
    }
    if (!ShowsTile(picture, doc.TileAt(static_cast<std::size_t>(row)))) {
      Break("1: the list shows the document's tiles",
            "entry " + std::to_string(row) + " does not show tile " + std::to_string(row) + ' ' +
                Hex(doc.TileAt(static_cast<std::size_t>(row))).toStdString() + keep());
    }
  }
}

// 3. Unsaved work is marked unsaved, and only unsaved work is: the
// document is unsaved exactly when its tiles or name differ from what was
// last saved or opened (restored work stays unsaved until it is saved).
void Soak::CheckSaved() {
  const Snapshot now = Now();
  if (!(now == saved_) && !form_->IsModified()) {
    Break("3: work that differs from the saved file is unsaved",
          "the document is marked saved but differs from what was last saved or opened: " +
              Difference(saved_, now));
  }
  if (now == saved_ && !restored_ && form_->IsModified()) {
    Break("3: work equal to the saved file is saved",
          "the document is marked unsaved but is what was last saved or opened");
  }
  // Removing the copy is the recovery thread's; it is done in order.
  form_->Recovery()->Flush();
  if (!form_->IsModified() && QFileInfo::exists(form_->Recovery()->CopyPath())) {
    Break("3: no recovery copy is kept without unsaved work",
          "the copy " + form_->Recovery()->CopyPath().toStdString() + " is still there");
  }
  if (!form_->DocumentPath().isEmpty() && form_->isWindowModified() != form_->IsModified()) {
    Break("3: the title shows unsaved work", "the title's mark and IsModified() disagree");
  }
}

// 3 and 5: files changed only by a save or an export of this action, saved
// files read back as the document was, and nothing else appears.
void Soak::CheckFiles(const Snapshot& before, const QString& pathBefore) {
  if (theirs_) {
    // Another program's change is written over only when Save's question
    // was answered Overwrite, or Save As was told to replace that file.
    QFile file(theirs_->path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const bool chosen =
        std::find(saveTargets_.begin(), saveTargets_.end(), theirs_->path) != saveTargets_.end();
    if (bytes != theirs_->bytes) {
      if (!overwriteChosen_ && !chosen && !(resetSeen_ && form_->DocumentPath() == theirs_->path)) {
        Break("5: another program's change is never written over without asking",
              theirs_->path.toStdString() + " was replaced");
      }
      theirs_.reset();
    } else if (resetSeen_ && form_->DocumentPath() == theirs_->path) {
      // Opened or reloaded: the window has their version now.
      theirs_.reset();
    }
  }
  const std::map<QString, FileState> now = ListFolder(root_);
  const QDir root(root_);
  const auto among = [&](const QString& relative, const std::vector<QString>& targets) {
    const QString absolute = root.filePath(relative);
    return std::find(targets.begin(), targets.end(), absolute) != targets.end();
  };
  std::vector<QString> saveTargets = saveTargets_;
  if (!pathBefore.isEmpty()) saveTargets.push_back(pathBefore);
  bool saved = false;
  for (const auto& [name, state] : now) {
    const auto old = known_.find(name);
    if (old != known_.end() && old->second == state) continue;
    if (name.section(QLatin1Char('/'), -1).startsWith(QLatin1String(".kestrova-"))) {
      Break("5: no temporary file is left behind", "found " + name.toStdString());
    }
    if (among(name, exportTargets_)) {
      Note("exported " + name.toStdString());
      continue;
    }
    if (!among(name, saveTargets)) {
      Break("5: the folder holds only what was saved or exported",
            (old == known_.end() ? "new file " : "changed file ") + name.toStdString() +
                " that no save or export of this action named");
    }
    // A save: the file reads back as the document was when it was saved.
    Note("saved " + name.toStdString());
    DocumentContents contents;
    try {
      contents = ReadDocument(QFile::encodeName(root.filePath(name)).toStdString());
    } catch (const std::exception& error) {
      Break("3: a saved file reads back", name.toStdString() + ": " + error.what());
    }
    // What the name says: a calculator file's extension holds that
    // calculator's file, a tile file's a tile file.
    if (const auto named = FormatFromPath(QFile::encodeName(name).toStdString());
        named && *named != contents.format) {
      Break("5: a saved file is the type its name says",
            name.toStdString() + " holds a file of another type");
    }
    const Snapshot read{
        contents.tiles,
        QString::fromLatin1(contents.name.data(), static_cast<qsizetype>(contents.name.size()))};
    if (!(read == before)) {
      Break("3: a saved file reads back as the document was",
            name.toStdString() + ": " + Difference(before, read));
    }
    saved = true;
  }
  for (const auto& [name, state] : known_) {
    if (!now.contains(name)) Break("5: files are never lost", name.toStdString() + " is gone");
  }
  known_ = now;
  if (!form_->isVisible()) {
    // A save on the way out: the work it wrote is what was saved last.
    if (saved) saved_ = before;
    return;
  }
  if (resetSeen_ && form_->IsModified()) {
    // An opened picture: a new document whose tiles no file holds yet. No
    // state of it is saved until it is saved.
    if (!form_->DocumentPath().isEmpty()) {
      Break("3: a new or opened document is saved", "an opened file is unsaved");
    }
    Note("a picture opened as a new document");
    saved_ = Snapshot{};
  } else if (resetSeen_) {
    // New or Open: what is there now is the saved state.
    saved_ = Now();
    restored_ = false;
    const QString path = form_->DocumentPath();
    if (!path.isEmpty()) {
      try {
        const DocumentContents contents = ReadDocument(QFile::encodeName(path).toStdString());
        const Snapshot read{contents.tiles,
                            QString::fromLatin1(contents.name.data(),
                                                static_cast<qsizetype>(contents.name.size()))};
        if (!(read == saved_)) {
          Break("3: an opened document is the file's", Difference(read, saved_));
        }
      } catch (const std::exception& error) {
        Break("3: an opened file reads back", error.what());
      }
    }
  } else if (saved) {
    saved_ = before;
    restored_ = false;
    if (Now() == before && form_->IsModified()) {
      Break("3: a saved document is not unsaved", "IsModified() after a save");
    }
  }
}

// 4. Undoing everything and redoing everything gives the same tiles.
void Soak::CheckUndoRedo() {
  // Undo ends the grid's work in progress first, as one step: end it now,
  // as a command would.
  if (form_->Drawing() || form_->DrawBox->Selection()) {
    form_->DrawBox->EndStroke();
    Settle();
    CheckList();
    CheckSaved();
  }
  const Snapshot before = Now();
  const bool modified = form_->IsModified();
  const bool couldRedo = form_->History().CanRedo();
  int undone = 0;
  while (form_->UndoMenu->isEnabled()) {
    form_->UndoMenu->trigger();
    if (++undone > 100000) Break("4: undo ends", "Undo stays enabled");
  }
  // Steps undone before stay undone: redo as many as were undone here.
  for (int redone = 0; redone < undone; ++redone) {
    if (!form_->RedoMenu->isEnabled()) {
      Break("4: undo all then redo all gives the same tiles",
            std::to_string(undone) + " steps undone, only " + std::to_string(redone) +
                " could be redone");
    }
    form_->RedoMenu->trigger();
  }
  Settle();
  if (form_->RedoMenu->isEnabled() != couldRedo) {
    Break("4: undo all then redo all gives the same tiles",
          "Redo is " + std::string(couldRedo ? "disabled" : "enabled") + " after " +
              std::to_string(undone) + " steps undone and redone");
  }
  const Snapshot after = Now();
  if (!(after == before)) {
    Break("4: undo all then redo all gives the same tiles", Difference(before, after));
  }
  if (modified != form_->IsModified()) {
    Break("4: undo all then redo all gives the same saved state",
          modified ? "unsaved before, saved after" : "saved before, unsaved after");
  }
  CheckList();
  CheckSaved();
  CheckShown();
}

}  // namespace kestrova::soak
