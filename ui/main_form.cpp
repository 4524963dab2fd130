#include "kestrova/main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

#include "kestrova/document.h"
#include "kestrova/error_texts.h"
#include "kestrova/errors.h"
#include "kestrova/file_change_controller.h"
#include "kestrova/file_format.h"
#include "kestrova/go_to_tile_dialog.h"
#include "kestrova/history_texts.h"
#include "kestrova/input_kind.h"
#include "kestrova/pictures.h"
#include "kestrova/preview_window.h"
#include "kestrova/recovery_controller.h"
#include "kestrova/render.h"
#include "kestrova/shapes.h"
#include "kestrova/tile_clipboard.h"
#include "kestrova/tile_file.h"
#include "kestrova/tile_list_view.h"
#include "kestrova/transfer_dialogs.h"
#include "kestrova/transforms.h"
#include "kestrova/version.h"
#include "kestrova/window_placement.h"

// The two frames of the window's icon, compiled in: reading them needs no
// picture format plugins, which are slow to look up at start-up.
#include "icon1_16.xpm"
#include "icon1_32.xpm"
#include "icon2_16.xpm"
#include "icon2_32.xpm"

namespace kestrova {
namespace {

constexpr int kIconInterval = 400;     // ms
constexpr int kZoomStoreDelay = 1000;  // ms after the last zoom step
// Where the first editor opens; the ones started while it runs open cascaded
// from there, a title bar's height apart.
constexpr QPoint kFirstWindowAt(230, 108);
constexpr int kPreviewGap = 8;  // between the main window and the preview
// The desktop's frame as guessed before it is known: as tall a title bar as
// common desktops draw, and thin borders.
constexpr int kGuessedTitleBar = 36;
constexpr int kGuessedBorder = 4;

// The tools of the Tools menu, in the order of TileCanvas::Tool.
struct ToolItem {
  const char* text;  // of the menu item, to translate
  const char* name;  // of the button, for its tooltip and screen readers, to translate
  QKeyCombination key;
};
constexpr ToolItem kToolItems[] = {
    {QT_TRANSLATE_NOOP("kestrova::TMainForm", "&Pencil"),
     QT_TRANSLATE_NOOP("kestrova::TMainForm", "Pencil"), QKeyCombination(Qt::Key_B)},
    {QT_TRANSLATE_NOOP("kestrova::TMainForm", "&Line"),
     QT_TRANSLATE_NOOP("kestrova::TMainForm", "Line"), QKeyCombination(Qt::Key_L)},
    {QT_TRANSLATE_NOOP("kestrova::TMainForm", "&Rectangle"),
     QT_TRANSLATE_NOOP("kestrova::TMainForm", "Rectangle"), QKeyCombination(Qt::Key_R)},
    {QT_TRANSLATE_NOOP("kestrova::TMainForm", "Filled Rect&angle"),
     QT_TRANSLATE_NOOP("kestrova::TMainForm", "Filled Rectangle"),
     QKeyCombination(Qt::SHIFT, Qt::Key_R)},
    {QT_TRANSLATE_NOOP("kestrova::TMainForm", "&Ellipse"),
     QT_TRANSLATE_NOOP("kestrova::TMainForm", "Ellipse"), QKeyCombination(Qt::Key_E)},
    {QT_TRANSLATE_NOOP("kestrova::TMainForm", "Filled Ellip&se"),
     QT_TRANSLATE_NOOP("kestrova::TMainForm", "Filled Ellipse"),
     QKeyCombination(Qt::SHIFT, Qt::Key_E)},
    {QT_TRANSLATE_NOOP("kestrova::TMainForm", "&Fill"),
     QT_TRANSLATE_NOOP("kestrova::TMainForm", "Fill"), QKeyCombination(Qt::Key_G)},
    {QT_TRANSLATE_NOOP("kestrova::TMainForm", "Pick &Colour"),
     QT_TRANSLATE_NOOP("kestrova::TMainForm", "Pick Colour"), QKeyCombination(Qt::Key_O)},
    {QT_TRANSLATE_NOOP("kestrova::TMainForm", "Selec&t"),
     QT_TRANSLATE_NOOP("kestrova::TMainForm", "Select"), QKeyCombination(Qt::Key_M)},
};

// A tool's picture for its button: 16 x 16 pixels in `color` on nothing.
QIcon ToolIcon(TileCanvas::Tool tool, const QColor& color) {
  using Tool = TileCanvas::Tool;
  std::vector<Cell> cells;
  const auto add = [&](const std::vector<Cell>& more) {
    cells.insert(cells.end(), more.begin(), more.end());
  };
  switch (tool) {
    case Tool::Pencil:
      add(Line({3, 11}, {11, 3}));
      add(Line({4, 12}, {12, 4}));
      add(Line({2, 13}, {3, 13}));
      add(Line({2, 12}, {2, 13}));
      break;
    case Tool::Line:
      add(Line({2, 13}, {13, 2}));
      break;
    case Tool::Rectangle:
      add(Rectangle({2, 3}, {13, 12}, false));
      break;
    case Tool::FilledRectangle:
      add(Rectangle({2, 3}, {13, 12}, true));
      break;
    case Tool::Ellipse:
      add(Ellipse({1, 3}, {14, 12}, false));
      break;
    case Tool::FilledEllipse:
      add(Ellipse({1, 3}, {14, 12}, true));
      break;
    case Tool::Fill:
      add(Rectangle({2, 6}, {9, 13}, false));
      add(Rectangle({3, 9}, {8, 12}, true));
      add(Line({12, 7}, {12, 10}));
      add(Line({11, 11}, {13, 11}));
      break;
    case Tool::Pick:
      add(Line({2, 13}, {9, 6}));
      add(Line({3, 13}, {10, 6}));
      add(Rectangle({10, 2}, {13, 5}, true));
      break;
    case Tool::Select:
      // A dashed outline.
      for (const Cell c : Rectangle({2, 3}, {13, 12}, false)) {
        if ((c.x + c.y) % 3 != 0) cells.push_back(c);
      }
      break;
  }
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (const Cell c : cells) image.setPixelColor(c.x, c.y, color);
  return QIcon(QPixmap::fromImage(image));
}

// The sizes View > Block offers, in its order.
struct BlockSize {
  int across, down;
  const char* text;  // to translate
};
constexpr BlockSize kBlockSizes[] = {
    //: View > Block: a block of tiles, across by down
    {1, 1, QT_TRANSLATE_NOOP("kestrova::TMainForm", "&1 \u00d7 1")},
    //: View > Block: two tiles side by side; the access key is the word's
    {2, 1, QT_TRANSLATE_NOOP("kestrova::TMainForm", "2 \u00d7 1 (&wide)")},
    //: View > Block: two tiles one over the other; the access key is the word's
    {1, 2, QT_TRANSLATE_NOOP("kestrova::TMainForm", "1 \u00d7 2 (&tall)")},
    {2, 2, QT_TRANSLATE_NOOP("kestrova::TMainForm", "2 \u00d7 &2")},
    {3, 3, QT_TRANSLATE_NOOP("kestrova::TMainForm", "&3 \u00d7 3")},
    {4, 4, QT_TRANSLATE_NOOP("kestrova::TMainForm", "&4 \u00d7 4")},
};
const char kBlockAcrossKey[] = "blockAcross";  // no-tr: settings key
const char kBlockDownKey[] = "blockDown";      // no-tr: settings key

QIcon LoadFrameIcon(int frame) {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(QImage(frame == 1 ? icon1_32 : icon2_32)));
  icon.addPixmap(QPixmap::fromImage(QImage(frame == 1 ? icon1_16 : icon2_16)));
  return icon;
}

QPushButton* MakeButton(QWidget* parent, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setAutoDefault(false);
  return button;
}

// The height of a title bar as the style draws one; the cascade's step.
int TitleBarHeight(const QWidget* window) {
  const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  return height > 0 ? height : 24;
}

}  // namespace

QIcon ApplicationIcon() {
  return LoadFrameIcon(1);
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  // Taking the window's slot writes its lock file and waits for the disk;
  // that happens meanwhile the controls are made.
  std::future<std::unique_ptr<WindowSlot>> slot;
  try {
    slot = std::async(std::launch::async, [] { return std::make_unique<WindowSlot>(); });
  } catch (const std::system_error&) {
    // No thread to spare: the slot is taken below.
  }
  setWindowTitle(QString::fromLatin1(kAppTitle));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  createControls();
  createActions();
  createMenus();
  FormCreate();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  slot_ = slot.valid() ? slot.get() : std::make_unique<WindowSlot>();
  move(kFirstWindowAt + QPoint(1, 1) * TitleBarHeight(this) * slot_->Number());
  // The zoom chosen last, as far as the screen allows.
  zoom_ = StoredCellSize();
  FitZoom();
  setAcceptDrops(true);
  StartRecovery();
  qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
  qApp->removeEventFilter(this);
  StorePendingCellSize();
  // Its write in flight ends first; nothing of it reaches the window after.
  delete recovery_;
  recovery_ = nullptr;
  // The list, its model and the grid hear of the document, which goes
  // before the window's children do: take them down while it is still there.
  documentListener_.reset();
  delete TileList;
  TileList = nullptr;
  delete TileListItems;
  TileListItems = nullptr;
  delete DrawBox;
  DrawBox = nullptr;
  // Taking down a shown window moves the focus out of the name box after
  // this destructor has run; the window must not hear of it then.
  VarNameEdit->disconnect(this);
}

