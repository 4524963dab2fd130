// The editing grid: the block being edited (the selected tile and the ones
// after it, across x down tiles laid out row by row; one tile unless told
// otherwise) enlarged, painted with the mouse or from the keyboard. It owns
// its cell size (the zoom), the stroke in progress and a keyboard cursor,
// and records each finished stroke, fill or key painting in the edit
// history as one step, however many tiles it touched. A stroke is painted
// on a working copy of the block, which the grid shows until the stroke is
// over; places of the block past the end of the set show in the window's
// colour and take no paint.
//
// Mouse, with the pencil: a left press paints the cell under the pointer and
// a drag paints every cell on the way, without gaps; the release ends the
// stroke. With a line, rectangle or ellipse, a left press marks one end, a
// drag shows the shape to the pointer (Shift, held at the press or pressed
// during the drag: a line at 0, 45 or 90 degrees, a square box) and the
// release paints it; Escape cancels it. The fill and pick tools fill or pick
// where pressed. With the other tools, Shift and a left press fills the
// region under the pointer. With every tool, a right press picks the colour
// under the pointer. With mirror painting on, everything painted is
// painted again reflected across the middle of the block.
//
// Keyboard, while the grid has the focus: the arrows move the cursor, Space
// paints the cursor's cell (held while the arrows move, every cell on the
// way, as one stroke), Shift+Space fills, I picks the colour under the
// cursor, Page Up and Page Down select the tile before and after. With a
// shape tool, Space marks the start, the arrows move the end and Space or
// Enter paints the shape; Escape cancels it. With the fill or pick tool,
// Space fills or picks.
//
// The select tool: a drag (or Space, the arrows and Space again) marks a
// rectangle; a drag inside it, or the arrows, move its pixels, leaving white
// behind; Escape, a press outside it or any command puts them down as one
// step, and Delete clears it.
// Cells are numbered across the whole block: 0..16 * across - 1 across.
#pragma once

#include <QAccessible>
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "kestrova/block.h"
#include "kestrova/selection.h"

#include "kestrova/edit_history.h"
#include "kestrova/tile_set.h"

namespace kestrova {

class TileCanvas : public QWidget {
  Q_OBJECT

 public:
  enum class Tool : unsigned char {
    Pencil,
    Line,
    Rectangle,
    FilledRectangle,
    Ellipse,
    FilledEllipse,
    Fill,
    Pick,
    Select,
  };

  // The canvas hears of every change of the tiles itself; it must not
  // outlive them.
  TileCanvas(TileSet& tiles, EditHistory& history, QWidget* parent = nullptr);
  ~TileCanvas() override;

  // The side of a cell in pixels at a device pixel ratio of 1; one of
  // kEveryGridCellSize. Other sizes are taken as the nearest of them.
  void SetCellSize(int cellSize);
  int CellSize() const { return cellSize_; }
  void SetShowGrid(bool show);
  bool ShowGrid() const { return showGrid_; }
  // The tool a left press or Space uses. A gesture in progress ends first.
  void SetTool(Tool tool);
  Tool CurrentTool() const { return tool_; }
  // Mirror painting: everything painted also reflected left to right
  // (horizontal) and top to bottom (vertical) across the middle of the block.
  void SetMirror(bool horizontal, bool vertical);
  bool MirrorHorizontal() const { return mirrorHorizontal_; }
  bool MirrorVertical() const { return mirrorVertical_; }

  // The block shown: across x down tiles (each 1..Block::kMaxSide) from the
  // selected one on. A stroke in progress ends first.
  void SetBlockSize(int across, int down);
  int BlockAcross() const { return across_; }
  int BlockDown() const { return down_; }
  // What the grid shows: the block as the tiles hold it, or the working
  // copy of a stroke in progress.
  Block ShownBlock() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Whether a stroke or shape is in progress: from a left press until its
  // release, or from Space going down until it comes up (a shape: until
  // Space or Enter paints it).
  bool Drawing() const { return drawing_; }
  // Ends a stroke or shape in progress, recording it as one step. Commands
  // that change the document run it first.
  void EndStroke();
  // Drops a stroke or shape in progress; nothing is recorded.
  void CancelStroke();
  // The selection, in block cells; none when nothing is selected.
  std::optional<kestrova::CellRect> Selection() const { return selection_; }
  // Puts the selection's pixels down where they are, as one step when they
  // moved, and selects nothing.
  void DropSelection();
  // Paints the selection white as one step, and selects nothing.
  void ClearSelection();
  bool HasSelection() const { return selection_.has_value(); }
  // The selection's pixels as the grid shows them (moved ones where they
  // are now); kNoPixel where the block has no tile.
  Pixels SelectionPixels() const;
  // Puts the pixels down at the selection's top left, only as much of them
  // as the selection covers, as one step named `label` (together with a
  // move of the selection not yet put down). The selection stays, its
  // pixels no longer lifted.
  void PasteIntoSelection(const Pixels& pixels, const char* label);

  // The keyboard cursor's cell, anywhere on the block. It is shown only
  // while the grid has the focus and the keyboard was used last.
  QPoint Cursor() const { return cursor_; }
  void SetCursor(QPoint cell);
  bool CursorShown() const;
  // Where a cell is drawn, in the widget's coordinates: its square with the
  // grid lines around it.
  QRectF CellRect(QPoint cell) const;

