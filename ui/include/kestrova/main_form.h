// The editor's one window. It owns the document and binds every control and
// menu command to an operation of the document or the file formats, then
// repaints what the operation reports as changed. The name box shows the
// document's name.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMargins>
#include <QString>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "kestrova/block.h"
#include "kestrova/controls.h"
#include "kestrova/edit_history.h"
#include "kestrova/file_format.h"
#include "kestrova/messages.h"
#include "kestrova/recent_files.h"
#include "kestrova/tile_canvas.h"
#include "kestrova/tile_document.h"
#include "kestrova/tile_list_view.h"
#include "kestrova/tile_set.h"
#include "kestrova/window_layout.h"

class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace kestrova {
class FileChangeController;
class ExportDialog;
class RecoveryController;
class ImportPictureDialog;
struct ImportResult;
class PreviewWindow;
class WindowSlot;
}  // namespace kestrova

namespace kestrova {

// The icon of the application itself.
QIcon ApplicationIcon();

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Document state.
  const kestrova::Document& Document() const { return document_; }
  // The tiles of the document.
  const TileSet& Tiles() const { return document_.Tiles(); }
  const EditHistory& History() const { return document_.History(); }
  QString DocumentPath() const;
  FileFormat DocumentFormat() const { return document_.Format(); }
  QString VariableName() const;
  // Whether there is work that was not saved: tiles or the variable name.
  bool IsModified() const { return document_.IsModified(); }
  bool Drawing() const { return DrawBox->Drawing(); }
  int IconFrame() const { return iconFrame_; }
  const QString& TileClipboardFormat() const { return tileClipboardFormat_; }
  const QIcon& FrameIcon(int frame) const { return frame == 0 ? icon1_ : icon2_; }

  // The block being edited: BlockAcross() x BlockDown() tiles from the
  // selected one on, laid out row by row. View > Block chooses its size, which
  // is kept for the next run.
  int BlockAcross() const { return blockAcross_; }
  int BlockDown() const { return blockDown_; }
  kestrova::Block CurrentBlock() const;
  // One of the sizes View > Block offers; others are ignored.
  void SetBlockSize(int across, int down);

  // Controls.
  QFrame* TilePanel = nullptr;
  TileCanvas* DrawBox = nullptr;
  SwatchPanel* Color1Panel = nullptr;
  SwatchPanel* Color2Panel = nullptr;
  SwatchPanel* Color3Panel = nullptr;
  SwatchPanel* Color4Panel = nullptr;
  ChoiceGroup* ColorGroup = nullptr;  // the four swatches
  SelectionFrame* Selection = nullptr;
  TileListView* TileList = nullptr;
  TileListModel* TileListItems = nullptr;
  QPushButton* AddTileButton = nullptr;
  QPushButton* RemoveTileButton = nullptr;
  QPushButton* MoveTileUpButton = nullptr;
  QPushButton* MoveTileDownButton = nullptr;
  QLabel* VarNameLabel = nullptr;
  VarNameEditBox* VarNameEdit = nullptr;
  QTimer* IconTimer = nullptr;
  PreviewWindow* Preview = nullptr;             // made when first shown
  QFileDialog* OpenDialog = nullptr;            // made when first used
  QFileDialog* SaveDialog = nullptr;            // made when first used
  ImportPictureDialog* ImportDialog = nullptr;  // made when first used
  ExportDialog* ExportFileDialog = nullptr;     // made when first used

  // Menus.
  QMenu* FileMenu = nullptr;
  QMenu* EditMenu = nullptr;
  QMenu* TileMenu = nullptr;
  QMenu* ViewMenu = nullptr;
  QMenu* ToolsMenu = nullptr;
  QMenu* HelpMenu = nullptr;
  QAction* NewMenu = nullptr;
  QAction* OpenMenu = nullptr;
  QAction* SaveMenu = nullptr;
  QAction* SaveAsMenu = nullptr;
  QMenu* RecentMenu = nullptr;
  QAction* ImportPictureMenu = nullptr;
  QAction* ExportMenu = nullptr;
  QAction* ExitMenu = nullptr;
  QAction* UndoMenu = nullptr;
  QAction* RedoMenu = nullptr;
  QAction* CopyMenu = nullptr;
  QAction* PasteMenu = nullptr;
  QAction* PasteAsNewMenu = nullptr;
  QAction* FlipHorizontalMenu = nullptr;
  QAction* FlipVerticalMenu = nullptr;
  QAction* RotateClockwiseMenu = nullptr;
  QAction* RotateCounterClockwiseMenu = nullptr;
  QAction* ShiftLeftMenu = nullptr;
  QAction* ShiftRightMenu = nullptr;
  QAction* ShiftUpMenu = nullptr;
  QAction* ShiftDownMenu = nullptr;
  QAction* InvertMenu = nullptr;
  QAction* ClearMenu = nullptr;
  QAction* FillMenu = nullptr;
  QAction* InsertBlankMenu = nullptr;
  QAction* DuplicateMenu = nullptr;
  QAction* RemoveTileMenu = nullptr;
  QAction* MoveTileUpMenu = nullptr;
  QAction* MoveTileDownMenu = nullptr;
  QAction* GoToTileMenu = nullptr;
  QAction* ShowGridMenu = nullptr;
  QAction* PreviewMenu = nullptr;
  // View > Block: one check item for each block size, 1 x 1 first.
  QMenu* BlockMenu = nullptr;
  static constexpr int kBlockSizeCount = 6;
  QAction* BlockSizeItems[kBlockSizeCount] = {};
  // Tile > Drawing Colour: one check item for each colour, chosen by the keys
  // 1 to 4 (or the characters of those keys on layouts where the digits need
  // Shift); the checked one is the drawing colour.
  QMenu* ColorMenu = nullptr;
  // View > Mirror Horizontally, Mirror Vertically: check items.
  QAction* MirrorHorizontalMenu = nullptr;
  QAction* MirrorVerticalMenu = nullptr;
  // Tools: one check item for each tool of the editing grid, in the order of
  // TileCanvas::Tool, and the buttons beside the grid that show them, one
  // group of choices.
  static constexpr int kToolCount = 9;
  QAction* ToolItems[kToolCount] = {};
  QToolButton* ToolButtons[kToolCount] = {};
  ChoiceGroup* ToolGroup = nullptr;
  QAction* ZoomInMenu = nullptr;
  QAction* ZoomOutMenu = nullptr;
  QAction* ActualSizeMenu = nullptr;
  QAction* ColorKeys[4] = {};
  QAction* AboutMenu = nullptr;