void TMainForm::FormCreate() {
  iconFrame_ = 0;
  icon1_ = LoadFrameIcon(1);
  icon2_ = LoadFrameIcon(2);
  // After the list's model, which registered when it was made.
  documentListener_ = std::make_unique<ChangeListener>(
      tiles_, [this](const Change& change) { DocumentChanged(change); });
  history_.SetOnChange([this] { UpdateHistoryActions(); });
  document_.SetOnNameChange([this] { ShowName(); });
  tileClipboardFormat_ = TileMimeFormat();
  fileChanges_ = new FileChangeController(
      {this, [this] { return DocumentPath(); }, [this] { return IsModified(); },
       [this] { return Drawing(); },
       [this](const QString& path) { Run([this, &path] { OpenFile(path); }); }});
  SyncListSelection();
  UpdateTileActions();
  IconTimer = new QTimer(this);
  IconTimer->setInterval(kIconInterval);
  connect(IconTimer, &QTimer::timeout, this, [this] { Run([this] { IconTimerTimer(); }); });
  IconTimer->start();
}

void TMainForm::createControls() {
  auto* client = new QWidget(this);
  QFont font = client->font();
  font.setPixelSize(11);
  client->setFont(font);
  setCentralWidget(client);

  TilePanel = new QFrame(client);
  TilePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
  TilePanel->setLineWidth(1);
  DrawBox = new TileCanvas(tiles_, history_, TilePanel);
  DrawBox->SetShowGrid(true);
  // Tab reaches the chosen tool, the arrow keys the others.
  ToolGroup = new ChoiceGroup(TilePanel, tr("Drawing tool"));
  for (int k = 0; k < kToolCount; ++k) {
    ToolButtons[k] = new QToolButton(TilePanel);
    ToolButtons[k]->setAutoRaise(true);
    ToolButtons[k]->setIconSize(QSize(16, 16));
    ToolButtons[k]->setCheckable(true);
    ToolGroup->Add(ToolButtons[k], k);
  }
  connect(DrawBox, &TileCanvas::strokeStarted, this,
          [this] { TileListItems->HoldContentUpdates(true); });
  connect(DrawBox, &TileCanvas::strokeEnded, this, [this] {
    // The entry shows the stroke once it is over.
    TileListItems->HoldContentUpdates(false);
    Run([this] { ScheduleRecovery(); });
  });
  // The preview shows a stroke as it goes on.
  connect(DrawBox, &TileCanvas::workChanged, this, [this] {
    if (Preview && Preview->isVisible()) Preview->update();
  });
  connect(DrawBox, &TileCanvas::colorPicked, this,
          [this](ColorIndex color) { Run([this, color] { SelectColor(color); }); });
  connect(DrawBox, &TileCanvas::commandFailed, this,
          [this](const QString& description) { ShowError(description); });

  SwatchPanel** swatches[] = {&Color1Panel, &Color2Panel, &Color3Panel, &Color4Panel};
  void (TMainForm::*clicks[])() = {&TMainForm::Color1PanelClick, &TMainForm::Color2PanelClick,
                                   &TMainForm::Color3PanelClick, &TMainForm::Color4PanelClick};
  ColorGroup = new ChoiceGroup(client, tr("Drawing colour"));
  for (int k = 0; k < 4; ++k) {
    auto* swatch = new SwatchPanel(client, static_cast<ColorIndex>(k));
    //: A tooltip: a control's name, and in brackets its key
    swatch->setToolTip(tr("%1 (%2)").arg(swatch->text()).arg(k + 1));
    ColorGroup->Add(swatch, k);
    swatch->setChecked(k == tiles_.CurrentColor());
    const auto click = clicks[k];
    connect(swatch, &SwatchPanel::clicked, this, [this, click] { Command(click); });
    *swatches[k] = swatch;
  }
  Selection = new SelectionFrame(client);
  Selection->raise();

  TileListItems = new TileListModel(tiles_, this);
  // Rows of one height, laid out from their number alone: changes of a
  // large set cost only what is visible. Entries are dragged to reorder.
  TileList = new TileListView(kListEntryHeight, client);
  TileList->setModel(TileListItems);
  TileList->setItemDelegate(new TileListDelegate(TileList));
  TileList->setSelectionMode(QAbstractItemView::SingleSelection);
  TileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TileList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(TileList, &TileListView::tileMoveRequested, this,
          [this](int from, int to) { Command([this, from, to] { TileListMove(from, to); }); });
  connect(TileList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // While the document tells of a change the current entry moves
            // with the rows (one taken out passes it on): the document has
            // its own selection for afterwards, which the list then shows.
            if (!syncingList_ && !TileListItems->Changing() && current.isValid()) {
              const int row = current.row();
              // The list scrolls to an entry it made current itself, or not
              // (a press keeps the entry under the pointer where it is, so
              // that the press selects the entry it was on).
              followingList_ = true;
              Command([this, row] { TileListClick(row); });
              followingList_ = false;
            }
          });
  // The highlight is on the selected tile's entry and on no other: a
  // Ctrl+click may take it off, and a press beside the entries selects where
  // the button comes up without making that entry current. The list is not
  // scrolled for it: the pointer is at work there.
  connect(TileList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const int selected = static_cast<int>(tiles_.Current());
    // A new current entry (a key, a press) is on its way to the document.
    if (syncingList_ || TileListItems->Changing() ||
        TileList->selectionModel()->currentIndex().row() != selected) {
      return;
    }
    const QModelIndexList highlighted = TileList->selectionModel()->selectedRows();
    if (highlighted.size() == 1 && highlighted.front().row() == selected) return;
    const bool following = followingList_;
    followingList_ = true;
    SyncListSelection();
    followingList_ = following;
  });

  AddTileButton = MakeButton(client, QStringLiteral("+"));
  RemoveTileButton = MakeButton(client, QStringLiteral("-"));
  MoveTileUpButton = MakeButton(client, QString());
  ShowArrowGlyph(MoveTileUpButton, true);
  MoveTileDownButton = MakeButton(client, QString());
  ShowArrowGlyph(MoveTileDownButton, false);
  // Named for what they do, not for the signs they show.
  const std::pair<QPushButton*, const char*> buttonNames[] = {
      {AddTileButton, QT_TR_NOOP("Add Tile")},
      {RemoveTileButton, QT_TR_NOOP("Remove Tile")},
      {MoveTileUpButton, QT_TR_NOOP("Move Tile Up")},
      {MoveTileDownButton, QT_TR_NOOP("Move Tile Down")}};
  for (const auto& [button, name] : buttonNames) {
    button->setAccessibleName(tr(name));
    button->setToolTip(tr(name));
  }
  connect(AddTileButton, &QPushButton::clicked, this,
          [this] { Command(&TMainForm::AddTileClick); });
  connect(RemoveTileButton, &QPushButton::clicked, this,
          [this] { Command(&TMainForm::RemoveTileButtonClick); });
  connect(MoveTileUpButton, &QPushButton::clicked, this,
          [this] { Command(&TMainForm::MoveTileUpButtonClick); });
  connect(MoveTileDownButton, &QPushButton::clicked, this,
          [this] { Command(&TMainForm::MoveTileDownButtonClick); });

  VarNameLabel = new QLabel(tr("Variable Name (8 chars maximum) :"), client);
  // The label should fit in its place beside the name box; narrow the font a
  // little where it is wide, and where even that is not enough the window
  // makes room for it. Each width measured loads a font of its own, so the
  // stretch is worked out from one measurement (the width follows the
  // stretch) and checked.
  QFont labelFont = VarNameLabel->font();
  const auto width = [&](int stretch) {
    labelFont.setStretch(stretch);
    return QFontMetrics(labelFont).horizontalAdvance(VarNameLabel->text());
  };
  const int room = LayOutWindow(kGridCell, 0).label.width();
  labelWidth_ = width(100);
  if (labelWidth_ > room) {
    int stretch = std::max(75, 100 * room / labelWidth_ / 5 * 5);
    while (stretch > 75 && width(stretch) > room) stretch -= 5;
    labelWidth_ = width(stretch);  // and the font keeps that stretch
  }
  VarNameLabel->setFont(labelFont);
  VarNameEdit = new VarNameEditBox(client);
  // The label names the box for screen readers.
  VarNameLabel->setBuddy(VarNameEdit);
  ShowName();
  connect(VarNameEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!showingName_) document_.SetName(text.toLatin1().toStdString());
    UpdateTitle();
  });
  connect(VarNameEdit, &VarNameEditBox::focusLost, this,
          [this](Qt::FocusReason reason) { Run([&] { VarNameEditExit(reason); }); });

  // The chosen tool beside the grid, then the list.
  ToolGroup->SetTabOrder(DrawBox, TileList);
  setTabOrder(TileList, AddTileButton);
  setTabOrder(AddTileButton, RemoveTileButton);
  setTabOrder(RemoveTileButton, MoveTileUpButton);
  setTabOrder(MoveTileUpButton, MoveTileDownButton);
  setTabOrder(MoveTileDownButton, VarNameEdit);
  // Then the chosen swatch: the arrow keys go on to the others.
  ColorGroup->SetTabOrder(VarNameEdit, nullptr);

  layout_ = LayOutWindow(kGridCell, labelWidth_);
  ApplyLayout();
}

