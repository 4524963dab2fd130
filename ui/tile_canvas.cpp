/*
 * Draws a block of tiles as an enlarged pixel grid and turns mouse and keyboard input into edits
 * of it. Strokes, shapes and moved selections are painted on work_, a working copy that ShownBlock
 * puts ahead of the tile set; EndStroke or DropSelection then hands its changes to the history as
 * one step. Mouse and keys share drawing_, shaping_ and selectDrag_, with source_ recording which
 * of them began the drag. Starting a stroke, shape or fill calls EndStroke first, which also drops
 * the selection, so the two do not overlap. Changes in the tile set come back through listener_,
 * which repaints and informs assistive tools.
 */
#include "kestrova/tile_canvas.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "kestrova/error_texts.h"
#include "kestrova/render.h"
#include "kestrova/shapes.h"
#include "kestrova/transforms.h"

namespace kestrova {

namespace {

QString ColorName(ColorIndex color) {
  static const char* const names[] = {
      QT_TRANSLATE_NOOP("Colour", "White"), QT_TRANSLATE_NOOP("Colour", "Light Gray"),
      QT_TRANSLATE_NOOP("Colour", "Dark Gray"), QT_TRANSLATE_NOOP("Colour", "Black")};
  // The mask keeps the index within the four names. Translating on each call, not once into the
  // static table, lets the names follow a change of language.
  return QCoreApplication::translate("Colour", names[color & 3u]);
}

// The nearest of the cell sizes the grid can have.
int NearestCellSize(int cellSize) {
  int nearest = kEveryGridCellSize[0];
  for (int size : kEveryGridCellSize) {
    // Strictly less, so on a tie the size listed earlier stays: with 12 listed before 16, a
    // request for 14 gives 12.
    if (std::abs(size - cellSize) < std::abs(nearest - cellSize)) nearest = size;
  }
  return nearest;
}

// A frame `width` pixels wide just inside `outer`.
void FillRing(QImage& image, const QRect& outer, int width, const QColor& color) {
  QPainter painter(&image);
  painter.fillRect(outer.left(), outer.top(), outer.width(), width, color);
  // QRect's bottom() is the last row inside, top + height - 1, hence the + 1: a ring 2 wide in a
  // square of 17 from row 0 covers rows 15 and 16 here. The right side works the same way.
  painter.fillRect(outer.left(), outer.bottom() - width + 1, outer.width(), width, color);
  painter.fillRect(outer.left(), outer.top(), width, outer.height(), color);
  painter.fillRect(outer.right() - width + 1, outer.top(), width, outer.height(), color);
}

// The canvas as assistive tools see it: a focusable canvas named after the
// tile it shows, described by the cursor's cell.
class TileCanvasAccessible final : public QAccessibleWidget {
 public:
  explicit TileCanvasAccessible(TileCanvas* canvas)
      : QAccessibleWidget(canvas, QAccessible::Canvas) {}

