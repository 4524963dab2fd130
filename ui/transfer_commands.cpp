// File > Import Picture... and File > Export...: tiles in from pictures and
// out to picture sheets, Tiled tilesets and program source. Neither changes
// the document's file, its format or (for Export) its saved state.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "kestrova/error_texts.h"
#include "kestrova/errors.h"
#include "kestrova/main_form.h"
#include "kestrova/pictures.h"
#include "kestrova/source_export.h"
#include "kestrova/transfer_dialogs.h"

namespace kestrova {
namespace {

// A number of tiles as the translations count them.
int Count(std::size_t n) {
  return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
}

// What an import skipped, for each kind it was asked to skip: one sentence a
// kind, counting the tiles.
QString SkippedTiles(const ImportOptions& options, const ImportResult& result) {
  QStringList sentences;
  if (options.skipBlank) {
    const std::size_t n = result.skippedBlank;
    sentences << (n == 0 ? TMainForm::tr("No blank tile was skipped.")
                         : TMainForm::tr("%n blank tiles were skipped.", nullptr, Count(n)));
  }
  if (options.skipDuplicates) {
    const std::size_t n = result.skippedDuplicates;
    sentences << (n == 0 ? TMainForm::tr("No duplicate tile was skipped.")
                         : TMainForm::tr("%n duplicate tiles were skipped.", nullptr, Count(n)));
  }
  return sentences.join(QLatin1Char(' '));
}

}  // namespace

void TMainForm::ImportPictureMenuClick() {
  if (!ImportDialog) ImportDialog = new ImportPictureDialog(this);
  if (ImportDialog->exec() != QDialog::Accepted) return;
  const QString path = ImportDialog->selectedFiles().value(0);
  if (path.isEmpty()) return;
  const ImportOptions options{ImportDialog->SkipBlank->isChecked(),
                              ImportDialog->SkipDuplicates->isChecked()};
  ImportResult result;
  try {
    result = ImportPicture(QFile::encodeName(path).toStdString(), options, tiles_.Tiles());
  } catch (const BadPicture& error) {
    //: %1 is the picture's path in quotes, %2 what is wrong with it (in English)
    ShowWarning(tr("Could not import %1: %2.").arg(Quoted(path), Described(error)));
    return;
  } catch (const FileError& error) {
    //: %1 is the picture's path in quotes, %2 the system's error (in English)
    ShowError(tr("Could not import %1: %2.").arg(Quoted(path), Described(error)));
    return;
  }
  const std::size_t room = TileSet::kMaxTiles - tiles_.Count();
  if (result.tiles.size() > room) {
    // More tiles than room: a picture of one tile is refused only by a full set.
    ShowWarning(
        result.tiles.size() == 1
            //: %L1 is the most tiles a set holds
            ? tr("The picture holds 1 tile, but only %n more fit in the set (a tile set holds at "
                 "most %L1 tiles).",
                 nullptr, Count(room))
                  .arg(TileSet::kMaxTiles)
            //: %L1 is the picture's number of tiles (2 or more), %n how many more the set
            //: takes, %L2 the most tiles a set holds
            : tr("The picture holds %L1 tiles, but only %n more fit in the set (a tile set holds "
                 "at most %L2 tiles).",
                 nullptr, Count(room))
                  .arg(result.tiles.size())
                  .arg(TileSet::kMaxTiles));
    return;
  }
  const QString skipped = SkippedTiles(options, result);
  if (result.tiles.empty()) {
    ShowWarning(result.cellsAcross == 0 || result.cellsDown == 0
                    ? tr("The picture is smaller than one 16 x 16 tile.")
                    //: %1 is one sentence for each kind of tile skipped, how many
                    : tr("Every tile of the picture was skipped. %1").arg(skipped));
    return;
  }
  history_.InsertTiles("Import Picture", tiles_.Count(), result.tiles);  // no-tr: step label
  QStringList told;
  if (result.droppedColumns > 0 || result.droppedRows > 0) {
    // One plural form goes with the columns; the rows' number is 1 or not.
    const int columns = result.droppedColumns;
    told << (result.droppedRows == 1
                 //: %n is a number of columns of pixels (0 to 15)
                 ? tr("Only whole 16 x 16 tiles were imported: %n columns and 1 row of pixels at "
                      "the right and bottom of the picture were left out.",
                      nullptr, columns)
                 //: %n is a number of columns of pixels (0 to 15), %L1 one of rows (0 or 2 to
                 //: 15)
                 : tr("Only whole 16 x 16 tiles were imported: %n columns and %L1 rows of pixels "
                      "at the right and bottom of the picture were left out.",
                      nullptr, columns)
                       .arg(result.droppedRows));
  }
  if (!skipped.isEmpty()) told << skipped;
  if (!told.isEmpty()) ShowInformation(told.join(QLatin1Char(' ')));
}

void TMainForm::ExportMenuClick() {
  if (!ExportFileDialog) ExportFileDialog = new ExportDialog(this);
  ExportFileDialog->SetDefaultSymbol(VariableName());
  if (ExportFileDialog->exec() != QDialog::Accepted) return;
  const QString path = ExportFileDialog->selectedFiles().value(0);
  if (path.isEmpty()) return;
  const std::string file = QFile::encodeName(path).toStdString();
  const std::string name = VariableName().toLatin1().toStdString();
  const std::span<const Tile> tiles = tiles_.Tiles();
  const SourceLayout layout = ExportFileDialog->Layout->currentIndex() == 1
                                  ? SourceLayout::Interleaved
                                  : SourceLayout::Separate;
  try {
    switch (ExportFileDialog->Kind()) {
      case ExportKind::PictureSheet:
        WriteSheet(file, tiles, ExportFileDialog->Columns->value(),
                   ExportFileDialog->Scale->value());
        break;
      case ExportKind::TiledTileset: {
        // The save dialog asked about the .tsx only: the picture sheet beside
        // it replaces a file of its name too, which may be any picture.
        const QString sheet = QFile::decodeName(QByteArray::fromStdString(TiledSheetPath(file)));
        const QFileInfo sheetInfo(sheet);
        if (sheetInfo.exists() && !sheetInfo.isDir()) {
          QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle),
                          //: %1 is the picture sheet's path in quotes
                          tr("The tileset's picture sheet is written beside it as %1, which "
                             "already exists. Do you want to replace it?")
                              .arg(Quoted(sheet)),
                          QMessageBox::Yes | QMessageBox::No, this);
          box.setDefaultButton(QMessageBox::No);
          if (box.exec() != QMessageBox::Yes) return;
        }
        // A tileset needs a name; without a variable name it takes the file's.
        const std::string tileset =
            name.empty() ? QFileInfo(path).completeBaseName().toStdString() : name;
        WriteTiledTileset(file, tileset, tiles, ExportFileDialog->Columns->value());
        break;
      }
      case ExportKind::CHeader:
      case ExportKind::GnuAssembly:
      case ExportKind::A68kAssembly:
        // The dialog took only a symbol this kind takes.
        WriteSource(file, *SourceKindOf(ExportFileDialog->Kind()), ExportFileDialog->SymbolText(),
                    tiles, layout);
        break;
    }
  } catch (const UnconfirmedWrite& error) {
    // Written and in place; only its folder could not be flushed.
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                    //: %1 is the file's path in quotes, %2 the system's error (in English)
                    tr("%1 was exported, but the system could not confirm that it is on disk: "
                       "%2.")
                        .arg(Quoted(QFile::decodeName(QByteArray::fromStdString(error.Path()))),
                             Described(error)),
                    QMessageBox::Ok, this);
    box.exec();
  } catch (const BadSymbol& refusal) {
    ShowWarning(ErrorText(refusal.what()));
  } catch (const FileError& error) {
    //: %1 is the file's path in quotes, %2 the system's error (in English)
    ShowError(tr("Could not export %1: %2.").arg(Quoted(path), Described(error)));
  }
}

}  // namespace kestrova
