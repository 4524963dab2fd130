#include "kestrova/tile_list_view.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cstdlib>

#include "kestrova/render.h"
#include "kestrova/tile_list_accessible.h"

namespace kestrova {

namespace {

// Rounds towards minus infinity, so that points above the viewport fall in
// the rows above the first shown one.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The auto-scroll pace while a tile is dragged near an edge, as Qt's own
// views scroll per item.
constexpr int kAutoScrollInterval = 150;

}  // namespace

TileListView::TileListView(QWidget* parent) : TileListView(kListEntryHeight, parent) {}

TileListView::TileListView(int rowHeight, QWidget* parent)
    : QAbstractItemView(parent), rowHeight_(std::max(1, rowHeight)) {
  InstallTileListAccessibility();
  setAccessibleName(tr("Tiles"));
  setSelectionMode(SingleSelection);
  setVerticalScrollMode(ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  autoScrollTimer_.setInterval(kAutoScrollInterval);
  connect(&autoScrollTimer_, &QTimer::timeout, this, &TileListView::autoScrollStep);
}

void TileListView::setRowHeight(int height) {
  height = std::max(1, height);
  if (height == rowHeight_) return;
  rowHeight_ = height;
  updateGeometries();
  viewport()->update();
}

int TileListView::rowCount() const {
  const QAbstractItemModel* items = model();
  return items ? items->rowCount(rootIndex()) : 0;
}

bool TileListView::isRow(const QModelIndex& index) const {
  return index.isValid() && index.model() == model() && index.column() == 0 &&
         index.parent() == rootIndex();
}

int TileListView::firstVisibleRow() const {
  return verticalScrollBar()->value();
}

int TileListView::wholeRowsShown() const {
  return std::max(1, viewport()->height() / rowHeight_);
}

int TileListView::lastVisibleRow() const {
  const int touched = (viewport()->height() + rowHeight_ - 1) / rowHeight_;
  return std::min(firstVisibleRow() + std::max(1, touched), rowCount()) - 1;
}

QRect TileListView::rowsRect(int top, int bottom) const {
  return QRect(0, (top - firstVisibleRow()) * rowHeight_, viewport()->width(),
               (bottom - top + 1) * rowHeight_);
}

int TileListView::rowAtY(int y) const {
  return firstVisibleRow() + FloorDiv(y, rowHeight_);
}

void TileListView::setModel(QAbstractItemModel* newModel) {
  for (auto* connection : {&removedConnection_, &aboutToMoveConnection_, &movedConnection_}) {
    disconnect(*connection);
  }
  cancelDrag();
  QAbstractItemView::setModel(newModel);
  if (!newModel) return;
  // QAbstractItemView has virtual handlers for rows coming and about to go;
  // the rest are connected here.
  removedConnection_ =
      connect(newModel, &QAbstractItemModel::rowsRemoved, this,
              [this](const QModelIndex& parent, int, int) { onRowsRemoved(parent); });
  aboutToMoveConnection_ =
      connect(newModel, &QAbstractItemModel::rowsAboutToBeMoved, this, [this] { cancelDrag(); });
  movedConnection_ = connect(
      newModel, &QAbstractItemModel::rowsMoved, this,
      [this](const QModelIndex& sourceParent, int, int, const QModelIndex& destinationParent, int) {
        onRowsMoved(sourceParent, destinationParent);
      });
}

QRect TileListView::visualRect(const QModelIndex& index) const {
  if (!isRow(index)) return {};
  return rowsRect(index.row(), index.row());
}

QModelIndex TileListView::indexAt(const QPoint& point) const {
  if (!model() || point.x() < 0 || point.x() >= viewport()->width()) return {};
  const int row = rowAtY(point.y());
  if (row < 0 || row >= rowCount()) return {};
  return model()->index(row, 0, rootIndex());
}

void TileListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // While a tile is dragged the pointer decides what is shown; otherwise
  // QAbstractItemView, a moment after the press, would bring the dragged
  // entry back into view.
  if (!isRow(index) || dragPhase_ == DragPhase::Dragging) return;
  const int row = index.row();
  const int first = firstVisibleRow();
  const int page = wholeRowsShown();
  int top = first;
  switch (hint) {
    case EnsureVisible:
      if (row < first) {
        top = row;
      } else if (row >= first + page) {
        top = row - page + 1;
      }
      break;
    case PositionAtTop:
      top = row;
      break;
    case PositionAtBottom:
      top = row - page + 1;
      break;
    case PositionAtCenter:
      top = row - (page - 1) / 2;
      break;
  }
  verticalScrollBar()->setValue(top);  // the scroll bar keeps it in range
}

QModelIndex TileListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
  const int count = rowCount();
  if (count == 0) return {};
  const QModelIndex current = currentIndex();
  // Without a current entry every key starts at the first one, as in QListView.
  if (!isRow(current)) return model()->index(0, 0, rootIndex());
  int row = current.row();
  switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
      --row;
      break;
    case MoveDown:
    case MoveNext:
      ++row;
      break;
    case MovePageUp:
      row -= wholeRowsShown();
      break;
    case MovePageDown:
      row += wholeRowsShown();
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = count - 1;
      break;
    case MoveLeft:
    case MoveRight:
      break;
  }
  return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
}