  // Shows a failure that a command did not handle: its description with a
  // full stop, an error icon and OK.
  void ShowError(const QString& description);

  // Runs a command, showing any failure in the error box. Every handler runs
  // through here, so no exception reaches Qt's event loop.
  template <typename Command>
  void Run(Command&& command) {
    try {
      std::forward<Command>(command)();
    } catch (const std::exception& error) {
      ShowError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
      ShowError(tr("Unexpected error"));
    }
  }

 public slots:
  // The mouse on the editing grid, as its events bring it: a left press
  // paints (with Shift: fills the region); a right press picks the colour
  // under the pointer.
  void DrawBoxMouseDown(Qt::MouseButton button, QPoint position,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    DrawBox->MouseDown(button, position, modifiers);
  }
  void DrawBoxMouseMove(QPoint position) { DrawBox->MouseMove(position); }
  void DrawBoxMouseUp(Qt::MouseButton button, QPoint position) {
    DrawBox->MouseUp(button, position);
  }
  void Color1PanelClick() { SelectColor(0); }
  void Color2PanelClick() { SelectColor(1); }
  void Color3PanelClick() { SelectColor(2); }
  void Color4PanelClick() { SelectColor(3); }
  void TileListClick(int row);
  void AddTileClick();
  void RemoveTileButtonClick();
  void MoveTileUpButtonClick();
  void MoveTileDownButtonClick();
  // Asks for a tile's number and selects that tile.
  void GoToTileMenuClick();
  // A tile dragged in the list to another place.
  void TileListMove(int from, int to);
  void VarNameEditExit(Qt::FocusReason reason);

  void NewMenuClick();
  void OpenMenuClick();
  // Both report whether the document was written.
  bool SaveMenuClick();
  bool SaveAsMenuClick();
  // Opens a file of the Open Recent menu; one that is gone leaves the menu.
  void OpenRecentFile(const QString& path);
  void ClearRecentMenuClick();
  void ImportPictureMenuClick();
  void ExportMenuClick();
  void ExitMenuClick();
  void EditMenuClick();
  void UndoMenuClick();
  void RedoMenuClick();
  void PreviewMenuClick();
  void CopyMenuClick();
  void PasteMenuClick();
  void PasteAsNewMenuClick();
  void ShowGridMenuClick();
  // The zoom of the editing grid: the next larger cell size that lets the
  // window fit on its screen, the next smaller one, the actual size.
  void ZoomInMenuClick();
  void ZoomOutMenuClick();
  void ActualSizeMenuClick();
  void AboutMenuClick();
  void IconTimerTimer();
  void SaveDialogTypeChange(const QString& filter);

  // Reads a tile file or a calculator file and installs it, or a picture and
  // makes its tiles a new document without a file; reports whether it was
  // installed. Says why when it cannot be read.
  bool OpenFile(const QString& path);
  // Offers, one after the other, the recovery copies of editors that ended
  // without closing, until one is restored.
  void OfferRecovery();
  // Offers to save unsaved work; false when the command must be abandoned.
  bool MaybeSave();
  // The crash recovery of this window: its copy of the unsaved work.
  RecoveryController* Recovery() const { return recovery_; }
  // Writes the document; reports whether it was written.
  bool SaveToFile(const QString& path, FileFormat format);

  // The side of a cell of the editing grid: one of kGridCellSizes, or of
  // kSmallGridCellSizes while the block fits the screen only that small.
  int CellSize() const { return layout_.cellSize; }
  // Where the controls are at the current zoom.
  const WindowLayout& Layout() const { return layout_; }
  // The largest cell size at which the whole window, frame and title bar
  // included, fits in the available area of the screen that holds it.
  int LargestFittingCellSize() const;

