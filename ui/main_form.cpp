#include "kestrova/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QTimer>

#include "kestrova/errors.h"
#include "kestrova/render.h"
#include "kestrova/tile_clipboard.h"
#include "kestrova/tile_file.h"

static void InitKestrovaResources() {
  Q_INIT_RESOURCE(kestrova);
}

namespace kestrova {
namespace {

constexpr int kClientWidth = 425;
constexpr int kClientHeight = 273;
constexpr int kIconInterval = 400;  // ms

QIcon FrameIconFromResources(int frame) {
  InitKestrovaResources();
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/icon%1_32.xpm").arg(frame), QSize(32, 32));
  icon.addFile(QStringLiteral(":/icons/icon%1_16.xpm").arg(frame), QSize(16, 16));
  return icon;
}

// The up and down arrows of the move buttons.
QIcon TriangleIcon(bool up) {
  QPixmap pixmap(9, 9);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  const QPolygonF triangle = up ? QPolygonF({QPointF(0, 7.5), QPointF(9, 7.5), QPointF(4.5, 1)})
                                : QPolygonF({QPointF(0, 1.5), QPointF(9, 1.5), QPointF(4.5, 8)});
  painter.drawPolygon(triangle);
  return QIcon(pixmap);
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int top) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(392, top, 25, 25);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

QIcon ApplicationIcon() {
  return FrameIconFromResources(1);
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QString::fromLatin1(kAppTitle));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  createControls();
  createActions();
  createMenus();
  createDialogs();
  FormCreate();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  move(230, 108);
  qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
  qApp->removeEventFilter(this);
  tiles_.SetObserver(nullptr);
  // Taking down a shown window moves the focus out of the name box after
  // this destructor has run; the window must not hear of it then.
  VarNameEdit->disconnect(this);
}

void TMainForm::FormCreate() {
  iconFrame_ = 0;
  icon1_ = FrameIconFromResources(1);
  icon2_ = FrameIconFromResources(2);
  tiles_.SetObserver([this](const Change& change) { DocumentChanged(change); });
  documentPath_.clear();
  documentFormat_ = FileFormat::TileFile;
  tileClipboardFormat_ = TileMimeFormat();
  SyncListSelection();
  IconTimer = new QTimer(this);
  IconTimer->setInterval(kIconInterval);
  connect(IconTimer, &QTimer::timeout, this, [this] { Run([this] { IconTimerTimer(); }); });
  IconTimer->start();
}

void TMainForm::createControls() {
  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight);
  QFont font = client->font();
  font.setPixelSize(11);
  client->setFont(font);
  setCentralWidget(client);

  TilePanel = new QFrame(client);
  TilePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
  TilePanel->setLineWidth(1);
  TilePanel->setGeometry(8, 8, 185, 185);
  DrawBox = new DrawBoxWidget(TilePanel);
  DrawBox->move(TilePanel->contentsRect().topLeft());
  DrawBox->onPaint = [this](QPainter& painter) { DrawBoxPaint(painter); };
  DrawBox->onMouseDown = [this](Qt::MouseButton button, QPoint at) {
    Run([&] { DrawBoxMouseDown(button, at); });
  };
  DrawBox->onMouseMove = [this](QPoint at) { Run([&] { DrawBoxMouseMove(at); }); };
  DrawBox->onMouseUp = [this](Qt::MouseButton button, QPoint at) {
    Run([&] { DrawBoxMouseUp(button, at); });
  };

  SwatchPanel** swatches[] = {&Color1Panel, &Color2Panel, &Color3Panel, &Color4Panel};
  void (TMainForm::*clicks[])() = {&TMainForm::Color1PanelClick, &TMainForm::Color2PanelClick,
                                   &TMainForm::Color3PanelClick, &TMainForm::Color4PanelClick};
  for (int k = 0; k < 4; ++k) {
    auto* swatch = new SwatchPanel(client, PaletteColor(static_cast<ColorIndex>(k)));
    swatch->setGeometry(8 + 48 * k, 200, 41, 41);
    const auto click = clicks[k];
    connect(swatch, &SwatchPanel::clicked, this, [this, click] { Run([&] { (this->*click)(); }); });
    *swatches[k] = swatch;
  }
  Selection = new SelectionFrame(client);
  Selection->move(7, 199);
  Selection->raise();