int TileListView::horizontalOffset() const {
  return 0;
}

int TileListView::verticalOffset() const {
  return firstVisibleRow() * rowHeight_;
}

bool TileListView::isIndexHidden(const QModelIndex& index) const {
  return index.column() != 0;
}

void TileListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (!selectionModel()) return;
  const QRect area = rect.normalized();
  QItemSelection selection;
  const int top = std::max(rowAtY(area.top()), 0);
  const int bottom = std::min(rowAtY(area.bottom()), rowCount() - 1);
  if (top <= bottom && area.right() >= 0 && area.left() < viewport()->width()) {
    selection.select(model()->index(top, 0, rootIndex()), model()->index(bottom, 0, rootIndex()));
  }
  // Like QListView, a rectangle that touches no entry still applies the
  // command, so that a clearing command clears.
  selectionModel()->select(selection, command);
}

QRegion TileListView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const int first = firstVisibleRow();
  const int last = lastVisibleRow();
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid() || range.parent() != rootIndex() || range.left() > 0) continue;
    const int top = std::max(range.top(), first);
    const int bottom = std::min(range.bottom(), last);
    if (top <= bottom) region += rowsRect(top, bottom);
  }
  return region;
}

void TileListView::updateGeometries() {
  const int page = wholeRowsShown();
  QScrollBar* bar = verticalScrollBar();
  bar->setSingleStep(1);
  bar->setPageStep(page);
  bar->setRange(0, std::max(0, rowCount() - page));
  horizontalScrollBar()->setRange(0, 0);
  QAbstractItemView::updateGeometries();
}

void TileListView::scrollContentsBy(int, int dy) {
  if (dy == 0) return;
  if (dragPhase_ == DragPhase::Dragging) {
    // The drop indicator may sit clamped to an edge rather than with its
    // rows, so moving the picture would leave a copy of it behind; and the
    // pointer now points at another row.
    viewport()->update();
    setDropRow(dropRowAt(dragPosition_));
  } else if (std::abs(dy) < wholeRowsShown()) {
    // dy counts rows: what stays in view moves, the rest is painted anew.
    viewport()->scroll(0, dy * rowHeight_);
  } else {
    viewport()->update();
  }
}

void TileListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles) {
  // QAbstractItemView asks for the rectangle of every changed entry, and the
  // model reports all the tiles after a removed one as changed; only the shown
  // ones matter.
  if (topLeft == bottomRight || !topLeft.isValid() || !bottomRight.isValid() ||
      topLeft.parent() != rootIndex()) {
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    return;
  }
  const int top = std::max(topLeft.row(), firstVisibleRow());
  const int bottom = std::min(bottomRight.row(), lastVisibleRow());
  if (top > bottom) return;
  QAbstractItemView::dataChanged(model()->index(top, topLeft.column(), rootIndex()),
                                 model()->index(bottom, bottomRight.column(), rootIndex()), roles);
}

void TileListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QAbstractItemView::currentChanged(current, previous);
  if ((hasFocus() || viewport()->hasFocus()) && isRow(current)) {
    ReportTileListFocus(this, current.row());
  }
}

void TileListView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
  QAbstractItemView::selectionChanged(selected, deselected);
  ReportTileListSelection(this, selected, deselected);
}

void TileListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  if (parent == rootIndex()) rowsChanged();
}

void TileListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  if (parent == rootIndex()) cancelDrag();
  // The base class moves the current entry off the rows that go; it looks
  // only as far as the next entry, which is always shown and enabled here.
  QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void TileListView::onRowsRemoved(const QModelIndex& parent) {
  if (parent == rootIndex()) rowsChanged();
}

void TileListView::onRowsMoved(const QModelIndex& sourceParent,
                               const QModelIndex& destinationParent) {
  if (sourceParent != rootIndex() && destinationParent != rootIndex()) return;
  rowsChanged();
  // The current entry may have a new place and name: screen readers say it
  // again while the list has the keyboard.
  const QModelIndex current = currentIndex();
  if ((hasFocus() || viewport()->hasFocus()) && isRow(current)) {
    ReportTileListFocus(this, current.row());
  }
}