  QString text(QAccessible::Text type) const override {
    // The cast holds because the constructor takes nothing but a TileCanvas.
    const auto* canvas = static_cast<const TileCanvas*>(widget());
    switch (type) {
      case QAccessible::Name:
        return canvas->AccessibleName();
      case QAccessible::Description:
        return canvas->CursorDescription();
      default:
        return QAccessibleWidget::text(type);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    return state;
  }
};

// Qt asks this for objects of other classes too; null leaves those to the other factories.
QAccessibleInterface* TileCanvasAccessibleFactory(const QString&, QObject* object) {
  auto* canvas = qobject_cast<TileCanvas*>(object);
  return canvas ? new TileCanvasAccessible(canvas) : nullptr;
}

}  // namespace

void InstallTileCanvasAccessibility() {
  // The static's initialiser runs once, so the factory is registered a single time however many
  // canvases are built.
  static const bool installed = [] {
    QAccessible::installFactory(&TileCanvasAccessibleFactory);
    return true;
  }();
  (void)installed;
}

TileCanvas::TileCanvas(TileSet& tiles, EditHistory& history, QWidget* parent)
    : QWidget(parent), tiles_(tiles), history_(history), cellSize_(kGridCell) {
  InstallTileCanvasAccessibility();
  // Qt no longer clears the background before painting, so paintEvent has to cover the whole
  // widget itself, down to the strips the picture does not reach.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(sizeHint());
  listener_ = std::make_unique<ChangeListener>(
      tiles_, [this](const Change& change) { TilesChanged(change); });
  // The starting texts are stored without an event, so that Tell speaks up at the first real
  // change and not before.
  reportedName_ = AccessibleName();
  reportedDescription_ = CursorDescription();
}

TileCanvas::~TileCanvas() = default;

// Runs an operation and turns an exception into commandFailed, since exceptions must not pass
// through Qt's event loop. Nothing is rolled back here, so an operation has to leave the canvas in
// a usable state before the step that may throw. Guards nest: when the commit inside EndStroke
// fails, the inner one reports it and the caller goes on, for example to begin the next stroke.
template <typename Operation>
void TileCanvas::Guard(Operation&& operation) {
  try {
    std::forward<Operation>(operation)();
  } catch (const std::exception& error) {
    emit commandFailed(ErrorText(error.what()));
  } catch (...) {
    emit commandFailed(tr("Unexpected error"));
  }
}

// A stroke in progress can go on, because its state is kept in cells and not in pixels.
void TileCanvas::SetCellSize(int cellSize) {
  cellSize = NearestCellSize(cellSize);
  if (cellSize == cellSize_) return;
  cellSize_ = cellSize;
  setFixedSize(sizeHint());
  updateGeometry();
  update();
}

void TileCanvas::SetShowGrid(bool show) {
  if (show == showGrid_) return;
  showGrid_ = show;
  update();
}

void TileCanvas::SetBlockSize(int across, int down) {
  across = std::clamp(across, 1, Block::kMaxSide);
  down = std::clamp(down, 1, Block::kMaxSide);
  if (across == across_ && down == down_) return;
  // Has to come before the new size is stored: work_ was made for the old block, and its changes
  // are committed as such.
  EndStroke();
  across_ = across;
  down_ = down;
  // Clamps the cursor again, as a smaller block may have left it outside the grid.
  SetCursor(cursor_);
  setFixedSize(sizeHint());
  updateGeometry();
  update();
  Tell(QAccessible::NameChanged, AccessibleName(), reportedName_);
  ReportDescription();
}

void TileCanvas::SetTool(Tool tool) {
  if (tool == tool_) return;
  EndStroke();
  tool_ = tool;
}

void TileCanvas::SetMirror(bool horizontal, bool vertical) {
  if (horizontal == mirrorHorizontal_ && vertical == mirrorVertical_) return;
  // Ending the stroke first keeps one mirror setting for the whole of each stroke.
  EndStroke();
  mirrorHorizontal_ = horizontal;
  mirrorVertical_ = vertical;
}

Block TileCanvas::CurrentBlock() const {
  return Block(tiles_.Tiles(), tiles_.Current(), across_, down_);
}

// Everything that shows or reads pixels during an edit goes through here, so the picture, the
// picked colour and the spoken description include paint that is not in the history yet.
Block TileCanvas::ShownBlock() const {
  return work_ ? *work_ : CurrentBlock();
}

QSize TileCanvas::sizeHint() const {
  return BlockGridSize(across_, down_, cellSize_);
}

QSize TileCanvas::minimumSizeHint() const {
  return sizeHint();
}

int TileCanvas::DeviceCell(qreal devicePixelRatio) const {
  // The nearest whole number of device pixels, unless the grid would then
  // not fit in the widget.
  const int room = static_cast<int>(
      std::floor(BlockGridSize(across_, 1, cellSize_).width() * devicePixelRatio + 1e-9));
  // Rounding up can make the grid too wide, which the loop below corrects. A cell of 10 at a ratio
  // of 1.25 is 12.5 and rounds to 13; with 8 columns and room for 101 pixels, 8 * 13 + 1 = 105
  // does not fit, while 8 * 12 + 1 = 97 does. The + 1 is the closing grid line. The 1e-9 added to
  // the room keeps a product that lands a hair under a whole number from losing a pixel.
  int cell = std::max(1, static_cast<int>(std::lround(cellSize_ * devicePixelRatio)));
  while (cell > 1 && Columns() * cell + 1 > room) --cell;
  return cell;
}

// Uses the same DeviceCell as Picture, so a click lands on the cell drawn under it. The result may
// lie outside the grid, which lets a drag leave the canvas and return; callers test it with Inside
// or HasPixel where that matters.
QPoint TileCanvas::CellAt(QPointF position) const {
  const qreal ratio = devicePixelRatio();
  const qreal cell = DeviceCell(ratio);
  // Far outside is as good as just outside, and keeps the numbers small.
  const int far = std::max(Columns(), Rows());
  const auto at = [&](qreal logical) {
    // Floor and not a cast, which would round towards zero and turn a point just left of the grid
    // into column 0 instead of -1.
    const qreal index = std::floor(logical * ratio / cell);
    return static_cast<int>(std::clamp<qreal>(index, -2 * far, 3 * far));
  };
  return QPoint(at(position.x()), at(position.y()));
}

bool TileCanvas::Inside(QPoint cell) const {
  return cell.x() >= 0 && cell.x() < Columns() && cell.y() >= 0 && cell.y() < Rows();
}

// The extra device pixel takes in the line shared with the next cell: with cells of 16 at a ratio
// of 1, cell (2, 1) starts at (32, 16) and is 17 wide and high.
QRectF TileCanvas::CellRect(QPoint cell) const {
  const qreal ratio = devicePixelRatio();
  const qreal side = DeviceCell(ratio) / ratio;
  return QRectF(cell.x() * side, cell.y() * side, side + 1 / ratio, side + 1 / ratio);
}

bool TileCanvas::CursorShown() const {
  return keyboardUsed_ && hasFocus();
}

// Clamps first, so a move past an edge leaves the cursor where it is and reports nothing. The
// description is told even when the ring is hidden, as it does not depend on the ring.
void TileCanvas::SetCursor(QPoint cell) {
  cell = QPoint(std::clamp(cell.x(), 0, Columns() - 1), std::clamp(cell.y(), 0, Rows() - 1));
  if (cell == cursor_) return;
  cursor_ = cell;
  if (CursorShown()) update();
  ReportDescription();
}

void TileCanvas::ShowCursor(bool shown) {
  if (shown == keyboardUsed_) return;
  keyboardUsed_ = shown;
  if (hasFocus()) update();
}

// Works in device pixels throughout. The cursor's rings come last, so they stay visible over those
// of the selection.
QImage TileCanvas::Picture(qreal devicePixelRatio) const {
  const int cell = DeviceCell(devicePixelRatio);
  QImage picture =
      BlockGridPicture(ShownBlock(), showGrid_, cell, palette().color(QPalette::Window));
  // A selection being marked can be empty, when the drag has not touched the block yet; there is
  // nothing to outline then.
  if (selection_ && !selection_->Empty()) {
    // The same two rings around the selected cells.
    const QRect outer(selection_->x * cell, selection_->y * cell, selection_->width * cell + 1,
                      selection_->height * cell + 1);
    FillRing(picture, outer, 1, PaletteColor(3));
    FillRing(picture, outer.adjusted(1, 1, -1, -1), 1, PaletteColor(0));
  }
  if (CursorShown()) {
    // A black ring on the cell's lines and a white one inside it: one of
    // them stands out on every gray.
    const int width = std::max(1, cell / 16);
    // The ring grows with the cell: 1 pixel up to a cell of 31, 2 from 32. The side is cell + 1 so
    // that the ring covers the grid lines on both sides of the cell.
    const QRect outer(cursor_.x() * cell, cursor_.y() * cell, cell + 1, cell + 1);
    FillRing(picture, outer, width, PaletteColor(3));
    FillRing(picture, outer.adjusted(width, width, -width, -width), width, PaletteColor(0));
  }
  // Without this the painter would take each device pixel for a logical one and enlarge the
  // picture.
  picture.setDevicePixelRatio(devicePixelRatio);
  return picture;
}

void TileCanvas::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatio();
  const QImage picture = Picture(ratio);
  QPainter painter(this);
  // At some ratios the picture falls short of the widget by a fraction of a
  // pixel; that strip is white, as beyond the last line.
  const QSizeF covered = QSizeF(picture.size()) / ratio;
  if (covered.width() < width()) {
    painter.fillRect(QRectF(covered.width(), 0, width() - covered.width(), height()), Qt::white);
  }
  if (covered.height() < height()) {
    painter.fillRect(QRectF(0, covered.height(), width(), height() - covered.height()), Qt::white);
  }
  painter.drawImage(QPointF(0, 0), picture);
}

// ---------------------------------------------------------------------------
// Strokes, fills and picks

void TileCanvas::BeginStroke(Source source, QPoint cell) {
  EndStroke();
  drawing_ = true;
  source_ = source;
  work_ = CurrentBlock();
  emit strokeStarted();
  lastCell_ = cell;
  PaintCell(cell);
}

void TileCanvas::PaintCell(QPoint cell) {
  PaintCells({Cell{cell.x(), cell.y()}});
}

std::vector<Cell> TileCanvas::Mirrored(const std::vector<Cell>& cells) const {
  if (!mirrorHorizontal_ && !mirrorVertical_) return cells;
  return Mirror(cells, Columns(), Rows(), mirrorHorizontal_, mirrorVertical_);
}

void TileCanvas::PaintCells(const std::vector<Cell>& cells) {
  if (!work_) return;
  const ColorIndex color = tiles_.CurrentColor();
  bool changed = false;
  for (const Cell c : Mirrored(cells)) {
    // Skips cells without a pixel, whether outside the grid or past the last tile, and cells that
    // already have the colour. A drag within one cell therefore causes no repaint and no signal.
    if (!work_->HasPixel(c) || work_->Get(c) == color) continue;
    work_->Set(c, color);
    changed = true;
  }
  if (changed) WorkChanged();
}

void TileCanvas::WorkChanged() {
  update();
  ReportDescription();
  emit workChanged();
}

bool TileCanvas::ShapeTool() const {
  switch (tool_) {
    case Tool::Line:
    case Tool::Rectangle:
    case Tool::FilledRectangle:
    case Tool::Ellipse:
    case Tool::FilledEllipse:
      return true;
    default:
      return false;
  }
}

// The tool is copied to shapeTool_, which ShapeCells and the step's label go by. Moving the end to
// the starting cell draws the shape at once, before any drag.
void TileCanvas::BeginShape(Source source, QPoint cell, bool constrain) {
  EndStroke();
  drawing_ = true;
  shaping_ = true;
  source_ = source;
  shapeTool_ = tool_;
  work_ = CurrentBlock();
  emit strokeStarted();
  shapeStart_ = cell;
  MoveShapeEnd(cell, constrain);
}

std::vector<Cell> TileCanvas::ShapeCells() const {
  const Cell a{shapeStart_.x(), shapeStart_.y()};
  Cell b{shapeEnd_.x(), shapeEnd_.y()};
  // The start stays fixed and the end is adjusted: a line is snapped, the other shapes are made
  // square. shapeEnd_ keeps the unadjusted cell, so letting go of Shift brings the free shape
  // back.
  if (constrained_) b = shapeTool_ == Tool::Line ? SnapLineEnd(a, b) : ConstrainSquare(a, b);
  switch (shapeTool_) {
    case Tool::Rectangle:
      return Rectangle(a, b, false);
    case Tool::FilledRectangle:
      return Rectangle(a, b, true);
    case Tool::Ellipse:
      return Ellipse(a, b, false);
    case Tool::FilledEllipse:
      return Ellipse(a, b, true);
    default:
      return Line(a, b);
  }
}

void TileCanvas::MoveShapeEnd(QPoint end, bool constrain) {
  if (!shaping_ || !work_) return;
  shapeEnd_ = end;
  constrained_ = constrain;
  // Drawn anew on the block as it was when the shape began.
  work_->Reset();
  const ColorIndex color = tiles_.CurrentColor();
  for (const Cell c : Mirrored(ShapeCells())) work_->Set(c, color);
  WorkChanged();
}

void TileCanvas::PaintTo(QPoint to) {
  // The line tool's own line, so that a fast stroke leaves no gaps; its first
  // cell is the one painted last. Cells outside the grid are left out.
  const std::vector<Cell> cells = Line({lastCell_.x(), lastCell_.y()}, {to.x(), to.y()});
  // Starts at 1 to skip the cell already painted: from (2, 3) to (5, 3) this paints columns 3, 4
  // and 5.
  for (std::size_t k = 1; k < cells.size(); ++k) PaintCell(QPoint(cells[k].x, cells[k].y));
  lastCell_ = to;
}

// Commits whatever is in progress, and the selection with it. A select drag has to be finished
// first, as that clears drawing_; after DropSelection the method then returns early, since a
// selection has no stroke to commit.
void TileCanvas::EndStroke() {
  if (selectDrag_ != SelectDrag::None) FinishSelectDrag();
  DropSelection();
  if (!drawing_) return;
  drawing_ = false;
  const char* label = "Paint";  // no-tr: step label
  if (shaping_) {
    switch (shapeTool_) {
      case Tool::Rectangle:
        label = "Rectangle";  // no-tr: step label
        break;
      case Tool::FilledRectangle:
        label = "Filled Rectangle";  // no-tr: step label
        break;
      case Tool::Ellipse:
        label = "Ellipse";  // no-tr: step label
        break;
      case Tool::FilledEllipse:
        label = "Filled Ellipse";  // no-tr: step label
        break;
      default:
        label = "Line";  // no-tr: step label
        break;
    }
  }
  shaping_ = false;
  // The whole stroke is one step, whichever tiles it crossed.
  const Block work = std::move(*work_);
  work_.reset();
  Guard([&] { history_.SetTiles(label, work.Changes()); });
  update();
  emit strokeEnded();
}

// A stroke or shape is discarded along with work_ and never reaches the history. A select drag
// ends through DropSelection instead, which commits pixels that have already been moved.
void TileCanvas::CancelStroke() {
  if (selectDrag_ != SelectDrag::None) {
    FinishSelectDrag();
    DropSelection();
    return;
  }
  if (!drawing_) return;
  drawing_ = false;
  shaping_ = false;
  work_.reset();
  WorkChanged();
  emit strokeEnded();
}

// A press inside the selection starts moving it and must not call EndStroke, which would drop it.
// A press elsewhere drops the old selection and marks a new one, at first a single cell, or empty
// when the cell is off the block.
void TileCanvas::BeginSelect(Source source, QPoint cell) {
  if (selection_ && selection_->Contains(Cell{cell.x(), cell.y()})) {
    selectDrag_ = SelectDrag::Moving;
    dragRect_ = *selection_;
  } else {
    EndStroke();
    selectDrag_ = SelectDrag::Marking;
    selection_ =
        ClipToBlock(RectFromCorners({cell.x(), cell.y()}, {cell.x(), cell.y()}), ShownBlock());
  }
  drawing_ = true;
  source_ = source;
  selectFrom_ = cell;
  emit strokeStarted();
  update();
}

// Ends the drag but keeps the selection and its floating pixels, so it can be moved again. An
// empty selection is removed here, so callers must test selection_ again afterwards.
void TileCanvas::FinishSelectDrag() {
  if (selectDrag_ == SelectDrag::None) return;
  selectDrag_ = SelectDrag::None;
  drawing_ = false;
  if (selection_ && selection_->Empty()) selection_.reset();
  update();
  emit strokeEnded();
}

// The first move lifts the pixels from the selection's old place, so it has to happen before
// selection_ takes the new one. Each move then starts over from lifted_ and stamps floating_ on
// it, so pixels passed over on the way come back and no trail is left. Nothing goes to the history
// until the selection is dropped, cleared or pasted into.
void TileCanvas::MoveSelectionTo(kestrova::CellRect rect) {
  if (!selection_) return;
  if (!floating_) {
    lifted_ = CurrentBlock();
    floating_ = Lift(*lifted_, *selection_);
  }
  selection_ = rect;
  work_ = *lifted_;
  Stamp(*work_, *floating_, Cell{rect.x, rect.y});
  WorkChanged();
}

void TileCanvas::DropSelection() {
  if (!selection_) return;
  selection_.reset();
  // A selection that was never moved has changed no pixels and leaves no step. One that was has
  // work_ set too, by MoveSelectionTo.
  if (floating_) {
    const Block work = std::move(*work_);
    work_.reset();
    floating_.reset();
    lifted_.reset();
    Guard([&] { history_.SetTiles("Move Selection", work.Changes()); });  // no-tr: step label
  }
  update();
  ReportDescription();
}

void TileCanvas::ClearSelection() {
  if (!selection_) return;
  if (selectDrag_ != SelectDrag::None) FinishSelectDrag();
  // Starts from the shown block, so a move not committed yet and the clearing become one step.
  // selection_ is still needed by ClearRect and is reset after it.
  Block block = ShownBlock();
  ClearRect(block, *selection_);
  selection_.reset();
  work_.reset();
  floating_.reset();
  lifted_.reset();
  Guard([&] { history_.SetTiles("Clear Selection", block.Changes()); });  // no-tr: step label
  update();
  ReportDescription();
}

Pixels TileCanvas::SelectionPixels() const {
  if (!selection_) return {};
  return CopyPixels(ShownBlock(), *selection_);
}

void TileCanvas::PasteIntoSelection(const Pixels& pixels, const char* label) {
  if (!selection_) return;
  if (selectDrag_ != SelectDrag::None) FinishSelectDrag();
  // Tested again because FinishSelectDrag removes an empty selection.
  if (!selection_) return;
  const kestrova::CellRect rect = *selection_;
  // Only what falls inside the selection lands.
  Pixels inside;
  // The top left part is kept: 8 by 8 pixels pasted into a selection 5 wide and 3 high give their
  // first 5 columns and 3 rows.
  inside.width = std::min(pixels.width, rect.width);
  inside.height = std::min(pixels.height, rect.height);
  for (int y = 0; y < inside.height; ++y)
    for (int x = 0; x < inside.width; ++x) inside.values.push_back(pixels.At(x, y));
  Block block = ShownBlock();
  Stamp(block, inside, Cell{rect.x, rect.y});
  // The floating pixels are already part of the block. The selection itself stays, and with
  // floating_ empty its next move lifts the pasted pixels afresh.
  work_.reset();
  floating_.reset();
  lifted_.reset();
  Guard([&] { history_.SetTiles(label, block.Changes()); });
  update();
  ReportDescription();
}

// Accepting the override makes Qt send the key as an ordinary press instead of triggering a
// shortcut, and keyPressEvent then clears the selection. The keypad's Delete counts as well.
bool TileCanvas::event(QEvent* event) {
  // With a selection, Delete clears it rather than the tile.
  if (event->type() == QEvent::ShortcutOverride && selection_) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void TileCanvas::Fill(QPoint cell) {
  EndStroke();
  if (!Inside(cell)) return;
  Guard([&] {
    Block block = CurrentBlock();
    bool filled = false;
    for (const Cell c : Mirrored({Cell{cell.x(), cell.y()}})) {
      // FloodFill stands on the left of || so that it runs for each mirrored cell; the other way
      // round, the first success would skip the rest.
      filled = FloodFill(block, c, tiles_.CurrentColor()) || filled;
    }
    if (filled) history_.SetTiles("Fill", block.Changes());  // no-tr: step label
  });
}

// Reads the shown block, so paint from an unfinished stroke can be picked too.
void TileCanvas::Pick(QPoint cell) {
  const Block block = ShownBlock();
  if (!block.HasPixel(cell.x(), cell.y())) return;
  const ColorIndex color = block.Get(cell.x(), cell.y());
  tiles_.SetCurrentColor(color);
  emit colorPicked(color);
}

void TileCanvas::SelectNeighbour(int step) {
  EndStroke();
  const std::size_t current = tiles_.Current();
  // Stops at both ends without wrapping. The index is unsigned, so it must be tested before 1 is
  // subtracted.
  if (step < 0 && current > 0) tiles_.Select(current - 1);
  if (step > 0 && current + 1 < tiles_.Count()) tiles_.Select(current + 1);
}

// ---------------------------------------------------------------------------
// The mouse

void TileCanvas::MouseDown(Qt::MouseButton button, QPointF position,
                           Qt::KeyboardModifiers modifiers) {
  const QPoint cell = CellAt(position);
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  // The keyboard goes on from where the mouse was last.
  ShowCursor(false);
  if (Inside(cell)) SetCursor(cell);
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  if (button == Qt::RightButton) {
    Pick(cell);
  } else if (ShapeTool()) {
    // Shift held before the press constrains the shape, as Shift pressed
    // during the drag does; it fills only with the other tools.
    BeginShape(Source::Mouse, cell, shift);
  } else if (shift || tool_ == Tool::Fill) {
    // Tested ahead of Pick and Select, so a click with Shift fills with those tools as well.
    Fill(cell);
  } else if (tool_ == Tool::Pick) {
    Pick(cell);
  } else if (tool_ == Tool::Select) {
    BeginSelect(Source::Mouse, cell);
  } else {
    BeginStroke(Source::Mouse, cell);
  }
}

void TileCanvas::MouseMove(QPointF position, Qt::KeyboardModifiers modifiers) {
  // A button held during a stroke drawn with the keys must not paint.
  if (!drawing_ || source_ != Source::Mouse) return;
  if (selectDrag_ == SelectDrag::Marking) {
    const QPoint at = CellAt(position);
    // Built anew from the starting cell each time, so the selection can shrink and turn over to
    // the other side. Clipping keeps it on the block.
    selection_ = ClipToBlock(RectFromCorners({selectFrom_.x(), selectFrom_.y()}, {at.x(), at.y()}),
                             ShownBlock());
    update();
  } else if (selectDrag_ == SelectDrag::Moving) {
    // Measured from where the drag began, not from the last step: a selection at column 2 dragged
    // 3 right and then 1 back goes to 5 and then 4. An unchanged place is skipped, so a click
    // without movement lifts nothing.
    const QPoint by = CellAt(position) - selectFrom_;
    if (selection_ && *selection_ != dragRect_.Moved(by.x(), by.y())) {
      MoveSelectionTo(dragRect_.Moved(by.x(), by.y()));
    }
  } else if (shaping_) {
    MoveShapeEnd(CellAt(position), modifiers & Qt::ShiftModifier);
  } else {
    PaintTo(CellAt(position));
  }
}

void TileCanvas::MouseUp(Qt::MouseButton button, QPointF position,
                         Qt::KeyboardModifiers modifiers) {
  if (button != Qt::LeftButton || !drawing_ || source_ != Source::Mouse) return;
  // Takes in the place of release, which may differ from that of the last move event.
  MouseMove(position, modifiers);
  if (selectDrag_ != SelectDrag::None) {
    // EndStroke would drop the selection that was just marked or moved.
    FinishSelectDrag();
    return;
  }
  EndStroke();
}

void TileCanvas::mousePressEvent(QMouseEvent* event) {
  Guard([&] { MouseDown(event->button(), event->position(), event->modifiers()); });
}

void TileCanvas::mouseMoveEvent(QMouseEvent* event) {
  Guard([&] { MouseMove(event->position(), event->modifiers()); });
}

void TileCanvas::mouseReleaseEvent(QMouseEvent* event) {
  Guard([&] { MouseUp(event->button(), event->position(), event->modifiers()); });
}

// ---------------------------------------------------------------------------
// The keyboard

QList<QKeySequence> TileCanvas::Keys() {
  return {QKeySequence(Qt::Key_Left),     QKeySequence(Qt::Key_Right),
          QKeySequence(Qt::Key_Up),       QKeySequence(Qt::Key_Down),
          QKeySequence(Qt::Key_Space),    QKeySequence(Qt::SHIFT | Qt::Key_Space),
          QKeySequence(Qt::Key_I),        QKeySequence(Qt::Key_PageUp),
          QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Escape),
          QKeySequence(Qt::Key_Return),   QKeySequence(Qt::Key_Enter)};
}

void TileCanvas::keyPressEvent(QKeyEvent* event) {
  // Keypad keys carry a modifier of their own; without it the keypad's arrows match the plain ones
  // in Keys.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool plain = modifiers == Qt::NoModifier;
  QPoint move;
  switch (event->key()) {
    case Qt::Key_Left:
      move = QPoint(-1, 0);
      break;
    case Qt::Key_Right:
      move = QPoint(1, 0);
      break;
    case Qt::Key_Up:
      move = QPoint(0, -1);
      break;
    case Qt::Key_Down:
      move = QPoint(0, 1);
      break;
    default:
      break;
  }
  const bool space = event->key() == Qt::Key_Space;
  if (event->key() == Qt::Key_Delete && selection_ && modifiers == Qt::NoModifier) {
    event->accept();
    Guard([&] { ClearSelection(); });
    return;
  }
  // Shift held or let go while a shape is dragged constrains it or frees it.
  if (event->key() == Qt::Key_Shift && shaping_ && source_ == Source::Mouse) {
    // There is no return here: Shift is not in Keys, so the event still goes on to the base class.
    Guard([&] { MoveShapeEnd(shapeEnd_, true); });
  }
  // Exactly the keys the window keeps clear of its commands.
  const QKeySequence pressed(QKeyCombination(modifiers, static_cast<Qt::Key>(event->key())));
  if (!Keys().contains(pressed)) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  ShowCursor(true);
  // Space held down repeats; the stroke it began goes on.
  if (event->isAutoRepeat() && space) return;
  Guard([&] {
    // Arrows move a selection at rest; while one is being marked they stretch it instead, and
    // otherwise they move the cursor.
    if (!move.isNull() && selection_ && selectDrag_ == SelectDrag::None) {
      MoveSelectionTo(selection_->Moved(move.x(), move.y()));
    } else if (!move.isNull() && selectDrag_ == SelectDrag::Marking) {
      SetCursor(cursor_ + move);
      selection_ = ClipToBlock(
          RectFromCorners({selectFrom_.x(), selectFrom_.y()}, {cursor_.x(), cursor_.y()}),
          ShownBlock());
      update();
    } else if (!move.isNull()) {
      const QPoint from = cursor_;
      SetCursor(cursor_ + move);
      // At the edge the clamped cursor has not moved, so nothing is painted again.
      if (drawing_ && source_ == Source::Keys && cursor_ != from) {
        if (shaping_) {
          MoveShapeEnd(cursor_, false);
        } else {
          lastCell_ = cursor_;
          PaintCell(cursor_);
        }
      }
    } else if (event->key() == Qt::Key_Escape) {
      if (drawing_) {
        CancelStroke();
      } else {
        DropSelection();
      }
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // Return finishes shapes and selections begun with the keys. A freehand stroke ends when
      // Space is let go.
      if (shaping_ && source_ == Source::Keys) EndStroke();
      if (selectDrag_ == SelectDrag::Marking && source_ == Source::Keys) FinishSelectDrag();
    } else if (space && plain && tool_ == Tool::Select) {
      if (selectDrag_ == SelectDrag::Marking && source_ == Source::Keys) {
        FinishSelectDrag();
      } else {
        // Drops any selection first, so that Space always marks a new one; otherwise BeginSelect
        // would start moving a selection that contains the cursor.
        EndStroke();
        BeginSelect(Source::Keys, cursor_);
      }
    } else if (space && plain) {
      // For shapes Space works as a switch, the first press beginning and the second ending, which
      // leaves the hand free for the arrows in between.
      if (shaping_ && source_ == Source::Keys) {
        EndStroke();
      } else if (ShapeTool()) {
        BeginShape(Source::Keys, cursor_, false);
      } else if (tool_ == Tool::Fill) {
        Fill(cursor_);
      } else if (tool_ == Tool::Pick) {
        Pick(cursor_);
      } else {
        BeginStroke(Source::Keys, cursor_);
      }
    } else if (space) {
      Fill(cursor_);
    } else if (event->key() == Qt::Key_I) {
      Pick(cursor_);
    } else {
      SelectNeighbour(event->key() == Qt::Key_PageUp ? -1 : 1);
    }
  });
}

// Ends a freehand stroke drawn with Space held. Shapes and selections outlast the release, and
// releases from key repeat are ignored, as the key is still down.
void TileCanvas::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift && shaping_ && source_ == Source::Mouse) {
    Guard([&] { MoveShapeEnd(shapeEnd_, false); });
  }
  if (event->key() != Qt::Key_Space) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  event->accept();
  if (event->isAutoRepeat() || !drawing_ || source_ != Source::Keys || shaping_ ||
      selectDrag_ != SelectDrag::None) {
    return;
  }
  EndStroke();
}