void TMainForm::ApplyLayout() {
  centralWidget()->setFixedSize(layout_.client);
  TilePanel->setGeometry(layout_.tilePanel);
  DrawBox->SetBlockSize(layout_.across, layout_.down);
  DrawBox->SetCellSize(layout_.cellSize);
  DrawBox->move(layout_.grid.topLeft());
  SwatchPanel* swatches[] = {Color1Panel, Color2Panel, Color3Panel, Color4Panel};
  for (int k = 0; k < 4; ++k) swatches[k]->setGeometry(layout_.swatches[k]);
  Selection->setGeometry(layout_.selections[tiles_.CurrentColor() & 3u]);
  TileList->setGeometry(layout_.tileList);
  QPushButton* buttons[] = {AddTileButton, RemoveTileButton, MoveTileUpButton, MoveTileDownButton};
  for (int k = 0; k < 4; ++k) buttons[k]->setGeometry(layout_.buttons[k]);
  for (int k = 0; k < kToolCount; ++k) ToolButtons[k]->setGeometry(layout_.tools[k]);
  VarNameLabel->setGeometry(layout_.label);
  VarNameEdit->setGeometry(layout_.nameBox);
  // The window takes its new size now, not when the event loop next runs.
  layout()->invalidate();
  layout()->activate();
}

void TMainForm::FitZoom() {
  SetCellSize(std::min(zoom_, LargestFittingCellSize()));
}

void TMainForm::SetCellSize(int cellSize) {
  if (cellSize != layout_.cellSize || blockAcross_ != layout_.across ||
      blockDown_ != layout_.down) {
    layout_ = LayOutWindow(cellSize, labelWidth_, blockAcross_, blockDown_);
    ApplyLayout();
  }
  KeepOnScreen();
  UpdateZoomActions();
}

QRect TMainForm::ScreenArea() const {
  QScreen* holder = isVisible() ? screen() : nullptr;
  if (!holder) holder = QGuiApplication::screenAt(frameGeometry().center());
  if (!holder) holder = screen();
  return holder ? holder->availableGeometry() : QRect();
}

QMargins TMainForm::FrameMargins() const {
  const QWindow* own = windowHandle();
  if (frameKnown_ && own) return own->frameMargins();
  // Before the desktop has framed the window, another window of the editor
  // shows what its frame is like; without one, allow a tall title bar and
  // borders, and correct once the real frame is known.
  for (const QWindow* other : QGuiApplication::topLevelWindows()) {
    if (other != own && other->type() == Qt::Window && other->isExposed() &&
        !other->frameMargins().isNull()) {
      return other->frameMargins();
    }
  }
  return QMargins(kGuessedBorder, std::max(TitleBarHeight(this), kGuessedTitleBar), kGuessedBorder,
                  kGuessedBorder);
}

QSize TMainForm::Chrome() const {
  // The layout's hint: the window's size may not have followed it yet.
  const QMargins frame = FrameMargins();
  return sizeHint() - centralWidget()->size() +
         QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

int TMainForm::LargestFittingCellSize() const {
  return FittingCellSize(ScreenArea().size(), Chrome(), labelWidth_, blockAcross_, blockDown_);
}

void TMainForm::KeepOnScreen() {
  const QRect area = ScreenArea();
  if (area.isEmpty()) return;
  // The frame as it is, or as it will be once the desktop adds its own.
  const QRect frame(frameGeometry().topLeft(), centralWidget()->size() + Chrome());
  const QPoint to = FitInside(frame, area);
  if (to != frame.topLeft()) move(to);
}

void TMainForm::UpdateZoomActions() {
  if (!ZoomInMenu) return;
  const int largest = LargestFittingCellSize();
  ZoomInMenu->setEnabled(CellSize() < largest);
  ZoomOutMenu->setEnabled(CellSize() > kGridCellSizes[0]);
  // Where the actual size does not fit, the grid is already as near to it
  // as it can be.
  ActualSizeMenu->setEnabled(CellSize() != std::min(kGridCell, largest));
}

void TMainForm::ZoomInMenuClick() {
  const int largest = LargestFittingCellSize();
  for (int cellSize : kGridCellSizes) {
    if (cellSize > CellSize() && cellSize <= largest) {
      zoom_ = cellSize;
      SetCellSize(cellSize);
      RememberCellSize();
      return;
    }
  }
  UpdateZoomActions();
}

void TMainForm::ZoomOutMenuClick() {
  for (auto size = std::rbegin(kGridCellSizes); size != std::rend(kGridCellSizes); ++size) {
    if (*size < CellSize()) {
      zoom_ = *size;
      SetCellSize(*size);
      RememberCellSize();
      return;
    }
  }
  UpdateZoomActions();
}

void TMainForm::ActualSizeMenuClick() {
  zoom_ = kGridCell;
  FitZoom();
  RememberCellSize();
}

void TMainForm::RememberCellSize() {
  // Writing the settings waits for the disk: a run of zoom steps is written
  // once, a moment after the last, or when the window goes.
  if (!zoomStoreTimer_) {
    zoomStoreTimer_ = new QTimer(this);
    zoomStoreTimer_->setSingleShot(true);
    zoomStoreTimer_->setInterval(kZoomStoreDelay);
    connect(zoomStoreTimer_, &QTimer::timeout, this, [this] { StoreCellSize(zoom_); });
  }
  zoomStoreTimer_->start();
}

void TMainForm::StorePendingCellSize() {
  if (zoomStoreTimer_ && zoomStoreTimer_->isActive()) {
    zoomStoreTimer_->stop();
    StoreCellSize(zoom_);
  }
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) CheckFrame();
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
    UpdateToolIcons();
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && fileChanges_) {
    Run([this] { fileChanges_->WindowActivated(); });
  }
}

void TMainForm::UpdateToolIcons() {
  if (!ToolItems[kToolCount - 1]) return;  // not made yet
  const QColor color = palette().color(QPalette::ButtonText);
  for (int k = 0; k < kToolCount; ++k) {
    const QIcon icon = ToolIcon(static_cast<TileCanvas::Tool>(k), color);
    ToolItems[k]->setIcon(icon);
    ToolButtons[k]->setIcon(icon);
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (placed_) return;
  placed_ = true;
  if (QWindow* window = windowHandle()) {
    connect(window, &QWindow::screenChanged, this, [this] { UpdateZoomActions(); });
  }
}

void TMainForm::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  CheckFrame();
}

void TMainForm::CheckFrame() {
  // A desktop frames a window as it maps it, and may change the frame later.
  if (frameKnown_ && windowHandle() && windowHandle()->frameMargins() != fittedFrame_) FrameKnown();
}

void TMainForm::FrameKnown() {
  frameKnown_ = true;
  fittedFrame_ = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  // The zoom asked for, with the real frame in place of the guess.
  FitZoom();
}

template <typename Handler>
void TMainForm::Command(Handler handler, SelectionUse selection) {
  Run([&] {
    if (selection == SelectionUse::Drop || !DrawBox->HasSelection()) DrawBox->EndStroke();
    document_.EndRename();
    if constexpr (std::is_member_function_pointer_v<Handler>) {
      (this->*handler)();
    } else {
      handler();
    }
  });
}

template <typename Handler>
QAction* TMainForm::MakeAction(const QString& text, const QKeySequence& shortcut, Handler handler,
                               SelectionUse selection) {
  auto* action = new QAction(text, this);
  action->setShortcut(shortcut);
  // The key shows beside the item wherever its menu opens, also where the
  // platform leaves keys out of menus that are not the menu bar's.
  action->setShortcutVisibleInContextMenu(true);
  connect(action, &QAction::triggered, this,
          [this, handler, selection] { Command(handler, selection); });
  return action;
}