  TileListItems = new TileListModel(tiles_, this);
  TileList = new QListView(client);
  TileList->setGeometry(200, 8, 185, 233);
  TileList->setModel(TileListItems);
  TileList->setItemDelegate(new TileListDelegate(TileList));
  TileList->setUniformItemSizes(true);
  TileList->setSelectionMode(QAbstractItemView::SingleSelection);
  TileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TileList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TileList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  connect(TileList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (!syncingList_ && current.isValid()) {
              Run([&] { TileListClick(current.row()); });
            }
          });
  // A Ctrl+click may take the highlight off the selected entry; it stays on.
  connect(TileList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!syncingList_ && !TileList->selectionModel()->hasSelection()) SyncListSelection();
  });

  AddTileButton = MakeButton(client, QStringLiteral("+"), 8);
  RemoveTileButton = MakeButton(client, QStringLiteral("-"), 40);
  MoveTileUpButton = MakeButton(client, QString(), 72);
  MoveTileUpButton->setIcon(TriangleIcon(true));
  MoveTileUpButton->setAccessibleName(QStringLiteral("Move tile up"));
  MoveTileDownButton = MakeButton(client, QString(), 104);
  MoveTileDownButton->setIcon(TriangleIcon(false));
  MoveTileDownButton->setAccessibleName(QStringLiteral("Move tile down"));
  connect(AddTileButton, &QPushButton::clicked, this, [this] { Run([this] { AddTileClick(); }); });
  connect(RemoveTileButton, &QPushButton::clicked, this,
          [this] { Run([this] { RemoveTileButtonClick(); }); });
  connect(MoveTileUpButton, &QPushButton::clicked, this,
          [this] { Run([this] { MoveTileUpButtonClick(); }); });
  connect(MoveTileDownButton, &QPushButton::clicked, this,
          [this] { Run([this] { MoveTileDownButtonClick(); }); });

  VarNameLabel = new QLabel(QStringLiteral("Variable Name (8 chars maximum) :"), client);
  VarNameLabel->setGeometry(8, 248, 185, 13);
  // The label must fit beside the name box; narrow the font where it is wide.
  QFont labelFont = VarNameLabel->font();
  for (int stretch = 100; stretch >= 75; stretch -= 5) {
    labelFont.setStretch(stretch);
    if (QFontMetrics(labelFont).horizontalAdvance(VarNameLabel->text()) <= 185) break;
  }
  VarNameLabel->setFont(labelFont);
  VarNameEdit = new VarNameEditBox(client);
  VarNameEdit->setGeometry(200, 248, 185, 21);
  VarNameEdit->setText(QStringLiteral("tiles"));
  connect(VarNameEdit, &VarNameEditBox::focusLost, this,
          [this](Qt::FocusReason reason) { Run([&] { VarNameEditExit(reason); }); });

  setTabOrder(TileList, AddTileButton);
  setTabOrder(AddTileButton, RemoveTileButton);
  setTabOrder(RemoveTileButton, MoveTileUpButton);
  setTabOrder(MoveTileUpButton, MoveTileDownButton);
  setTabOrder(MoveTileDownButton, VarNameEdit);
}

template <typename Handler>
QAction* TMainForm::MakeAction(const QString& text, const QKeySequence& shortcut, Handler handler) {
  auto* action = new QAction(text, this);
  action->setShortcut(shortcut);
  connect(action, &QAction::triggered, this, [this, handler] { Run([&] { (this->*handler)(); }); });
  return action;
}

void TMainForm::createActions() {
  const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
  NewMenu = MakeAction(QStringLiteral("&New"), ctrl(Qt::Key_N), &TMainForm::NewMenuClick);
  OpenMenu = MakeAction(QStringLiteral("&Open"), ctrl(Qt::Key_O), &TMainForm::OpenMenuClick);
  SaveMenu = MakeAction(QStringLiteral("&Save"), ctrl(Qt::Key_S), &TMainForm::SaveMenuClick);
  SaveAsMenu = MakeAction(QStringLiteral("Save &As..."), {}, &TMainForm::SaveAsMenuClick);
  ExitMenu = MakeAction(QStringLiteral("E&xit"), ctrl(Qt::Key_X), &TMainForm::ExitMenuClick);

  CopyMenu =
      MakeAction(QStringLiteral("&Copy Selected"), ctrl(Qt::Key_C), &TMainForm::CopyMenuClick);
  PasteMenu = MakeAction(QStringLiteral("&Paste into Selected Tile"), ctrl(Qt::Key_V),
                         &TMainForm::PasteMenuClick);
  PasteAsNewMenu = MakeAction(QStringLiteral("P&aste as New Tile"), ctrl(Qt::Key_B),
                              &TMainForm::PasteAsNewMenuClick);

  ShowGridMenu =
      MakeAction(QStringLiteral("&Show Grid"), ctrl(Qt::Key_G), &TMainForm::ShowGridMenuClick);
  ShowGridMenu->setCheckable(true);
  ShowGridMenu->setChecked(true);

  AboutMenu = MakeAction(QStringLiteral("&About"), {}, &TMainForm::AboutMenuClick);
}

