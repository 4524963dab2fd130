// The dialogs that bring tiles in from pictures and take them out to other
// programs: Qt's file dialog with the options of the chosen kind of file
// beside it.
#pragma once

#include <QFileDialog>

#include <optional>

#include "kestrova/file_format.h"
#include "kestrova/source_export.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kestrova {

// The file dialogs' types, in the user's language: the pictures Import
// Picture and Open read, every file, and a tile file format (FilterText's
// description, which stays in English where it has no translation).
QString PicturesFilter();
QString AllFilesFilter();
QString FormatFilter(FileFormat format);

// When the type changes in a save dialog: the type's extension (without a
// dot) becomes the default, and the name typed so far takes it.
void SwitchExtension(QFileDialog* dialog, const QString& extension);

// File > Import Picture...: any picture Kestrova reads, and whether to leave out
// blank tiles and tiles the set (or the picture) already holds.
class ImportPictureDialog : public QFileDialog {
  Q_OBJECT
 public:
  explicit ImportPictureDialog(QWidget* parent);

  QCheckBox* SkipBlank = nullptr;
  QCheckBox* SkipDuplicates = nullptr;
};

// What File > Export... writes, in the order of its types.
enum class ExportKind { PictureSheet, TiledTileset, CHeader, GnuAssembly, A68kAssembly };

// The kind of source file an export kind writes; none for the pictures.
std::optional<SourceKind> SourceKindOf(ExportKind kind);

// File > Export...: the type decides what is written; the picture options
// (columns, scale) and the source options (symbol, layout) stand beside the
// list of types, enabled for the types they concern. A symbol the chosen
// kind of source cannot take is refused when the file is chosen, with the
// reason, and the dialog stays open with every choice as it was.
class ExportDialog : public QFileDialog {
  Q_OBJECT
 public:
  explicit ExportDialog(QWidget* parent);

  // The kind of the type chosen now.
  ExportKind Kind() const;
  // The type's extension without a dot ("png", "tsx", "h", "s", "asm").
  static QString ExtensionOf(ExportKind kind);
  // The symbol shown when the dialog opens: the variable name, unless one
  // was typed in the dialog before (and not emptied).
  void SetDefaultSymbol(const QString& name);
  // The symbol as the source writers take it.
  std::string SymbolText() const;

  QSpinBox* Columns = nullptr;  // tiles across a picture sheet, 16 by default
  QSpinBox* Scale = nullptr;    // 1 to 8 times
  QLineEdit* Symbol = nullptr;  // names the arrays or labels of source
  QComboBox* Layout = nullptr;  // "Separate planes" or "Interleaved rows"

 public slots:
  void accept() override;

 private:
  void TypeChanged(const QString& filter);

  bool symbolTyped_ = false;
};

}  // namespace kestrova