struct TMainForm::TileCommand {
  enum class Place { Replace, After };  // the selected tile, or a new one after it
  QAction* TMainForm::*action;
  const char* text;  // of the menu item, to translate
  QKeyCombination key;
  const char* label;  // of the step in the edit history, as it keeps it
  Place place;
  Tile (*make)(const Tile& selected, ColorIndex colour);
};

namespace {

// A tool of the selected tile alone.
template <Tile (*Tool)(const Tile&)>
Tile Apply(const Tile& selected, ColorIndex) {
  return Tool(selected);
}

}  // namespace

// In the order the Tile menu lists them.
const TMainForm::TileCommand TMainForm::kTileCommands[] = {
    {&TMainForm::FlipHorizontalMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "Flip &Horizontal"),
     Qt::SHIFT | Qt::Key_H,
     "Flip Horizontal",  // no-tr: step label
     TileCommand::Place::Replace, Apply<FlipHorizontal>},
    {&TMainForm::FlipVerticalMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "Flip &Vertical"),
     Qt::SHIFT | Qt::Key_V,
     "Flip Vertical",  // no-tr: step label
     TileCommand::Place::Replace, Apply<FlipVertical>},
    {&TMainForm::RotateClockwiseMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "Rotate &Clockwise"),
     Qt::CTRL | Qt::Key_R,
     "Rotate Clockwise",  // no-tr: step label
     TileCommand::Place::Replace, Apply<RotateClockwise>},
    {&TMainForm::RotateCounterClockwiseMenu,
     QT_TRANSLATE_NOOP("kestrova::TMainForm", "Rotate C&ounter-clockwise"),
     Qt::CTRL | Qt::SHIFT | Qt::Key_R,
     "Rotate Counter-clockwise",  // no-tr: step label
     TileCommand::Place::Replace, Apply<RotateCounterClockwise>},
    {&TMainForm::ShiftLeftMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "Shift &Left"),
     Qt::SHIFT | Qt::Key_Left,
     "Shift Left",  // no-tr: step label
     TileCommand::Place::Replace, Apply<ShiftLeft>},
    {&TMainForm::ShiftRightMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "Shift &Right"),
     Qt::SHIFT | Qt::Key_Right,
     "Shift Right",  // no-tr: step label
     TileCommand::Place::Replace, Apply<ShiftRight>},
    {&TMainForm::ShiftUpMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "Shift &Up"),
     Qt::SHIFT | Qt::Key_Up,
     "Shift Up",  // no-tr: step label
     TileCommand::Place::Replace, Apply<ShiftUp>},
    {&TMainForm::ShiftDownMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "Shift &Down"),
     Qt::SHIFT | Qt::Key_Down,
     "Shift Down",  // no-tr: step label
     TileCommand::Place::Replace, Apply<ShiftDown>},
    {&TMainForm::InvertMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "&Invert"),
     Qt::CTRL | Qt::Key_I,
     "Invert",  // no-tr: step label
     TileCommand::Place::Replace, Apply<Invert>},
    {&TMainForm::ClearMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "Cl&ear"), Qt::Key_Delete,
     "Clear",  // no-tr: step label
     TileCommand::Place::Replace, [](const Tile&, ColorIndex) { return BlankTile(); }},
    {&TMainForm::FillMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "&Fill with Drawing Colour"),
     Qt::ALT | Qt::Key_Backspace,
     "Fill",  // no-tr: step label
     TileCommand::Place::Replace, [](const Tile&, ColorIndex colour) { return Filled(colour); }},
    {&TMainForm::InsertBlankMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "Insert &Blank Tile"),
     Qt::Key_Insert,
     "Insert Blank Tile",  // no-tr: step label
     TileCommand::Place::After, [](const Tile&, ColorIndex) { return BlankTile(); }},
    {&TMainForm::DuplicateMenu, QT_TRANSLATE_NOOP("kestrova::TMainForm", "Du&plicate Tile"),
     Qt::CTRL | Qt::Key_D,
     "Duplicate Tile",  // no-tr: step label
     TileCommand::Place::After, [](const Tile& selected, ColorIndex) { return selected; }},
};