void TMainForm::createMenus() {
  FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
  FileMenu->addAction(NewMenu);
  FileMenu->addAction(OpenMenu);
  FileMenu->addAction(SaveMenu);
  FileMenu->addAction(SaveAsMenu);
  FileMenu->addSeparator();
  FileMenu->addAction(ExitMenu);

  EditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
  EditMenu->addAction(CopyMenu);
  EditMenu->addAction(PasteMenu);
  EditMenu->addAction(PasteAsNewMenu);
  connect(EditMenu, &QMenu::aboutToShow, this, [this] { Run([this] { EditMenuClick(); }); });

  ViewMenu = menuBar()->addMenu(QStringLiteral("&View"));
  ViewMenu->addAction(ShowGridMenu);

  HelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
  HelpMenu->addAction(AboutMenu);
  EditMenuClick();
}

void TMainForm::createDialogs() {
  OpenDialog = new QFileDialog(this, QStringLiteral("Open"));
  OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
  OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog->setFileMode(QFileDialog::AnyFile);
  OpenDialog->setNameFilter(QString::fromLatin1(FilterText(FileFormat::TileFile)));

  SaveDialog = new QFileDialog(this, QStringLiteral("Save As"));
  SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
  SaveDialog->setOption(QFileDialog::DontConfirmOverwrite);
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog->setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (FileFormat format : kAllFormats) filters << QString::fromLatin1(FilterText(format));
  SaveDialog->setNameFilters(filters);
  SaveDialog->setDefaultSuffix(QStringLiteral("t16"));
  connect(SaveDialog, &QFileDialog::filterSelected, this,
          [this](const QString& filter) { Run([&] { SaveDialogTypeChange(filter); }); });
}

QString TMainForm::VariableName() const {
  return VarNameEdit->text();
}

void TMainForm::ShowError(const QString& description) {
  QString text = description;
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok,
                  this);
  box.exec();
}

void TMainForm::ShowWarning(const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"), text, QMessageBox::Ok, this);
  box.exec();
}

// ---------------------------------------------------------------------------
// Views

void TMainForm::DocumentChanged(const Change& change) {
  const bool syncing = syncingList_;
  syncingList_ = true;
  // While a stroke paints, only the grid follows; the entry catches up when
  // the stroke ends.
  const bool strokeStep = drawing_ && change.rows == Change::Rows::Unchanged &&
                          !change.currentChanged && change.firstTile == tiles_.Current();
  if (strokeStep) {
    strokeChangedTile_ = true;
  } else {
    TileListItems->Apply(change);
  }
  if (change.rows != Change::Rows::Unchanged || change.currentChanged) SyncListSelection();
  if (change.gridChanged) DrawBox->update();
  syncingList_ = syncing;
}

void TMainForm::SyncListSelection() {
  const bool syncing = syncingList_;
  syncingList_ = true;
  const QModelIndex current = TileListItems->index(static_cast<int>(tiles_.Current()));
  TileList->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
  TileList->scrollTo(current);
  syncingList_ = syncing;
}

void TMainForm::DrawBoxPaint(QPainter& painter) {
  painter.drawImage(0, 0, DrawBoxPicture(tiles_.CurrentTileData(), ShowGridMenu->isChecked()));
}

// ---------------------------------------------------------------------------
// Painting, colours and the tile list

void TMainForm::PaintAt(QPoint position) {
  // Cells left of or above the grid are outside it, like those past its end.
  if (position.x() < 0 || position.y() < 0) return;
  tiles_.SetTilePixel(tiles_.Current(), position.x() / kGridCell, position.y() / kGridCell,
                      tiles_.CurrentColor());
}

