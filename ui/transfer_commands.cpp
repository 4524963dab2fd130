// File > Import Picture... and File > Export...: tiles in from pictures and
// out to picture sheets, Tiled tilesets and program source. Neither changes
// the document's file, its format or (for Export) its saved state.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSpinBox>

#include "kestrova/errors.h"
#include "kestrova/main_form.h"
#include "kestrova/pictures.h"
#include "kestrova/source_export.h"
#include "kestrova/transfer_dialogs.h"

namespace kestrova {
namespace {

// What an import skipped, for each kind it was asked to skip: one sentence a
// kind, counting the tiles.
QString SkippedTiles(const ImportOptions& options, const ImportResult& result) {
  QStringList sentences;
  if (options.skipBlank) {
    const std::size_t n = result.skippedBlank;
    sentences << (n == 0   ? QStringLiteral("No blank tile was skipped.")
                  : n == 1 ? QStringLiteral("1 blank tile was skipped.")
                           : QStringLiteral("%1 blank tiles were skipped.").arg(n));
  }
  if (options.skipDuplicates) {
    const std::size_t n = result.skippedDuplicates;
    sentences << (n == 0   ? QStringLiteral("No duplicate tile was skipped.")
                  : n == 1 ? QStringLiteral("1 duplicate tile was skipped.")
                           : QStringLiteral("%1 duplicate tiles were skipped.").arg(n));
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
    ShowWarning(QStringLiteral("Could not import %1: %2.").arg(Quoted(path), Described(error)));
    return;
  } catch (const FileError& error) {
    ShowError(QStringLiteral("Could not import %1: %2.").arg(Quoted(path), Described(error)));
    return;
  }
  const std::size_t room = TileSet::kMaxTiles - tiles_.Count();
  if (result.tiles.size() > room) {
    ShowWarning(QStringLiteral("The picture holds %1 tiles, but only %2 more fit in the set "
                               "(a tile set holds at most %3 tiles).")
                    .arg(result.tiles.size())
                    .arg(room)
                    .arg(TileSet::kMaxTiles));
    return;
  }
  const QString skipped = SkippedTiles(options, result);
  if (result.tiles.empty()) {
    ShowWarning(result.cellsAcross == 0 || result.cellsDown == 0
                    ? QStringLiteral("The picture is smaller than one 16 x 16 tile.")
                    : QStringLiteral("Every tile of the picture was skipped. %1").arg(skipped));
    return;
  }
  history_.InsertTiles("Import Picture", tiles_.Count(), result.tiles);
  QStringList told;
  if (result.droppedColumns > 0 || result.droppedRows > 0) {
    told << QStringLiteral(
                "Only whole 16 x 16 tiles were imported: %1 columns and %2 rows of "
                "pixels at the right and bottom of the picture were left out.")
                .arg(result.droppedColumns)
                .arg(result.droppedRows);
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
                          QStringLiteral("The tileset's picture sheet is written beside it as %1, "
                                         "which already exists. Do you want to replace it?")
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
                    QStringLiteral("%1 was exported, but the system could not confirm that it is "
                                   "on disk: %2.")
                        .arg(Quoted(QFile::decodeName(QByteArray::fromStdString(error.Path()))),
                             Described(error)),
                    QMessageBox::Ok, this);
    box.exec();
  } catch (const BadSymbol& refusal) {
    ShowWarning(QString::fromUtf8(refusal.what()));
  } catch (const FileError& error) {
    ShowError(QStringLiteral("Could not export %1: %2.").arg(Quoted(path), Described(error)));
  }
}

}  // namespace kestrova