void TileListView::reset() {
  cancelDrag();
  QAbstractItemView::reset();
  updateGeometries();
  viewport()->update();
}

void TileListView::rowsChanged() {
  cancelDrag();
  updateGeometries();
  viewport()->update();
}

void TileListView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect exposed = event->rect();
  const int first = firstVisibleRow();
  const int top = std::max(rowAtY(exposed.top()), 0);
  const int bottom = std::min(rowAtY(exposed.bottom()), rowCount() - 1);
  if (top <= bottom) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const bool enabled = state.testFlag(QStyle::State_Enabled);
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QItemSelectionModel* selections = selectionModel();
    const QAbstractItemModel* items = model();
    const int width = viewport()->width();
    for (int row = top; row <= bottom; ++row) {
      const QModelIndex index = items->index(row, 0, rootIndex());
      option.rect = QRect(0, (row - first) * rowHeight_, width, rowHeight_);
      option.state = state;
      if (selections && selections->isSelected(index)) option.state |= QStyle::State_Selected;
      if (enabled) {
        if (items->flags(index).testFlag(Qt::ItemIsEnabled)) {
          option.palette.setCurrentColorGroup(QPalette::Normal);
        } else {
          option.state &= ~QStyle::State_Enabled;
          option.palette.setCurrentColorGroup(QPalette::Disabled);
        }
      }
      if (focus && current == index) option.state |= QStyle::State_HasFocus;
      option.features.setFlag(QStyleOptionViewItem::Alternate,
                              alternatingRowColors() && (row & 1) != 0);
      itemDelegateForIndex(index)->paint(&painter, option, index);
    }
  }
  const QRect indicator = dropIndicatorRect();
  if (indicator.intersects(exposed)) {
    painter.fillRect(indicator, palette().color(QPalette::Active, QPalette::Text));
  }
}

// Dragging an entry. The press selects as a click does; only once the
// pointer has moved beyond the start distance does it become a drag, which
// then owns the mouse until the button comes up or Escape is pressed.

void TileListView::mousePressEvent(QMouseEvent* event) {
  if (dragPhase_ == DragPhase::Dragging || dragPhase_ == DragPhase::Cancelled) {
    if (event->button() != Qt::LeftButton) {
      event->accept();  // another button during the drag does nothing
      return;
    }
    endDrag();  // the release of the last drag never arrived
  }
  dragPhase_ = DragPhase::None;
  QAbstractItemView::mousePressEvent(event);
  armDrag(event);
}

void TileListView::armDrag(const QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Looked up after the press was handled: its handlers may have changed the
  // model.
  const QPoint position = event->position().toPoint();
  const QModelIndex index = indexAt(position);
  if (index.isValid() && model()->flags(index).testFlag(Qt::ItemIsEnabled)) {
    dragPhase_ = DragPhase::Pressed;
    dragFromRow_ = index.row();
    pressPosition_ = position;
  }
}

void TileListView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (dragPhase_ != DragPhase::None) endDrag();
  QAbstractItemView::mouseDoubleClickEvent(event);
  armDrag(event);  // the second press of a double click may start a drag too
}

void TileListView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (dragPhase_ != DragPhase::None && !event->buttons().testFlag(Qt::LeftButton)) {
    endDrag();  // the release went elsewhere
  }
  switch (dragPhase_) {
    case DragPhase::None:
      QAbstractItemView::mouseMoveEvent(event);
      return;
    case DragPhase::Cancelled:
      event->accept();
      return;
    case DragPhase::Pressed:
      // The base class would move the selection along with the pointer.
      event->accept();
      if ((position - pressPosition_).manhattanLength() <= QApplication::startDragDistance()) {
        return;
      }
      dragPhase_ = DragPhase::Dragging;
      break;
    case DragPhase::Dragging:
      event->accept();
      break;
  }
  dragPosition_ = position;
  setDropRow(dropRowAt(position));
  updateAutoScroll();
}

void TileListView::mouseReleaseEvent(QMouseEvent* event) {
  switch (dragPhase_) {
    case DragPhase::None:
      break;
    case DragPhase::Pressed:
      dragPhase_ = DragPhase::None;  // a click
      break;
    case DragPhase::Cancelled:
    case DragPhase::Dragging:
      event->accept();
      if (event->button() == Qt::LeftButton) {
        const bool drop = dragPhase_ == DragPhase::Dragging;
        const int from = dragFromRow_;
        const int to = dropRowAt(event->position().toPoint());
        endDrag();
        if (drop && to >= 0 && to != from) emit tileMoveRequested(from, to);
      }
      return;
  }
  QAbstractItemView::mouseReleaseEvent(event);
}