// The ring appears when focus arrives by keyboard and hides when it arrives by mouse. Other
// reasons, such as the window becoming active again, leave it as it was.
void TileCanvas::focusInEvent(QFocusEvent* event) {
  switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
      keyboardUsed_ = true;
      break;
    case Qt::MouseFocusReason:
      keyboardUsed_ = false;
      break;
    default:
      break;
  }
  QWidget::focusInEvent(event);
  update();
}

void TileCanvas::focusOutEvent(QFocusEvent* event) {
  // Space will come up elsewhere.
  if (drawing_ && source_ == Source::Keys) EndStroke();
  QWidget::focusOutEvent(event);
  update();
}

// ---------------------------------------------------------------------------
// What the canvas tells

QString TileCanvas::AccessibleName() const {
  // Counted from 1 for people: index 4 in a set of 256 reads as tile 5 of 256.
  const auto first = static_cast<qulonglong>(tiles_.Current()) + 1;
  const auto count = static_cast<qulonglong>(tiles_.Count());
  if (across_ == 1 && down_ == 1) {
    //: The grid's name for screen readers: %L1 is the selected tile's number
    return tr("Editing grid, tile %L1 of %L2").arg(first).arg(count);
  }
  //: The grid's name for screen readers: %1 tiles across by %2 down, from the
  //: tile numbered %L3
  return tr("Editing grid, block of %1 by %2 tiles from tile %L3 of %L4")
      .arg(across_)
      .arg(down_)
      .arg(first)
      .arg(count);
}