 signals:
  // View > Block chose another size.
  void blockSizeChanged(int across, int down);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The desktop may add or change its frame once the window is shown.
  void moveEvent(QMoveEvent* event) override;
  // The tools' pictures follow the palette.
  void changeEvent(QEvent* event) override;
  void UpdateToolIcons();
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Writes the zoom to the settings a moment after the last zoom step.
  void RememberCellSize();
  // Writes a zoom not written yet.
  void StorePendingCellSize();
  // A command of the Tile menu that makes a tile of the selected one.
  struct TileCommand;
  static const TileCommand kTileCommands[];

  void FormCreate();
  void createControls();
  void createActions();
  void createMenus();
  // Lays the controls out for a cell size and fits the window to them, on
  // its screen.
  void SetCellSize(int cellSize);
  // Shows the zoom asked for, or the largest cell size below it that fits.
  void FitZoom();
  // Fits the zoom to the desktop's frame, now known.
  void FrameKnown();
  // Fits it again when the desktop has changed the frame since.
  void CheckFrame();
  void ApplyLayout();
  void UpdateZoomActions();
  // What the window adds around its client area: the menu bar and the
  // frame the desktop draws.
  QSize Chrome() const;
  // The desktop's frame around the window, once it is known; until then,
  // that of another window of the editor or a generous guess.
  QMargins FrameMargins() const;
  // The available area of the screen that holds the window.
  QRect ScreenArea() const;
  // Moves the window where its whole frame is in ScreenArea.
  void KeepOnScreen();
  QFileDialog* OpenFileDialog();
  QFileDialog* SaveFileDialog();
  // Makes a picture's tiles a new, unsaved document without a file, named
  // after the picture's file where its name allows.
  bool OpenPicture(const QString& path, ImportResult&& picture);
  void FillRecentMenu();
  // The caption names the document and shows whether it has unsaved work.
  void UpdateTitle();
  void StartRecovery();
  // After a completed change: the recovery copy follows within two seconds,
  // or goes when there is nothing unsaved.
  void ScheduleRecovery();
  // Runs a command of the window through Run, ending any stroke first; a
  // command that acts on the grid's selection keeps it.
  enum class SelectionUse : unsigned char { Drop, Keep };
  template <typename Handler>
  void Command(Handler handler, SelectionUse selection = SelectionUse::Drop);
  // An action of the window whose command runs through Command.
  template <typename Handler>
  QAction* MakeAction(const QString& text, const QKeySequence& shortcut, Handler handler,
                      SelectionUse selection = SelectionUse::Drop);

  void DocumentChanged(const Change& change);
  // Whether the change touches what the block shows.
  bool BlockChanged(const Change& change) const;
  void SyncListSelection();
  void SelectColor(ColorIndex color);
  // Replaces the selected tile by what the command makes of it, or puts
  // that in after it, as one step.
  void RunTileCommand(const TileCommand& command);
  // The name box shows the document's name.
  void ShowName();
  // Puts tiles in at `at` as one step, or says why the set cannot take them.
  void InsertOrRefuse(const char* label, std::size_t at, const std::vector<Tile>& tiles);
  // The tiles a paste takes from the clipboard; none, after saying why, for
  // a picture that cannot be pasted.
  std::vector<Tile> TilesToPaste();
  void UpdateHistoryActions();
  // Remove Tile, Move Tile Up and Move Tile Down, the menu items and the
  // buttons, are enabled where they would do something: with more than one
  // tile, and not at the first tile, the last.
  void UpdateTileActions();
  void ShowWarning(const QString& text);
  void ShowInformation(const QString& text);
  void ShowNameError();
  // Says that an empty name cannot be saved; true when it was empty.
  bool RefuseEmptyName();

  kestrova::Document document_;
  // The document's tiles and history, by the names the handlers use.
  TileSet& tiles_ = document_.Tiles();
  EditHistory& history_ = document_.History();
  RecentFiles recent_;
  RecoveryController* recovery_ = nullptr;
  FileChangeController* fileChanges_ = nullptr;
  bool showingName_ = false;  // the box is being set to the document's name
  std::unique_ptr<ChangeListener> documentListener_;
  bool syncingList_ = false;
  bool followingList_ = false;  // the list made a tile current itself
  bool nameErrorPending_ = false;
  int iconFrame_ = 0;
  int blockAcross_ = 1, blockDown_ = 1;
  QString tileClipboardFormat_;
  QIcon icon1_, icon2_;
  WindowLayout layout_;
  int labelWidth_ = 0;
  std::unique_ptr<WindowSlot> slot_;
  bool placed_ = false;               // the window has been shown
  bool frameKnown_ = false;           // and exposed, with the desktop's frame
  QMargins fittedFrame_;              // the frame the zoom was last fitted with
  int zoom_ = 8;                      // the zoom asked for, one of kGridCellSizes
  QTimer* zoomStoreTimer_ = nullptr;  // made at the first zoom step
};

}  // namespace kestrova