void TileListView::keyPressEvent(QKeyEvent* event) {
  if (dragPhase_ == DragPhase::Pressed || dragPhase_ == DragPhase::Dragging) {
    if (event->key() == Qt::Key_Escape) {
      cancelDrag();
      event->accept();
      return;
    }
    if (dragPhase_ == DragPhase::Dragging) {
      event->accept();  // the keys would move the selection under the drag
      return;
    }
  }
  QAbstractItemView::keyPressEvent(event);
}

void TileListView::focusInEvent(QFocusEvent* event) {
  QAbstractItemView::focusInEvent(event);
  // Screen readers go on from the list to the entry the keys work on. Qt
  // reports the list itself as focused once this returns, so the entry
  // follows a moment later.
  if (QAccessible::isActive()) {
    QTimer::singleShot(0, this, [this] {
      const QModelIndex current = currentIndex();
      if ((hasFocus() || viewport()->hasFocus()) && isRow(current)) {
        ReportTileListFocus(this, current.row());
      }
    });
  }
}

void TileListView::hideEvent(QHideEvent* event) {
  cancelDrag();
  QAbstractItemView::hideEvent(event);
}

int TileListView::dropRow() const {
  return dragPhase_ == DragPhase::Dragging ? dropRow_ : -1;
}

int TileListView::dropRowAt(QPoint position) const {
  const int count = rowCount();
  if (count == 0) return -1;
  // Beyond the top or bottom edge the drop goes to the edge's row; below the
  // last entry it goes to the last row.
  const int y = std::clamp(position.y(), 0, std::max(0, viewport()->height() - 1));
  return std::clamp(rowAtY(y), 0, count - 1);
}

QRect TileListView::dropIndicatorRect() const {
  if (dragPhase_ != DragPhase::Dragging || dropRow_ < 0 || dropRow_ == dragFromRow_) return {};
  // A line where the tile will land: below the target when it moves down,
  // above it when it moves up.
  const int boundary = dropRow_ > dragFromRow_ ? dropRow_ + 1 : dropRow_;
  const int y = (boundary - firstVisibleRow()) * rowHeight_;
  constexpr int kThickness = 2;
  const int top = std::clamp(y - kThickness / 2, 0, std::max(0, viewport()->height() - kThickness));
  return QRect(0, top, viewport()->width(), kThickness);
}

void TileListView::setDropRow(int row) {
  if (row == dropRow_) return;
  viewport()->update(dropIndicatorRect());
  dropRow_ = row;
  viewport()->update(dropIndicatorRect());
}

void TileListView::updateAutoScroll() {
  const int y = dragPosition_.y();
  const bool nearEdge = y < autoScrollMargin() || y >= viewport()->height() - autoScrollMargin();
  if (dragPhase_ == DragPhase::Dragging && hasAutoScroll() && nearEdge) {
    if (!autoScrollTimer_.isActive()) autoScrollTimer_.start();
  } else {
    autoScrollTimer_.stop();
  }
}

void TileListView::autoScrollStep() {
  if (dragPhase_ != DragPhase::Dragging) {
    autoScrollTimer_.stop();
    return;
  }
  QScrollBar* bar = verticalScrollBar();
  const int before = bar->value();
  if (dragPosition_.y() < autoScrollMargin()) {
    bar->setValue(before - 1);
  } else if (dragPosition_.y() >= viewport()->height() - autoScrollMargin()) {
    bar->setValue(before + 1);
  }
  if (bar->value() == before) updateAutoScroll();  // at the end: nothing more to do
}

void TileListView::cancelDrag() {
  switch (dragPhase_) {
    case DragPhase::None:
    case DragPhase::Cancelled:
      return;
    case DragPhase::Pressed:
    case DragPhase::Dragging:
      // The rest of the gesture, up to the release, is ignored.
      viewport()->update(dropIndicatorRect());
      autoScrollTimer_.stop();
      dragPhase_ = DragPhase::Cancelled;
      dropRow_ = -1;
      return;
  }
}

void TileListView::endDrag() {
  viewport()->update(dropIndicatorRect());
  autoScrollTimer_.stop();
  dragPhase_ = DragPhase::None;
  dragFromRow_ = -1;
  dropRow_ = -1;
}

}  // namespace kestrova