void TMainForm::createActions() {
  const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
  NewMenu = MakeAction(tr("&New"), ctrl(Qt::Key_N), &TMainForm::NewMenuClick);
  OpenMenu = MakeAction(tr("&Open"), ctrl(Qt::Key_O), &TMainForm::OpenMenuClick);
  SaveMenu = MakeAction(tr("&Save"), ctrl(Qt::Key_S), &TMainForm::SaveMenuClick);
  SaveAsMenu = MakeAction(tr("Save &As..."), {}, &TMainForm::SaveAsMenuClick);
  ImportPictureMenu = MakeAction(tr("&Import Picture..."), {}, &TMainForm::ImportPictureMenuClick);
  ExportMenu = MakeAction(tr("&Export..."), {}, &TMainForm::ExportMenuClick);
  ExitMenu = MakeAction(tr("E&xit"), ctrl(Qt::Key_X), &TMainForm::ExitMenuClick);

  UndoMenu = MakeAction(UndoText({}), ctrl(Qt::Key_Z), &TMainForm::UndoMenuClick);
  RedoMenu = MakeAction(RedoText({}), ctrl(Qt::Key_Y), &TMainForm::RedoMenuClick);
  RedoMenu->setShortcuts({ctrl(Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  CopyMenu = MakeAction(tr("&Copy Selected"), ctrl(Qt::Key_C), &TMainForm::CopyMenuClick,
                        SelectionUse::Keep);
  PasteMenu = MakeAction(tr("&Paste into Selected Tile"), ctrl(Qt::Key_V),
                         &TMainForm::PasteMenuClick, SelectionUse::Keep);
  PasteAsNewMenu =
      MakeAction(tr("P&aste as New Tile"), ctrl(Qt::Key_B), &TMainForm::PasteAsNewMenuClick);

  for (const TileCommand& command : kTileCommands) {
    this->*command.action = MakeAction(tr(command.text), QKeySequence(command.key),
                                       [this, &command] { RunTileCommand(command); });
  }
  RemoveTileMenu =
      MakeAction(tr("Remove &Tile"), ctrl(Qt::Key_Delete), &TMainForm::RemoveTileButtonClick);
  MoveTileUpMenu = MakeAction(tr("&Move Tile Up"), QKeySequence(Qt::ALT | Qt::Key_Up),
                              &TMainForm::MoveTileUpButtonClick);
  MoveTileDownMenu = MakeAction(tr("Move Tile Do&wn"), QKeySequence(Qt::ALT | Qt::Key_Down),
                                &TMainForm::MoveTileDownButtonClick);
  GoToTileMenu =
      MakeAction(tr("&Go to Tile\u2026"), ctrl(Qt::Key_L), &TMainForm::GoToTileMenuClick);
  // The buttons' tooltips give the keys of the same commands.
  const std::pair<QPushButton*, QAction*> buttonKeys[] = {{RemoveTileButton, RemoveTileMenu},
                                                          {MoveTileUpButton, MoveTileUpMenu},
                                                          {MoveTileDownButton, MoveTileDownMenu}};
  for (const auto& [button, action] : buttonKeys) {
    //: A tooltip: a control's name, and in brackets its key
    button->setToolTip(tr("%1 (%2)").arg(button->accessibleName(),
                                         action->shortcut().toString(QKeySequence::NativeText)));
  }

  ShowGridMenu = MakeAction(tr("&Show Grid"), ctrl(Qt::Key_G), &TMainForm::ShowGridMenuClick);
  ShowGridMenu->setCheckable(true);
  ShowGridMenu->setChecked(true);
  PreviewMenu = MakeAction(tr("&Preview"), QKeySequence(Qt::Key_F3), &TMainForm::PreviewMenuClick);
  PreviewMenu->setCheckable(true);
  ZoomInMenu = MakeAction(tr("Zoom &In"), ctrl(Qt::Key_Plus), &TMainForm::ZoomInMenuClick);
  ZoomInMenu->setShortcuts({ctrl(Qt::Key_Plus), ctrl(Qt::Key_Equal)});
  ZoomOutMenu = MakeAction(tr("Zoom &Out"), ctrl(Qt::Key_Minus), &TMainForm::ZoomOutMenuClick);
  ActualSizeMenu = MakeAction(tr("&Actual Size"), ctrl(Qt::Key_0), &TMainForm::ActualSizeMenuClick);

  // The block sizes; each has an access key of its own in the submenu: a
  // digit, or a word where the digits are shared.
  auto* blockGroup = new QActionGroup(this);
  for (int k = 0; k < kBlockSizeCount; ++k) {
    const BlockSize size = kBlockSizes[k];
    BlockSizeItems[k] =
        MakeAction(tr(size.text), {}, [this, size] { SetBlockSize(size.across, size.down); });
    BlockSizeItems[k]->setCheckable(true);
    blockGroup->addAction(BlockSizeItems[k]);
  }
  BlockSizeItems[0]->setChecked(true);
  {
    const QSettings settings;
    SetBlockSize(settings.value(QLatin1String(kBlockAcrossKey), 1).toInt(),
                 settings.value(QLatin1String(kBlockDownKey), 1).toInt());
  }

  // The tools: one key each, shown in the menu and in the buttons' tooltips.
  auto* toolGroup = new QActionGroup(this);
  for (int k = 0; k < kToolCount; ++k) {
    const ToolItem& item = kToolItems[k];
    const auto tool = static_cast<TileCanvas::Tool>(k);
    ToolItems[k] =
        MakeAction(tr(item.text), QKeySequence(item.key), [this, tool] { DrawBox->SetTool(tool); });
    ToolItems[k]->setCheckable(true);
    ToolItems[k]->setIconVisibleInMenu(false);
    const QString name = tr(item.name);
    //: A tooltip: a control's name, and in brackets its key
    ToolItems[k]->setToolTip(
        tr("%1 (%2)").arg(name, QKeySequence(item.key).toString(QKeySequence::NativeText)));
    toolGroup->addAction(ToolItems[k]);
    // The button and the item are one choice.
    ToolButtons[k]->setToolTip(ToolItems[k]->toolTip());
    ToolButtons[k]->setAccessibleName(name);
    connect(ToolButtons[k], &QToolButton::clicked, ToolItems[k], &QAction::trigger);
    connect(ToolItems[k], &QAction::toggled, ToolButtons[k], &QToolButton::setChecked);
  }
  ToolItems[0]->setChecked(true);
  UpdateToolIcons();
  MirrorHorizontalMenu = MakeAction(tr("Mirror &Horizontally"), {}, [this] {
    DrawBox->SetMirror(MirrorHorizontalMenu->isChecked(), MirrorVerticalMenu->isChecked());
  });
  MirrorVerticalMenu = MakeAction(tr("Mirror &Vertically"), {}, [this] {
    DrawBox->SetMirror(MirrorHorizontalMenu->isChecked(), MirrorVerticalMenu->isChecked());
  });
  MirrorHorizontalMenu->setCheckable(true);
  MirrorVerticalMenu->setCheckable(true);

  // The digit keys choose the colours; where the top row gives & é " ' and
  // its digits need Shift (French AZERTY), those characters do as well.
  constexpr const char* kColourItems[] = {QT_TR_NOOP("&White"), QT_TR_NOOP("&Light Gray"),
                                          QT_TR_NOOP("&Dark Gray"), QT_TR_NOOP("&Black")};
  constexpr Qt::Key kTopRowKeys[] = {Qt::Key_Ampersand, Qt::Key_Eacute, Qt::Key_QuoteDbl,
                                     Qt::Key_Apostrophe};
  void (TMainForm::*colours[])() = {&TMainForm::Color1PanelClick, &TMainForm::Color2PanelClick,
                                    &TMainForm::Color3PanelClick, &TMainForm::Color4PanelClick};
  auto* colourGroup = new QActionGroup(this);
  for (int k = 0; k < 4; ++k) {
    ColorKeys[k] = MakeAction(tr(kColourItems[k]), {}, colours[k]);
    ColorKeys[k]->setShortcuts({QKeySequence(Qt::Key_1 + k), QKeySequence(kTopRowKeys[k])});
    ColorKeys[k]->setCheckable(true);
    colourGroup->addAction(ColorKeys[k]);
  }
  ColorKeys[tiles_.CurrentColor() & 3u]->setChecked(true);

  AboutMenu = MakeAction(tr("&About"), {}, &TMainForm::AboutMenuClick);
  // Keys of the window, also where no menu shows them.
  for (QAction* action :
       {UndoMenu, RedoMenu, PreviewMenu, RemoveTileMenu, MoveTileUpMenu, MoveTileDownMenu,
        GoToTileMenu, ZoomInMenu, ZoomOutMenu, ActualSizeMenu}) {
    addAction(action);
  }
  for (const TileCommand& command : kTileCommands) addAction(this->*command.action);
  for (QAction* action : ColorKeys) addAction(action);
  for (QAction* action : ToolItems) addAction(action);
}

void TMainForm::createMenus() {
  FileMenu = menuBar()->addMenu(tr("&File"));
  FileMenu->addAction(NewMenu);
  FileMenu->addAction(OpenMenu);
  FileMenu->addAction(SaveMenu);
  FileMenu->addAction(SaveAsMenu);
  RecentMenu = FileMenu->addMenu(tr("Open &Recent"));
  connect(RecentMenu, &QMenu::aboutToShow, this, [this] { Run([this] { FillRecentMenu(); }); });
  FillRecentMenu();
  FileMenu->addSeparator();
  FileMenu->addAction(ImportPictureMenu);
  FileMenu->addAction(ExportMenu);
  FileMenu->addSeparator();
  FileMenu->addAction(ExitMenu);

  EditMenu = menuBar()->addMenu(tr("&Edit"));
  EditMenu->addAction(UndoMenu);
  EditMenu->addAction(RedoMenu);
  EditMenu->addSeparator();
  EditMenu->addAction(CopyMenu);
  EditMenu->addAction(PasteMenu);
  EditMenu->addAction(PasteAsNewMenu);
  connect(EditMenu, &QMenu::aboutToShow, this, [this] { Run([this] { EditMenuClick(); }); });

  TileMenu = menuBar()->addMenu(tr("&Tile"));
  bool inserting = false;
  for (const TileCommand& command : kTileCommands) {
    // The commands that put a tile in come after those that change one.
    const bool inserts = command.place == TileCommand::Place::After;
    if (inserts && !inserting) TileMenu->addSeparator();
    inserting = inserts;
    TileMenu->addAction(this->*command.action);
  }
  TileMenu->addAction(RemoveTileMenu);
  TileMenu->addAction(MoveTileUpMenu);
  TileMenu->addAction(MoveTileDownMenu);
  TileMenu->addAction(GoToTileMenu);
  TileMenu->addSeparator();
  ColorMenu = TileMenu->addMenu(tr("Dr&awing Colour"));
  for (QAction* action : ColorKeys) ColorMenu->addAction(action);

  ViewMenu = menuBar()->addMenu(tr("&View"));
  ViewMenu->addAction(ShowGridMenu);
  ViewMenu->addAction(PreviewMenu);
  BlockMenu = ViewMenu->addMenu(tr("&Block"));
  for (QAction* action : BlockSizeItems) BlockMenu->addAction(action);
  ViewMenu->addAction(MirrorHorizontalMenu);
  ViewMenu->addAction(MirrorVerticalMenu);
  ViewMenu->addSeparator();
  ViewMenu->addAction(ZoomInMenu);
  ViewMenu->addAction(ZoomOutMenu);
  ViewMenu->addAction(ActualSizeMenu);

  ToolsMenu = menuBar()->addMenu(tr("T&ools"));
  for (QAction* action : ToolItems) ToolsMenu->addAction(action);

  HelpMenu = menuBar()->addMenu(tr("&Help"));
  HelpMenu->addAction(AboutMenu);
  // The Paste items are brought up to date when the menu opens and before
  // their keys run; asking the clipboard now would make start-up wait on
  // whichever program owns it.
  PasteMenu->setEnabled(false);
  PasteAsNewMenu->setEnabled(false);
  UpdateHistoryActions();
}

QFileDialog* TMainForm::OpenFileDialog() {
  if (OpenDialog) return OpenDialog;
  OpenDialog = new QFileDialog(this, tr("Open"));
  OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
  OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog->setFileMode(QFileDialog::AnyFile);
  // Open reads every kind of file Save writes, and pictures, whatever their
  // names say.
  QStringList openFilters = {tr("All tile files (*.t16 *.89z *.9xz *.v2y)")};
  for (FileFormat format : kAllFormats) openFilters << FormatFilter(format);
  openFilters << PicturesFilter() << AllFilesFilter();
  OpenDialog->setNameFilters(openFilters);
  // The dialogs start in the folder used last, also after a restart.
  const QString folder = recent_.LastFolder();
  if (!folder.isEmpty()) OpenDialog->setDirectory(folder);
  return OpenDialog;
}

QFileDialog* TMainForm::SaveFileDialog() {
  if (SaveDialog) return SaveDialog;
  SaveDialog = new QFileDialog(this, tr("Save As"));
  SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog->setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (FileFormat format : kAllFormats) filters << FormatFilter(format);
  SaveDialog->setNameFilters(filters);
  SaveDialog->setDefaultSuffix(QStringLiteral("t16"));
  const QString folder = recent_.LastFolder();
  if (!folder.isEmpty()) SaveDialog->setDirectory(folder);
  connect(SaveDialog, &QFileDialog::filterSelected, this,
          [this](const QString& filter) { Run([&] { SaveDialogTypeChange(filter); }); });
  return SaveDialog;
}

QString TMainForm::VariableName() const {
  const std::string& name = document_.Name();
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

void TMainForm::ShowName() {
  const QString name = VariableName();
  if (!VarNameEdit || VarNameEdit->text() == name) return;
  showingName_ = true;
  VarNameEdit->setText(name);
  showingName_ = false;
}

QString TMainForm::DocumentPath() const {
  return QString::fromStdString(document_.Path());
}

void TMainForm::ShowError(const QString& description) {
  QString text = description;
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok,
                  this);
  box.exec();
}

void TMainForm::ShowWarning(const QString& text) {
  QMessageBox box(QMessageBox::Warning, tr("Error"), text, QMessageBox::Ok, this);
  box.exec();
}

void TMainForm::ShowInformation(const QString& text) {
  QMessageBox box(QMessageBox::Information, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok,
                  this);
  box.exec();
}

// ---------------------------------------------------------------------------
// Views

void TMainForm::DocumentChanged(const Change& change) {
  const bool syncing = syncingList_;
  syncingList_ = true;
  if (change.rows != Change::Rows::Unchanged || change.currentChanged) {
    SyncListSelection();
    UpdateTileActions();
  }
  if (change.savedChanged) UpdateTitle();
  if (!DrawBox->Drawing()) ScheduleRecovery();
  if (BlockChanged(change)) {
    DrawBox->update();
    if (Preview && Preview->isVisible()) Preview->update();
  }
  syncingList_ = syncing;
}

bool TMainForm::BlockChanged(const Change& change) const {
  if (change.gridChanged || change.rows != Change::Rows::Unchanged) return true;
  if (!change.tilesChanged) return false;
  const std::size_t first = tiles_.Current();
  const auto places = static_cast<std::size_t>(blockAcross_ * blockDown_);
  return change.firstTile < first + places && change.lastTile >= first;
}

Block TMainForm::CurrentBlock() const {
  return Block(tiles_.Tiles(), tiles_.Current(), blockAcross_, blockDown_);
}

void TMainForm::SetBlockSize(int across, int down) {
  const auto size =
      std::find_if(std::begin(kBlockSizes), std::end(kBlockSizes),
                   [&](const BlockSize& s) { return s.across == across && s.down == down; });
  if (size == std::end(kBlockSizes)) return;
  BlockSizeItems[size - std::begin(kBlockSizes)]->setChecked(true);
  if (across == blockAcross_ && down == blockDown_) return;
  blockAcross_ = across;
  blockDown_ = down;
  TileListItems->SetBlockTiles(across * down);
  QSettings settings;
  settings.setValue(QLatin1String(kBlockAcrossKey), across);
  settings.setValue(QLatin1String(kBlockDownKey), down);
  // The grid shows the block at the largest zoom at which it fits, and keeps
  // that zoom for the next block; cells smaller than the actual size are
  // only for the block that needs them.
  FitZoom();
  zoom_ = std::max(CellSize(), kGridCell);
  if (Preview) Preview->FitBlock();
  emit blockSizeChanged(across, down);
}

void TMainForm::SyncListSelection() {
  const bool syncing = syncingList_;
  syncingList_ = true;
  const QModelIndex current = TileListItems->index(static_cast<int>(tiles_.Current()));
  TileList->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
  if (!followingList_) TileList->scrollTo(current);
  syncingList_ = syncing;
}

// ---------------------------------------------------------------------------
// Colours and the tile list

void TMainForm::SelectColor(ColorIndex color) {
  tiles_.SetCurrentColor(color);
  SwatchPanel* swatches[] = {Color1Panel, Color2Panel, Color3Panel, Color4Panel};
  swatches[color & 3u]->setChecked(true);
  Selection->setGeometry(layout_.selections[color & 3u]);
  ColorKeys[color & 3u]->setChecked(true);
}

void TMainForm::TileListClick(int row) {
  if (row >= 0) tiles_.Select(static_cast<std::size_t>(row));
}

void TMainForm::GoToTileMenuClick() {
  GoToTileDialog dialog(this, static_cast<int>(tiles_.Count()),
                        static_cast<int>(tiles_.Current()) + 1);
  if (dialog.exec() != QDialog::Accepted || dialog.Number() == 0) return;
  TileListClick(dialog.Number() - 1);
  // Also when it was selected already but scrolled out of sight.
  TileList->scrollTo(TileListItems->index(static_cast<int>(tiles_.Current())));
}

void TMainForm::TileListMove(int from, int to) {
  if (from < 0 || to < 0) return;
  history_.MoveTile("Move Tile",  // no-tr: step label
                    static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

void TMainForm::InsertOrRefuse(const char* label, std::size_t at, const std::vector<Tile>& tiles) {
  if (history_.InsertTiles(label, at, tiles).refused) {
    ShowWarning(tr("A tile set holds at most %L1 tiles.").arg(TileSet::kMaxTiles));
  }
}

void TMainForm::AddTileClick() {
  InsertOrRefuse("Add Tile", tiles_.Count(), {BlankTile()});  // no-tr: step label
}
void TMainForm::RemoveTileButtonClick() {
  history_.RemoveTiles("Remove Tile", tiles_.Current(), 1);  // no-tr: step label
}
void TMainForm::MoveTileUpButtonClick() {
  if (tiles_.Current() > 0) {
    history_.MoveTile("Move Up", tiles_.Current(), tiles_.Current() - 1);  // no-tr: step label
  }
}
void TMainForm::MoveTileDownButtonClick() {
  if (tiles_.Current() + 1 < tiles_.Count()) {
    history_.MoveTile("Move Down", tiles_.Current(), tiles_.Current() + 1);  // no-tr: step label
  }
}

// ---------------------------------------------------------------------------
// Edit history and tile tools

void TMainForm::UpdateHistoryActions() {
  if (!UndoMenu) return;
  const QString undo = UndoText(history_.UndoLabel());
  const QString redo = RedoText(history_.RedoLabel());
  if (UndoMenu->text() != undo) UndoMenu->setText(undo);
  if (RedoMenu->text() != redo) RedoMenu->setText(redo);
  UndoMenu->setEnabled(history_.CanUndo());
  RedoMenu->setEnabled(history_.CanRedo());
}

void TMainForm::UpdateTileActions() {
  const std::size_t count = tiles_.Count(), current = tiles_.Current();
  const std::pair<QAction*, QPushButton*> commands[] = {{RemoveTileMenu, RemoveTileButton},
                                                        {MoveTileUpMenu, MoveTileUpButton},
                                                        {MoveTileDownMenu, MoveTileDownButton}};
  const bool useful[] = {count > 1, current > 0, current + 1 < count};
  for (std::size_t k = 0; k < std::size(commands); ++k) {
    commands[k].first->setEnabled(useful[k]);
    commands[k].second->setEnabled(useful[k]);
  }
}

void TMainForm::UndoMenuClick() {
  document_.Undo();
}

void TMainForm::RedoMenuClick() {
  document_.Redo();
}

void TMainForm::RunTileCommand(const TileCommand& command) {
  const Tile tile = command.make(tiles_.CurrentTileData(), tiles_.CurrentColor());
  if (command.place == TileCommand::Place::After) {
    InsertOrRefuse(command.label, tiles_.Current() + 1, {tile});
  } else {
    history_.SetTile(command.label, tiles_.Current(), tile);
  }
}

void TMainForm::PreviewMenuClick() {
  if (!PreviewMenu->isChecked()) {
    if (Preview) Preview->hide();
    return;
  }
  if (!Preview) {
    Preview = new PreviewWindow(this, [this] { return DrawBox->ShownBlock(); });
    connect(Preview, &PreviewWindow::closed, this, [this] { PreviewMenu->setChecked(false); });
  }
  // Beside the main window where there is room, and wholly on its screen.
  // Until the preview is shown its frame is taken to be like this window's.
  const QRect area = ScreenArea();
  const QSize decoration = frameGeometry().size() - geometry().size();
  if (!Preview->isVisible()) {
    Preview->move(PlaceBeside(frameGeometry(), Preview->size() + decoration, area, kPreviewGap));
  }
  Preview->show();
  if (const QPoint to = FitInside(Preview->frameGeometry(), area);
      to != Preview->frameGeometry().topLeft()) {
    Preview->move(to);
  }
  Preview->update();
}

// ---------------------------------------------------------------------------
// The variable name

void TMainForm::VarNameEditExit(Qt::FocusReason reason) {
  // Whatever takes the focus, the typing into the box so far is one step.
  document_.EndRename();
  // Focus that leaves the window (another window, a dialog, a menu) comes
  // back by itself; only moving to another control here is leaving the box.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  if (!VarNameEdit->text().isEmpty() || nameErrorPending_) return;
  nameErrorPending_ = true;
  QTimer::singleShot(0, this, [this] { Run([this] { ShowNameError(); }); });
}

void TMainForm::ShowNameError() {
  if (VarNameEdit->text().isEmpty()) {
    ShowWarning(tr("The variable's name must be at least one char"));
    VarNameEdit->setFocus(Qt::OtherFocusReason);
  }
  nameErrorPending_ = false;
}

// ---------------------------------------------------------------------------
// File commands

bool TMainForm::MaybeSave() {
  if (!IsModified()) return true;
  QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle),
                  tr("Do you want to save your work before continuing?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  switch (box.exec()) {
    case QMessageBox::Yes:
      // Only work that was really saved may be let go.
      return SaveMenuClick();
    case QMessageBox::No:
      // The work is let go, but it is still in the window until a command
      // really replaces it (or the window closes), and so is its recovery
      // copy: the Open dialog may yet be cancelled.
      return true;
    default:
      return false;
  }
}

void TMainForm::NewMenuClick() {
  if (!MaybeSave()) return;
  document_.Reset();
  UpdateTitle();
}

void TMainForm::OpenMenuClick() {
  if (!MaybeSave()) return;
  QFileDialog* dialog = OpenFileDialog();
  if (dialog->exec() != QDialog::Accepted) return;
  recent_.SetLastFolder(dialog->directory().absolutePath());
  OpenFile(dialog->selectedFiles().value(0));
}

// The variable name a picture's file name gives: its letters and digits
// from the first letter on, at most 8 of them; empty when it has no letter.
QString NameFromFileName(const QString& path) {
  QString name;
  for (const QChar c : QFileInfo(path).completeBaseName()) {
    if (name.size() == 8) break;
    const char latin = c.toLatin1();
    if (c.unicode() < 0x80 && IsAcceptedNameCharacter(latin, name.isEmpty())) name += c;
  }
  return name;
}

bool TMainForm::OpenFile(const QString& path) {
  InputContents read;
  try {
    read = ReadInput(QFile::encodeName(path).toStdString(), {});
  } catch (const BadFileSize&) {
    //: %1 is the file's path in quotes
    ShowWarning(tr("Bad file size: %1.").arg(Quoted(path)));
    return false;
  } catch (const BadCalculatorFile& error) {
    //: %1 is the file's path in quotes, %2 what is wrong with it (in English)
    ShowWarning(tr("Could not open %1: %2.").arg(Quoted(path), Described(error)));
    return false;
  } catch (const BadPicture& error) {
    //: %1 is the file's path in quotes, %2 what is wrong with it (in English)
    ShowWarning(tr("Could not open %1: %2.").arg(Quoted(path), Described(error)));
    return false;
  } catch (const UnknownInput& error) {
    ShowWarning(tr("Could not open %1: %2.").arg(Quoted(path), Described(error)));
    return false;
  } catch (const FileError& error) {
    ShowError(tr("Could not open %1: %2.").arg(Quoted(path), Described(error)));
    return false;
  }
  if (read.kind == InputKind::Picture) return OpenPicture(path, std::move(read.picture));
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (!fileChanges_->MayOpen(absolute)) return false;
  DocumentContents& contents = read.document;
  document_.Open(std::move(contents.tiles), contents.name, absolute.toStdString(), contents.format);
  fileChanges_->Track(absolute);
  ShowName();
  recent_.Add(path);
  UpdateTitle();
  return true;
}

bool TMainForm::OpenPicture(const QString& path, ImportResult&& picture) {
  // Cut as Import Picture cuts it, with nothing skipped; ImportPicture has
  // refused a picture smaller than a tile.
  if (picture.tiles.size() > TileSet::kMaxTiles) {
    ShowWarning(tr("The picture holds %L1 tiles, but a tile set holds at most %L2 tiles.")
                    .arg(picture.tiles.size())
                    .arg(TileSet::kMaxTiles));
    return false;
  }
  // A new document that has no file yet: Save asks where, and the picture is
  // left as it is. No undo or redo makes it saved.
  const QString name = NameFromFileName(path);
  document_.OpenUnsaved(std::move(picture.tiles),
                        name.isEmpty() ? document_.Name() : name.toLatin1().toStdString(), {},
                        document_.Format());
  ShowName();
  recent_.Add(path);
  UpdateTitle();
  if (picture.droppedColumns > 0 || picture.droppedRows > 0) {
    // One plural form goes with the columns; the rows' number is 1 or not.
    const int columns = picture.droppedColumns;
    ShowInformation(
        picture.droppedRows == 1
            //: %n is a number of columns of pixels (0 to 15)
            ? tr("Only whole 16 x 16 tiles were taken from the picture: %n columns and 1 row of "
                 "pixels at the right and bottom of the picture were left out.",
                 nullptr, columns)
            //: %n is a number of columns of pixels (0 to 15), %L1 one of rows (0 or 2 to 15)
            : tr("Only whole 16 x 16 tiles were taken from the picture: %n columns and %L1 rows "
                 "of pixels at the right and bottom of the picture were left out.",
                 nullptr, columns)
                  .arg(picture.droppedRows));
  }
  return true;
}

bool TMainForm::SaveMenuClick() {
  if (document_.Path().empty()) return SaveAsMenuClick();
  // Another program's change is not written over without a word.
  switch (fileChanges_->BeforeSave()) {
    case FileChangeController::SaveAnswer::Write:
      break;
    case FileChangeController::SaveAnswer::SaveAs:
      return SaveAsMenuClick();
    case FileChangeController::SaveAnswer::Cancel:
      return false;
  }
  return SaveToFile(DocumentPath(), DocumentFormat());
}

bool TMainForm::RefuseEmptyName() {
  if (!VariableName().isEmpty()) return false;
  ShowWarning(tr("The variable's name must be at least one char"));
  VarNameEdit->setFocus(Qt::OtherFocusReason);
  return true;
}

bool TMainForm::SaveAsMenuClick() {
  if (RefuseEmptyName()) return false;
  QFileDialog* dialog = SaveFileDialog();
  if (!document_.Path().empty()) {
    // A document that has a file starts there, with its name and type.
    const QFileInfo file(DocumentPath());
    dialog->setDirectory(file.absolutePath());
    dialog->selectNameFilter(FormatFilter(DocumentFormat()));
    dialog->setDefaultSuffix(QString::fromLatin1(Extension(DocumentFormat())));
    dialog->selectFile(file.fileName());
  }
  if (dialog->exec() != QDialog::Accepted) return false;
  recent_.SetLastFolder(dialog->directory().absolutePath());
  const QString typed = dialog->selectedFiles().value(0);
  const qsizetype type = dialog->nameFilters().indexOf(dialog->selectedNameFilter());
  if (typed.isEmpty() || type < 0) return false;
  // A name that ends in another type's extension is written as that type;
  // any other name gets the chosen type's extension.
  const SaveTarget target = ChooseSaveTarget(QFile::encodeName(typed).toStdString(),
                                             kAllFormats[static_cast<std::size_t>(type)]);
  const QString path = QFile::decodeName(QByteArray::fromStdString(target.path));
  if (path != typed && QFileInfo::exists(path)) {
    // The dialog asked about the name as it was typed, not this one.
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle),
                    //: %1 is the file's path in quotes
                    tr("%1 already exists. Do you want to replace it?").arg(Quoted(path)),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) return false;
  }
  return SaveToFile(path, target.format);
}

void TMainForm::SaveDialogTypeChange(const QString& filter) {
  const qsizetype type = SaveDialog->nameFilters().indexOf(filter);
  if (type < 0) return;
  SwitchExtension(SaveDialog,
                  QString::fromLatin1(Extension(kAllFormats[static_cast<std::size_t>(type)])));
}

bool TMainForm::SaveToFile(const QString& path, FileFormat format) {
  if (RefuseEmptyName()) return false;
  const QString name = VariableName();
  QString unconfirmed;
  try {
    WriteDocument(QFile::encodeName(path).toStdString(), format, name.toLatin1().toStdString(),
                  tiles_.Tiles());
  } catch (const UnconfirmedWrite& error) {
    // The file is in place; only its folder could not be flushed.
    //: %1 is the file's path in quotes, %2 the system's error (in English)
    unconfirmed = tr("%1 was saved, but the system could not confirm that it is on disk: %2.")
                      .arg(Quoted(path), Described(error));
  } catch (const TooManyTiles& refusal) {
    ShowWarning(ErrorText(refusal.what()));
    return false;
  } catch (const BadVariableName& refusal) {
    ShowWarning(ErrorText(refusal.what()));
    VarNameEdit->setFocus(Qt::OtherFocusReason);
    return false;
  } catch (const FileError& error) {
    //: %1 is the file's path in quotes, %2 the system's error (in English)
    ShowError(tr("Could not save %1: %2.").arg(Quoted(path), Described(error)));
    return false;
  }
  const QString absolute = QFileInfo(path).absoluteFilePath();
  document_.MarkSaved(absolute.toStdString(), format);
  fileChanges_->Track(absolute);
  recent_.Add(path);
  UpdateTitle();
  if (!unconfirmed.isEmpty()) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kAppTitle), unconfirmed,
                    QMessageBox::Ok, this);
    box.exec();
  }
  return true;
}