void TMainForm::DrawBoxMouseDown(Qt::MouseButton button, QPoint position) {
  if (button != Qt::LeftButton) return;
  drawing_ = true;
  strokeChangedTile_ = false;
  PaintAt(position);
}

void TMainForm::DrawBoxMouseMove(QPoint position) {
  if (drawing_) PaintAt(position);
}

void TMainForm::DrawBoxMouseUp(Qt::MouseButton button, QPoint position) {
  if (button != Qt::LeftButton || !drawing_) return;
  drawing_ = false;
  PaintAt(position);
  if (strokeChangedTile_) TileListItems->RefreshRow(tiles_.Current());
  strokeChangedTile_ = false;
}

void TMainForm::SelectColor(ColorIndex color) {
  tiles_.SetCurrentColor(color);
  const SwatchPanel* swatches[] = {Color1Panel, Color2Panel, Color3Panel, Color4Panel};
  const SwatchPanel* swatch = swatches[color & 3u];
  Selection->move(swatch->x() - 1, swatch->y() - 1);
}

void TMainForm::TileListClick(int row) {
  if (row >= 0) tiles_.Select(static_cast<std::size_t>(row));
}

bool TMainForm::AddTileOrRefuse() {
  if (!tiles_.AddTile().refused) return true;
  ShowWarning(QStringLiteral("A tile set holds at most %1 tiles.").arg(TileSet::kMaxTiles));
  return false;
}

void TMainForm::AddTileClick() {
  AddTileOrRefuse();
}
void TMainForm::RemoveTileButtonClick() {
  tiles_.Remove();
}
void TMainForm::MoveTileUpButtonClick() {
  tiles_.MoveUp();
}
void TMainForm::MoveTileDownButtonClick() {
  tiles_.MoveDown();
}

// ---------------------------------------------------------------------------
// The variable name

void TMainForm::VarNameEditExit(Qt::FocusReason reason) {
  // Focus that leaves the window (another window, a dialog, a menu) comes
  // back by itself; only moving to another control here is leaving the box.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  if (!VarNameEdit->text().isEmpty() || nameErrorPending_) return;
  nameErrorPending_ = true;
  QTimer::singleShot(0, this, [this] { Run([this] { ShowNameError(); }); });
}

void TMainForm::ShowNameError() {
  if (VarNameEdit->text().isEmpty()) {
    ShowWarning(QStringLiteral("The variable's name must be at least one char"));
    VarNameEdit->setFocus(Qt::OtherFocusReason);
  }
  nameErrorPending_ = false;
}

// ---------------------------------------------------------------------------
// File commands

bool TMainForm::MaybeSave() {
  if (tiles_.Saved()) return true;
  QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle),
                  QStringLiteral("Do you want to save your work before"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  switch (box.exec()) {
    case QMessageBox::Yes:
      // Only work that was really saved may be let go.
      return SaveMenuClick();
    case QMessageBox::No:
      return true;
    default:
      return false;
  }
}

void TMainForm::NewMenuClick() {
  if (!MaybeSave()) return;
  documentPath_.clear();
  tiles_.Reset();
}

void TMainForm::OpenMenuClick() {
  if (!MaybeSave()) return;
  if (OpenDialog->exec() != QDialog::Accepted) return;
  OpenFile(OpenDialog->selectedFiles().value(0));
}

bool TMainForm::OpenFile(const QString& path) {
  TileFileContents contents;
  try {
    contents = ReadTileFile(QFile::encodeName(path).toStdString());
  } catch (const BadFileSize&) {
    ShowWarning(QStringLiteral("Bad file size"));
    return false;
  }
  tiles_.Load(std::move(contents.tiles));
  VarNameEdit->setText(
      QString::fromLatin1(contents.name.data(), static_cast<qsizetype>(contents.name.size())));
  documentPath_ = path;
  documentFormat_ = FileFormat::TileFile;
  return true;
}

bool TMainForm::SaveMenuClick() {
  if (!documentPath_.isEmpty()) return SaveToFile(documentPath_, documentFormat_);
  return SaveAsMenuClick();
}

