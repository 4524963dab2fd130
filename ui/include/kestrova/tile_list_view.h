// The tile list: a one-column view of rows that all have the same height.
// Everything it needs, where a row is, which row is under a point, how far it
// can scroll, follows from the row number, so it never lays out rows: adding,
// removing, moving or replacing rows costs the same with 65,535 tiles as with
// ten, and painting touches only the rows that are shown.
//
// Dragging an entry onto another one asks for the tile to be moved there; the
// view itself never changes the model.
//
// Screen readers see a list named "Tiles" whose entries are the rows, named
// by the model (tile_list_accessible.h).
#pragma once

#include <QAbstractItemView>
#include <QMetaObject>
#include <QPoint>
#include <QTimer>

namespace kestrova {

class TileListView : public QAbstractItemView {
  Q_OBJECT

 public:
  // Rows of kListEntryHeight pixels.
  explicit TileListView(QWidget* parent = nullptr);
  TileListView(int rowHeight, QWidget* parent);

  int rowHeight() const { return rowHeight_; }
  // Heights below 1 count as 1.
  void setRowHeight(int height);

  // The row shown at the top, which is also the vertical scroll bar's value.
  int firstVisibleRow() const;
  // Whole rows that fit in the viewport (at least 1): the scroll bar's page.
  int wholeRowsShown() const;

  // While a tile is dragged: the row it would be moved to if it were dropped
  // now; otherwise -1.
  int dropRow() const;

  void setModel(QAbstractItemModel* model) override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void reset() override;

 signals:
  // The entry at row `from` was dropped on the entry at row `to` (or below
  // the last entry, which means the last row): the tile should end up at
  // index `to`. Never emitted with from == to.
  void tileMoveRequested(int from, int to);

 protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;

  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  enum class DragPhase {
    None,
    Pressed,    // the left button went down on an entry and has not moved far yet
    Dragging,   // an entry is being dragged
    Cancelled,  // Escape ended the drag; the rest of the gesture is ignored
  };

  int rowCount() const;
  bool isRow(const QModelIndex& index) const;
  // Rows touched by the viewport, the last one possibly cut off: [first, last].
  int lastVisibleRow() const;
  // The viewport rectangle of rows [top, bottom].
  QRect rowsRect(int top, int bottom) const;
  // The row at viewport height y, which may lie outside [0, rowCount()).
  int rowAtY(int y) const;

  // After rows came, went or moved: the scroll range and the shown rows.
  void rowsChanged();
  void onRowsRemoved(const QModelIndex& parent);
  void onRowsMoved(const QModelIndex& sourceParent, const QModelIndex& destinationParent);

  // Dragging.
  // After a press of the left button on an entry: a drag may follow.
  void armDrag(const QMouseEvent* event);
  int dropRowAt(QPoint position) const;
  QRect dropIndicatorRect() const;
  void setDropRow(int row);
  void updateAutoScroll();
  void autoScrollStep();
  void cancelDrag();
  void endDrag();

  int rowHeight_;
  DragPhase dragPhase_ = DragPhase::None;
  int dragFromRow_ = -1;
  int dropRow_ = -1;
  QPoint pressPosition_;
  QPoint dragPosition_;
  QTimer autoScrollTimer_;
  QMetaObject::Connection removedConnection_, aboutToMoveConnection_, movedConnection_;
};

}  // namespace kestrova