void TMainForm::UpdateTitle() {
  // The desktop shows the file's name, its own way of marking unsaved
  // changes and the program's name. A document without a file is just
  // "Kestrova", or, once it holds unsaved work, "Untitled" with the marker.
  if (document_.Path().empty()) {
    const bool modified = IsModified();
    setWindowModified(false);
    setWindowFilePath(QString());
    //: The window's title for new work; [*] is where the unsaved mark goes.
    setWindowTitle(modified ? tr("Untitled[*]") : QString::fromLatin1(kAppTitle));
    setWindowModified(modified);
  } else {
    setWindowTitle(QString());
    setWindowFilePath(DocumentPath());
    setWindowModified(IsModified());
  }
  // Work restored from a recovery copy, a new document, a picture opened:
  // the file watched is the document's own.
  if (fileChanges_) fileChanges_->Follow(DocumentPath());
  ScheduleRecovery();
}

void TMainForm::FillRecentMenu() {
  RecentMenu->clear();
  const QStringList files = recent_.Files();
  for (int i = 0; i < files.size(); ++i) {
    const QString file = files[i];
    QAction* action = RecentMenu->addAction(
        QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(file)));
    connect(action, &QAction::triggered, this,
            [this, file] { Command([this, file] { OpenRecentFile(file); }); });
  }
  RecentMenu->addSeparator();
  QAction* clear = RecentMenu->addAction(tr("&Clear Recent"));
  clear->setEnabled(!files.isEmpty());
  connect(clear, &QAction::triggered, this,
          [this] { Command([this] { ClearRecentMenuClick(); }); });
  RecentMenu->setEnabled(true);
}