  // The picture the grid shows, at the device pixel ratio given: every
  // cell the same whole number of device pixels, the lines one device
  // pixel wide, the cursor drawn when shown.
  QImage Picture(qreal devicePixelRatio) const;

  // The mouse, in the widget's coordinates, as its events bring it.
  void MouseDown(Qt::MouseButton button, QPointF position,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void MouseMove(QPointF position, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void MouseUp(Qt::MouseButton button, QPointF position,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  // The keys the grid takes while it has the focus; no command of the
  // window may use them.
  static QList<QKeySequence> Keys();

  // What a screen reader says of the grid: which tile it shows, and the
  // cursor's column, row and colour.
  QString AccessibleName() const;
  QString CursorDescription() const;

 signals:
  // A stroke began or was recorded; while one is in progress the pixels
  // change one by one.
  void strokeStarted();
  void strokeEnded();
  // The working copy of a stroke in progress changed: ShownBlock() has new
  // pixels that the tiles do not have yet.
  void workChanged();
  // The drawing colour was taken from the tile.
  void colorPicked(ColorIndex color);
  // An operation failed (the history could not grow); the description says why.
  void commandFailed(const QString& description);
  // The canvas told assistive tools that its name (another tile, another
  // count) or its description (the cursor's cell) changed. Qt passes the
  // news on only while a tool listens; this signal comes either way.
  void accessibleUpdate(QAccessible::Event type);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  enum class Source : unsigned char { Mouse, Keys };

  // The cell side in device pixels at a device pixel ratio.
  int DeviceCell(qreal devicePixelRatio) const;
  // The cell under a position; cells outside the grid are outside the block.
  QPoint CellAt(QPointF position) const;
  bool Inside(QPoint cell) const;
  int Columns() const { return across_ * kTileSide; }
  int Rows() const { return down_ * kTileSide; }
  Block CurrentBlock() const;
  // Whether a change of the tiles touches what the grid shows.
  bool Shows(const Change& change) const;
  void BeginStroke(Source source, QPoint cell);
  void PaintCell(QPoint cell);
  // Paints the cells, and their reflections with mirror painting, on the
  // working copy.
  void PaintCells(const std::vector<Cell>& cells);
  std::vector<Cell> Mirrored(const std::vector<Cell>& cells) const;
  bool ShapeTool() const;
  void BeginShape(Source source, QPoint cell, bool constrain);
  // The shape from its start to `end`, drawn anew on the working copy.
  void MoveShapeEnd(QPoint end, bool constrain);
  std::vector<Cell> ShapeCells() const;
  void WorkChanged();
  bool event(QEvent* event) override;
  void BeginSelect(Source source, QPoint cell);
  // Ends the drag that marks or moves the selection; the selection stays.
  void FinishSelectDrag();
  // The selection's pixels lifted (the first time) and put at `rect`.
  void MoveSelectionTo(kestrova::CellRect rect);
  // Every cell on the straight line from the last one painted to `cell`.
  void PaintTo(QPoint cell);
  void Fill(QPoint cell);
  void Pick(QPoint cell);
  void SelectNeighbour(int step);
  void ShowCursor(bool shown);
  void TilesChanged(const Change& change);
  // Tells assistive tools of a new text, unless `told` already says it.
  void Tell(QAccessible::Event type, const QString& now, QString& told);
  void ReportDescription();
  // Runs an operation, turning a failure into commandFailed.
  template <typename Operation>
  void Guard(Operation&& operation);

  TileSet& tiles_;
  EditHistory& history_;
  std::unique_ptr<ChangeListener> listener_;
  int cellSize_;
  bool showGrid_ = true;
  bool drawing_ = false;
  Source source_ = Source::Mouse;
  QPoint lastCell_;
  int across_ = 1, down_ = 1;
  Tool tool_ = Tool::Pencil;
  bool mirrorHorizontal_ = false, mirrorVertical_ = false;
  // The shape in progress: its tool, its ends and whether Shift holds it.
  bool shaping_ = false;
  Tool shapeTool_ = Tool::Line;
  QPoint shapeStart_, shapeEnd_;
  bool constrained_ = false;
  // The selection, the drag that marks or moves it, and its lifted pixels
  // with the block as it was right after lifting them.
  enum class SelectDrag : unsigned char { None, Marking, Moving };
  SelectDrag selectDrag_ = SelectDrag::None;
  std::optional<kestrova::CellRect> selection_;
  QPoint selectFrom_;
  kestrova::CellRect dragRect_;
  std::optional<Pixels> floating_;
  std::optional<Block> lifted_;
  // The working copy a stroke paints on, while one is in progress.
  std::optional<Block> work_;
  QPoint cursor_{0, 0};
  bool keyboardUsed_ = false;  // the cursor shows while focused
  // What assistive tools were told last.
  QString reportedName_, reportedDescription_;
};

// Makes Qt describe every TileCanvas to assistive tools. Calling it again
// does nothing.
void InstallTileCanvasAccessibility();

}  // namespace kestrova
