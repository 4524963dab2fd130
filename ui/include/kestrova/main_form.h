// The editor's one window. It owns the document and binds every control and
// menu command to an operation of the document or the file formats, then
// repaints what the operation reports as changed.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <exception>
#include <utility>

#include "kestrova/controls.h"
#include "kestrova/file_format.h"
#include "kestrova/tile_set.h"

class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QTimer;

namespace kestrova {

inline constexpr char kAppTitle[] = "Kestrova";
inline constexpr char kVersionText[] = "Kestrova version 1.00";

// The icon of the application itself.
QIcon ApplicationIcon();

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Document state.
  const TileSet& Document() const { return tiles_; }
  const QString& DocumentPath() const { return documentPath_; }
  FileFormat DocumentFormat() const { return documentFormat_; }
  QString VariableName() const;
  bool Drawing() const { return drawing_; }
  int IconFrame() const { return iconFrame_; }
  const QString& TileClipboardFormat() const { return tileClipboardFormat_; }
  const QIcon& FrameIcon(int frame) const { return frame == 0 ? icon1_ : icon2_; }

  // Controls.
  QFrame* TilePanel = nullptr;
  DrawBoxWidget* DrawBox = nullptr;
  SwatchPanel* Color1Panel = nullptr;
  SwatchPanel* Color2Panel = nullptr;
  SwatchPanel* Color3Panel = nullptr;
  SwatchPanel* Color4Panel = nullptr;
  SelectionFrame* Selection = nullptr;
  QListView* TileList = nullptr;
  TileListModel* TileListItems = nullptr;
  QPushButton* AddTileButton = nullptr;
  QPushButton* RemoveTileButton = nullptr;
  QPushButton* MoveTileUpButton = nullptr;
  QPushButton* MoveTileDownButton = nullptr;
  QLabel* VarNameLabel = nullptr;
  VarNameEditBox* VarNameEdit = nullptr;
  QTimer* IconTimer = nullptr;
  QFileDialog* OpenDialog = nullptr;
  QFileDialog* SaveDialog = nullptr;

  // Menus.
  QMenu* FileMenu = nullptr;
  QMenu* EditMenu = nullptr;
  QMenu* ViewMenu = nullptr;
  QMenu* HelpMenu = nullptr;
  QAction* NewMenu = nullptr;
  QAction* OpenMenu = nullptr;
  QAction* SaveMenu = nullptr;
  QAction* SaveAsMenu = nullptr;
  QAction* ExitMenu = nullptr;
  QAction* CopyMenu = nullptr;
  QAction* PasteMenu = nullptr;
  QAction* PasteAsNewMenu = nullptr;
  QAction* ShowGridMenu = nullptr;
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
      ShowError(QStringLiteral("Unexpected error"));
    }
  }

 public slots:
  void DrawBoxPaint(QPainter& painter);
  void DrawBoxMouseDown(Qt::MouseButton button, QPoint position);
  void DrawBoxMouseMove(QPoint position);
  void DrawBoxMouseUp(Qt::MouseButton button, QPoint position);
  void Color1PanelClick() { SelectColor(0); }
  void Color2PanelClick() { SelectColor(1); }
  void Color3PanelClick() { SelectColor(2); }
  void Color4PanelClick() { SelectColor(3); }
  void TileListClick(int row);
  void AddTileClick();
  void RemoveTileButtonClick();
  void MoveTileUpButtonClick();
  void MoveTileDownButtonClick();
  void VarNameEditExit(Qt::FocusReason reason);

  void NewMenuClick();
  void OpenMenuClick();
  // Both report whether the document was written.
  bool SaveMenuClick();
  bool SaveAsMenuClick();
  void ExitMenuClick();
  void EditMenuClick();
  void CopyMenuClick();
  void PasteMenuClick();
  void PasteAsNewMenuClick();
  void ShowGridMenuClick();
  void AboutMenuClick();
  void IconTimerTimer();
  void SaveDialogTypeChange(const QString& filter);

  // Reads a tile file and installs it; reports whether it was installed.
  // Refuses a file of the wrong size with a message; I/O failures throw.
  bool OpenFile(const QString& path);
  // Writes the document; reports whether it was written.
  bool SaveToFile(const QString& path, FileFormat format);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void createControls();
  void createActions();
  void createMenus();
  void createDialogs();
  // An action of the window whose command runs through Run.
  template <typename Handler>
  QAction* MakeAction(const QString& text, const QKeySequence& shortcut, Handler handler);

  void DocumentChanged(const Change& change);
  void SyncListSelection();
  void PaintAt(QPoint position);
  void SelectColor(ColorIndex color);
  // Appends a blank tile, or says why a full set takes no more.
  bool AddTileOrRefuse();
  void ShowWarning(const QString& text);
  // Offers to save unsaved work; false when the command must be abandoned.
  bool MaybeSave();
  void ShowNameError();

  TileSet tiles_;
  QString documentPath_;
  FileFormat documentFormat_ = FileFormat::TileFile;
  bool drawing_ = false;
  bool strokeChangedTile_ = false;
  bool syncingList_ = false;
  bool nameErrorPending_ = false;
  int iconFrame_ = 0;
  QString tileClipboardFormat_;
  QIcon icon1_, icon2_;
};

}  // namespace kestrova