void TMainForm::OpenRecentFile(const QString& path) {
  if (!QFileInfo::exists(path)) {
    recent_.Remove(path);
    FillRecentMenu();
    //: %1 is the file's path in quotes
    ShowWarning(tr("%1 is no longer there; it was taken off the recent files.").arg(Quoted(path)));
    return;
  }
  if (!MaybeSave()) return;
  OpenFile(path);
}

void TMainForm::ClearRecentMenuClick() {
  recent_.Clear();
  FillRecentMenu();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  const QString path = urls.first().toLocalFile();
  // The drop ends before the file opens: the question and the messages of
  // Open are not shown in the middle of the drag.
  QTimer::singleShot(0, this, [this, path] {
    Command([this, path] {
      if (MaybeSave()) OpenFile(path);
    });
  });
}

void TMainForm::ExitMenuClick() {
  close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  Run([&] {
    // A stroke, a shape or a moved selection still in progress is work too:
    // it ends as one step first, and the question then counts it.
    DrawBox->EndStroke();
    mayClose = MaybeSave();
  });
  if (mayClose) {
    // A normal end leaves no recovery copy behind.
    if (recovery_) recovery_->Close();
    StorePendingCellSize();
    event->accept();
  } else {
    event->ignore();
  }
}

// ---------------------------------------------------------------------------
// Clipboard