QString TileCanvas::CursorDescription() const {
  const Block block = ShownBlock();
  const int column = cursor_.x() + 1;
  const int row = cursor_.y() + 1;
  if (!block.HasPixel(cursor_.x(), cursor_.y())) {
    //: The pixel under the grid's cursor, in a block that runs past the last tile
    return tr("Column %1, row %2: no tile").arg(column).arg(row);
  }
  //: The pixel under the grid's cursor: %3 is its colour's name
  return tr("Column %1, row %2: %3")
      .arg(column)
      .arg(row)
      .arg(ColorName(block.Get(cursor_.x(), cursor_.y())));
}

void TileCanvas::Tell(QAccessible::Event type, const QString& now, QString& told) {
  if (now == told) return;
  // Stored before anything is sent, so a handler that causes the same text to be reported again
  // ends at the test above.
  told = now;
  emit accessibleUpdate(type);
  QAccessibleEvent event(this, type);
  QAccessible::updateAccessibility(&event);
}

void TileCanvas::ReportDescription() {
  Tell(QAccessible::DescriptionChanged, CursorDescription(), reportedDescription_);
}

void TileCanvas::TilesChanged(const Change& change) {
  // The name contains the tile's number and the count, so changed pixels alone do not affect it.
  if (change.rows != Change::Rows::Unchanged || change.currentChanged) {
    Tell(QAccessible::NameChanged, AccessibleName(), reportedName_);
  }
  if (Shows(change)) {
    update();
    ReportDescription();
  }
}

// Tells whether a change can alter the picture, so that edits to other tiles cost no repaint. The
// block takes across_ * down_ tiles in a row from the current one: with 2 by 2 from tile 10 that
// is 10 to 13, so a change to tiles 13 to 20 counts and one to 14 to 20 does not.
bool TileCanvas::Shows(const Change& change) const {
  if (change.gridChanged || change.currentChanged || change.rows != Change::Rows::Unchanged) {
    return true;
  }
  if (!change.tilesChanged) return false;
  const std::size_t first = tiles_.Current();
  const auto places = static_cast<std::size_t>(across_ * down_);
  return change.firstTile < first + places && change.lastTile >= first;
}

}  // namespace kestrova
