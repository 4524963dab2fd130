/*
 * Builds the two file dialogs that choose a picture to import and a file to export, each Qt's own
 * dialog with a row of option widgets added below its grid. A table ties each export kind to a
 * name filter and an extension, and a filter's place in the dialog's list leads back to its kind.
 * Picking another filter enables the options that apply to it and swaps the extension of the typed
 * name. For source kinds, accepting first checks the symbol; the caller reads the option widgets
 * once the dialog has closed.
 */
#include "kestrova/transfer_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <array>

namespace kestrova {
namespace {

struct ExportType {
  ExportKind kind;
  const char* filter;  // to translate
  // Without the dot, which SwitchExtension puts in itself.
  const char* extension;
};

// The order matters: Kind and TypeChanged use a filter's index in nameFilters() as an index into
// this table, so the constructor must add one filter per row in this order. Two filters with the
// same translated text would both lead to the first one's row.
constexpr std::array<ExportType, 5> kExportTypes = {{
    {ExportKind::PictureSheet, QT_TRANSLATE_NOOP("kestrova::ExportDialog", "Picture sheet (*.png)"),
     "png"},
    {ExportKind::TiledTileset, QT_TRANSLATE_NOOP("kestrova::ExportDialog", "Tiled tileset (*.tsx)"),
     "tsx"},
    {ExportKind::CHeader, QT_TRANSLATE_NOOP("kestrova::ExportDialog", "C header (*.h)"), "h"},
    {ExportKind::GnuAssembly, QT_TRANSLATE_NOOP("kestrova::ExportDialog", "Assembly, GNU as (*.s)"),
     "s"},
    {ExportKind::A68kAssembly,
     QT_TRANSLATE_NOOP("kestrova::ExportDialog", "Assembly, A68k (*.asm)"), "asm"},
}};

// The tile file formats' types as FilterText describes them, for translation.
[[maybe_unused]] constexpr const char* kFormatFilters[] = {
    QT_TRANSLATE_NOOP("FileDialogs", "16x16 Tile File (*.t16)"),
    QT_TRANSLATE_NOOP("FileDialogs", "TI 89 File (*.89z)"),
    QT_TRANSLATE_NOOP("FileDialogs", "TI 92+ File (*.9xz)"),
    QT_TRANSLATE_NOOP("FileDialogs", "Voyage 200 File (*.v2y)"),
};

// Qt's own file dialog lays itself out in a grid; options go in a row
// below it.
void AddRow(QFileDialog* dialog, QWidget* row) {
  auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
  if (grid) {
    // rowCount() is one past the last row, so the options land below everything and span the full
    // width.
    grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
  } else {
    dialog->layout()->addWidget(row);
  }
}

}  // namespace

QString PicturesFilter() {
  //: The patterns in brackets stay as they are.
  return QCoreApplication::translate(
      "FileDialogs", "Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.ppm *.pgm *.pbm *.ico *.xpm)");
}

QString AllFilesFilter() {
  return QCoreApplication::translate("FileDialogs", "All files (*)");
}

QString FormatFilter(FileFormat format) {
  const std::string_view text = FilterText(format);
  // The view need not end in a null character, which translate needs, so it is copied to a string
  // that lives until the call returns.
  return QCoreApplication::translate("FileDialogs", std::string(text).c_str());
}

ImportPictureDialog::ImportPictureDialog(QWidget* parent)
    : QFileDialog(parent, tr("Import Picture")) {
  // Must come before AddRow, which needs the layout that only Qt's own dialog has.
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  setNameFilters({PicturesFilter(), AllFilesFilter()});
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  SkipBlank = new QCheckBox(tr("Skip &blank tiles"), row);
  SkipDuplicates = new QCheckBox(tr("Skip &duplicate tiles"), row);
  layout->addWidget(SkipBlank);
  layout->addWidget(SkipDuplicates);
  layout->addStretch();
  AddRow(this, row);
}

ExportDialog::ExportDialog(QWidget* parent) : QFileDialog(parent, tr("Export")) {
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  // The table's texts are marked with this class's translation context, so tr finds them at run
  // time.
  for (const ExportType& type : kExportTypes) filters << tr(type.filter);
  setNameFilters(filters);
  setDefaultSuffix(ExtensionOf(ExportKind::PictureSheet));

  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  Columns = new QSpinBox(row);
  Columns->setRange(1, 256);
  Columns->setValue(16);
  Scale = new QSpinBox(row);
  Scale->setRange(1, 8);
  Scale->setValue(1);
  //: After the scale's number: 2x is twice the tiles' size
  Scale->setSuffix(tr("x"));
  Symbol = new QLineEdit(row);
  Symbol->setAccessibleName(tr("Symbol"));
  // textEdited comes only from the user's typing, not from setText, so SetDefaultSymbol does not
  // mark its own text as typed.
  connect(Symbol, &QLineEdit::textEdited, this, [this] { symbolTyped_ = true; });
  Layout = new QComboBox(row);
  Layout->addItems({tr("Separate planes"), tr("Interleaved rows")});
  auto* columnsLabel = new QLabel(tr("&Columns:"), row);
  columnsLabel->setBuddy(Columns);
  auto* scaleLabel = new QLabel(tr("Sc&ale:"), row);
  scaleLabel->setBuddy(Scale);
  auto* symbolLabel = new QLabel(tr("Sy&mbol:"), row);
  symbolLabel->setBuddy(Symbol);
  auto* layoutLabel = new QLabel(tr("La&yout:"), row);
  layoutLabel->setBuddy(Layout);
  for (QWidget* widget : {static_cast<QWidget*>(columnsLabel), static_cast<QWidget*>(Columns),
                          static_cast<QWidget*>(scaleLabel), static_cast<QWidget*>(Scale),
                          static_cast<QWidget*>(symbolLabel), static_cast<QWidget*>(Symbol),
                          static_cast<QWidget*>(layoutLabel), static_cast<QWidget*>(Layout)}) {
    layout->addWidget(widget);
  }
  layout->addStretch();
  AddRow(this, row);
  connect(this, &QFileDialog::filterSelected, this, &ExportDialog::TypeChanged);
  // filterSelected reports only later choices, so the first filter's state is set here, once the
  // option widgets exist.
  TypeChanged(selectedNameFilter());
}

ExportKind ExportDialog::Kind() const {
  const qsizetype type = nameFilters().indexOf(selectedNameFilter());
  return type < 0 ? ExportKind::PictureSheet : kExportTypes[static_cast<std::size_t>(type)].kind;
}

QString ExportDialog::ExtensionOf(ExportKind kind) {
  for (const ExportType& type : kExportTypes) {
    if (type.kind == kind) return QString::fromLatin1(type.extension);
  }
  return {};
}

// Called before each showing of the reused dialog. A symbol the user typed stays; one typed and
// then emptied gives way to the name and counts as a default again.
void ExportDialog::SetDefaultSymbol(const QString& name) {
  if (symbolTyped_ && !Symbol->text().isEmpty()) return;
  Symbol->setText(name);
  symbolTyped_ = false;
}

std::string ExportDialog::SymbolText() const {
  return Symbol->text().toUtf8().toStdString();
}

// Returning without calling the base class keeps the dialog open, with the refused symbol selected
// for retyping. Picture kinds have no source kind and skip the check.
void ExportDialog::accept() {
  const std::optional<SourceKind> source = SourceKindOf(Kind());
  const QString chosen = selectedFiles().value(0);
  // A folder typed in the name box is opened, not written.
  if (source && !chosen.isEmpty() && !QFileInfo(chosen).isDir()) {
    if (const std::optional<std::string> problem = SymbolProblem(SymbolText(), *source)) {
      QMessageBox box(QMessageBox::Warning, tr("Error"),
                      QString::fromUtf8(problem->data(), static_cast<qsizetype>(problem->size())),
                      QMessageBox::Ok, this);
      box.exec();
      Symbol->setFocus(Qt::OtherFocusReason);
      Symbol->selectAll();
      return;
    }
  }
  QFileDialog::accept();
}

void ExportDialog::TypeChanged(const QString& filter) {
  const qsizetype type = nameFilters().indexOf(filter);
  if (type < 0) return;
  const ExportKind kind = kExportTypes[static_cast<std::size_t>(type)].kind;
  // Both picture kinds lay tiles out in columns; the symbol and plane layout matter only to source
  // kinds.
  const bool sheet = kind == ExportKind::PictureSheet || kind == ExportKind::TiledTileset;
  Columns->setEnabled(sheet);
  // A Tiled tileset's picture is always at the tiles' own size.
  Scale->setEnabled(kind == ExportKind::PictureSheet);
  Symbol->setEnabled(!sheet);
  Layout->setEnabled(!sheet);
  SwitchExtension(this, ExtensionOf(kind));
}

// Empty for the picture kinds. The export command dereferences the result unchecked for its source
// kinds, so each of those needs a case here.
std::optional<SourceKind> SourceKindOf(ExportKind kind) {
  switch (kind) {
    case ExportKind::CHeader:
      return SourceKind::CHeader;
    case ExportKind::GnuAssembly:
      return SourceKind::GnuAssembly;
    case ExportKind::A68kAssembly:
      return SourceKind::A68kAssembly;
    case ExportKind::PictureSheet:
    case ExportKind::TiledTileset:
      break;
  }
  return std::nullopt;
}

void SwitchExtension(QFileDialog* dialog, const QString& extension) {
  dialog->setDefaultSuffix(extension);
  const QString current = dialog->selectedFiles().value(0);
  const QFileInfo info(current);
  // With no file name there is no extension to swap; the new default suffix set above still
  // applies.
  if (current.isEmpty() || info.isDir() || info.fileName().isEmpty()) return;
  // Only the last suffix goes: "my.tiles.png" switched to "tsx" becomes "my.tiles.tsx".
  const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  // A folder typed in front of the name stays there; one outside the
  // dialog's folder stays whole.
  QString folder = dialog->directory().relativeFilePath(info.path());
  // With the dialog in /a, /a/b/x.png gives "b" and stays relative, while /c/x.png gives "../c"
  // and takes the full "/c" instead. A file directly in /a needs no prefix.
  if (folder.startsWith(QLatin1String(".."))) folder = info.path();
  const QString prefix =
      folder.isEmpty() || folder == QLatin1String(".") ? QString() : folder + QLatin1Char('/');
  dialog->selectFile(prefix + base + QLatin1Char('.') + extension);
}

}  // namespace kestrova