bool TMainForm::SaveAsMenuClick() {
  if (VariableName().isEmpty()) {
    ShowWarning(QStringLiteral("The variable's name must be at least one char"));
    VarNameEdit->setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (SaveDialog->exec() != QDialog::Accepted) return false;
  const QString path = SaveDialog->selectedFiles().value(0);
  const qsizetype type = SaveDialog->nameFilters().indexOf(SaveDialog->selectedNameFilter());
  if (path.isEmpty() || type < 0) return false;
  return SaveToFile(path, kAllFormats[static_cast<std::size_t>(type)]);
}

void TMainForm::SaveDialogTypeChange(const QString& filter) {
  const qsizetype type = SaveDialog->nameFilters().indexOf(filter);
  if (type < 0) return;
  const QString extension =
      QString::fromLatin1(Extension(kAllFormats[static_cast<std::size_t>(type)]));
  SaveDialog->setDefaultSuffix(extension);
  const QString current = SaveDialog->selectedFiles().value(0);
  const QFileInfo info(current);
  if (current.isEmpty() || info.isDir() || info.fileName().isEmpty()) return;
  const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  // A folder typed in front of the name stays there; one outside the
  // dialog's folder stays whole.
  QString folder = SaveDialog->directory().relativeFilePath(info.path());
  if (folder.startsWith(QLatin1String(".."))) folder = info.path();
  const QString prefix =
      folder.isEmpty() || folder == QLatin1String(".") ? QString() : folder + QLatin1Char('/');
  SaveDialog->selectFile(prefix + base + QLatin1Char('.') + extension);
}

bool TMainForm::SaveToFile(const QString& path, FileFormat format) {
  const QString name = VariableName();
  if (name.isEmpty()) {
    VarNameEdit->setFocus(Qt::OtherFocusReason);
    return false;
  }
  try {
    WriteDocument(QFile::encodeName(path).toStdString(), format, name.toLatin1().toStdString(),
                  tiles_.Tiles());
  } catch (const TooManyTiles& refusal) {
    ShowWarning(QString::fromLatin1(refusal.what()));
    return false;
  }
  documentPath_ = path;
  documentFormat_ = format;
  tiles_.MarkSaved();
  return true;
}

void TMainForm::ExitMenuClick() {
  close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  Run([&] { mayClose = MaybeSave(); });
  if (mayClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

// ---------------------------------------------------------------------------
// Clipboard

void TMainForm::EditMenuClick() {
  const bool hasTile = ClipboardHasTile();
  CopyMenu->setEnabled(true);
  PasteMenu->setEnabled(hasTile);
  PasteAsNewMenu->setEnabled(hasTile);
}

void TMainForm::CopyMenuClick() {
  CopyTileToClipboard(tiles_.CurrentTileData());
}

void TMainForm::PasteMenuClick() {
  const std::optional<Tile> tile = TileFromClipboard();
  if (tile) tiles_.SetTile(tiles_.Current(), *tile);
}

void TMainForm::PasteAsNewMenuClick() {
  const std::optional<Tile> tile = TileFromClipboard();
  if (tile && AddTileOrRefuse()) tiles_.SetTile(tiles_.Current(), *tile);
}

// ---------------------------------------------------------------------------
// View, Help and the icon

void TMainForm::ShowGridMenuClick() {
  DrawBox->update();
}

void TMainForm::AboutMenuClick() {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Grayscale 16x16 Kestrova"),
                  QStringLiteral("%1\nTiles for the TI-89, TI-92 Plus and Voyage 200, "
                                 "by the Kestrova developers.")
                      .arg(QString::fromLatin1(kVersionText)),
                  QMessageBox::Ok, this);
  box.exec();
}

void TMainForm::IconTimerTimer() {
  iconFrame_ = iconFrame_ + 1 > 1 ? 0 : iconFrame_ + 1;
  setWindowIcon(iconFrame_ == 1 ? icon2_ : icon1_);
}

// ---------------------------------------------------------------------------
// Keys

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const QKeySequence pressed(key->keyCombination());
  QAction* const windowActions[] = {NewMenu,  OpenMenu,  SaveMenu,       ExitMenu,
                                    CopyMenu, PasteMenu, PasteAsNewMenu, ShowGridMenu};
  for (QAction* action : windowActions) {
    if (action->shortcut() != pressed) continue;
    if (type == QEvent::ShortcutOverride) {
      // The Edit menu's items are brought up to date before their shortcut
      // runs, and a control never takes the window's keys.
      if (action == CopyMenu || action == PasteMenu || action == PasteAsNewMenu) {
        Run([this] { EditMenuClick(); });
      }
      event->ignore();
    }
    // A key whose item is disabled does nothing at all.
    return true;
  }
  return false;
}

}  // namespace kestrova