void TMainForm::EditMenuClick() {
  const bool canPaste = ClipboardHasTileOrPicture();
  CopyMenu->setEnabled(true);
  PasteMenu->setEnabled(canPaste);
  PasteAsNewMenu->setEnabled(canPaste);
}

void TMainForm::CopyMenuClick() {
  // With a selection on the grid, its pixels are what is copied.
  if (DrawBox->HasSelection()) {
    CopyPixelsToClipboard(DrawBox->SelectionPixels());
    return;
  }
  CopyTileToClipboard(tiles_.CurrentTileData());
}

std::vector<Tile> TMainForm::TilesToPaste() {
  try {
    return TilesFromClipboard();
  } catch (const BadPicture& error) {
    //: %1 is what is wrong with the picture (in English)
    ShowWarning(tr("Could not paste the picture: %1.").arg(Described(error)));
    return {};
  }
}

void TMainForm::PasteMenuClick() {
  // With a selection on the grid, the paste lands in it, at its top left.
  if (const std::optional<CellRect> selection = DrawBox->Selection()) {
    std::optional<ClipboardPixels> taken;
    try {
      taken = PixelsFromClipboard(selection->width, selection->height);
    } catch (const BadPicture& error) {
      ShowWarning(tr("Could not paste the picture: %1.").arg(Described(error)));
      return;
    }
    if (!taken) return;
    DrawBox->PasteIntoSelection(taken->pixels, "Paste");  // no-tr: step label
    // The paste is done; what did not fit the selection is told after it.
    const Pixels& pixels = taken->pixels;
    if (pixels.width < taken->wholeWidth || pixels.height < taken->wholeHeight) {
      //: %L1 x %L2 is the part pasted, %L3 x %L4 the whole picture or tile, in pixels
      ShowInformation(tr("Only the top left %L1 × %L2 pixels of the %L3 × %L4 on the clipboard "
                         "fit the selection and were pasted; the rest was left out.")
                          .arg(pixels.width)
                          .arg(pixels.height)
                          .arg(taken->wholeWidth)
                          .arg(taken->wholeHeight));
    }
    return;
  }
  const std::vector<Tile> tiles = TilesToPaste();
  if (tiles.empty()) return;
  // A picture's first cell is the tile: the one at its top left.
  const Tile& tile = tiles.front();
  // Pasting a tile over an equal one changes nothing: no step, nothing to save.
  history_.SetTile("Paste", tiles_.Current(), tile);  // no-tr: step label
  if (tiles.size() > 1) {
    // A picture within the limits holds far fewer tiles than an int counts.
    const auto leftOut = static_cast<int>(tiles.size() - 1);
    //: %n is the number of the picture's other 16 x 16 tiles, which were not pasted
    ShowInformation(
        tr("Only the tile at the top left of the picture was pasted; the %n other "
           "tiles it holds were left out. Paste as New Tile takes them all.",
           nullptr, leftOut));
  }
}

void TMainForm::PasteAsNewMenuClick() {
  const std::vector<Tile> tiles = TilesToPaste();
  if (tiles.empty()) return;
  InsertOrRefuse("Paste as New Tile", tiles_.Count(), tiles);  // no-tr: step label
}

// ---------------------------------------------------------------------------
// View, Help and the icon

void TMainForm::ShowGridMenuClick() {
  DrawBox->SetShowGrid(ShowGridMenu->isChecked());
}

void TMainForm::AboutMenuClick() {
  QMessageBox box(QMessageBox::Information, tr("Grayscale 16x16 Kestrova"),
                  //: %1 is the version number
                  tr("Kestrova version %1\nTiles for the TI-89, TI-92 Plus and Voyage 200, by "
                     "the Kestrova developers.")
                      .arg(QString::fromLatin1(kVersion)),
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
  // Once the window shows, the desktop has framed it.
  if (type == QEvent::Expose && !frameKnown_ && placed_ && watched == windowHandle() &&
      windowHandle()->isExposed()) {
    QTimer::singleShot(0, this, [this] { FrameKnown(); });
  }
  // From the name box taking the focus to its losing it, what is typed is
  // one renaming.
  if (type == QEvent::FocusIn && watched == VarNameEdit) document_.BeginRename();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const QKeySequence pressed(key->keyCombination());
  QAction* const windowActions[] = {NewMenu,    OpenMenu,    SaveMenu,       ExitMenu,
                                    CopyMenu,   PasteMenu,   PasteAsNewMenu, ShowGridMenu,
                                    ZoomInMenu, ZoomOutMenu, ActualSizeMenu};
  for (QAction* action : windowActions) {
    if (!action->shortcuts().contains(pressed)) continue;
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
  // The window's other keys are the name box's while it has the focus: it
  // types, deletes and undoes typing with them.
  if (type == QEvent::ShortcutOverride && widget == VarNameEdit) {
    for (QAction* action : actions()) {
      if (action->shortcuts().contains(pressed)) {
        event->accept();
        return true;
      }
    }
  }
  return false;
}

}  // namespace kestrova
