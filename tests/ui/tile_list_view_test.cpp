// The tile list view on its own, over a small model of numbered rows: where
// rows are, scrolling, selecting with the keyboard and the mouse, dragging an
// entry to another place, painting only the rows shown, keeping up with rows
// that come, go, move or are replaced, without ever walking all of them, and
// what screen readers read of it.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "kestrova/render.h"
#include "kestrova/tile_list_view.h"

namespace {

using kestrova::TileListView;

constexpr int kRowHeight = kestrova::kListEntryHeight;
constexpr int kShown = 10;  // whole rows in the viewport unless a test says otherwise

// Rows carry ids, so a test sees where a row went. index() calls are counted.
class RowsModel : public QAbstractListModel {
 public:
  explicit RowsModel(int rows) { Fill(rows); }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
  }
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override {
    ++indexCalls;
    return QAbstractListModel::index(row, column, parent);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return QStringLiteral("Row %1").arg(ids_[static_cast<std::size_t>(index.row())]);
  }

  int IdAt(int row) const { return ids_[static_cast<std::size_t>(row)]; }
  std::vector<int> Ids() const { return ids_; }

  void Insert(int row, int count) {
    beginInsertRows({}, row, row + count - 1);
    for (int k = 0; k < count; ++k) ids_.insert(ids_.begin() + row + k, nextId_++);
    endInsertRows();
  }
  void Remove(int row, int count) {
    beginRemoveRows({}, row, row + count - 1);
    ids_.erase(ids_.begin() + row, ids_.begin() + row + count);
    endRemoveRows();
  }
  // The row at `from` ends up at index `to`.
  void Move(int from, int to) {
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    const int id = ids_[static_cast<std::size_t>(from)];
    ids_.erase(ids_.begin() + from);
    ids_.insert(ids_.begin() + to, id);
    endMoveRows();
  }
  void Reset(int rows) {
    beginResetModel();
    Fill(rows);
    endResetModel();
  }

  mutable long indexCalls = 0;

 private:
  void Fill(int rows) {
    ids_.resize(static_cast<std::size_t>(rows));
    std::iota(ids_.begin(), ids_.end(), 0);
    nextId_ = rows;
  }

  std::vector<int> ids_;
  int nextId_ = 0;
};

// Paints nothing; writes down the rows it was asked to paint, and how.
class RecordingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  struct Painted {
    int row;
    QRect rect;
    QStyle::State state;
  };

  void paint(QPainter*, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painted.push_back({index.row(), option.rect, option.state});
  }

  std::vector<int> Rows() const {
    std::vector<int> rows;
    for (const Painted& p : painted) rows.push_back(p.row);
    return rows;
  }

  mutable std::vector<Painted> painted;
};

std::vector<int> Range(int first, int last) {
  std::vector<int> rows(static_cast<std::size_t>(last - first + 1));
  std::iota(rows.begin(), rows.end(), first);
  return rows;
}

// The view as the window sets it up, inside a shown top-level widget so that
// resizing it takes effect at once.
class TileListViewTest : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(300, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Show(100);
  }

  // Replaces the model and view: `rows` rows, kShown of them in view.
  void Show(int rows) {
    delete view;
    model = std::make_unique<RowsModel>(rows);
    view = new TileListView(&window);
    view->setModel(model.get());
    delegate = new RecordingDelegate(view);
    view->setItemDelegate(delegate);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->show();
    SetViewportHeight(kShown * kRowHeight);
  }

  void SetViewportHeight(int height) {
    view->setGeometry(0, 0, 185, height + view->height() - view->viewport()->height());
    ASSERT_EQ(view->viewport()->height(), height);
  }

  QWidget* Viewport() const { return view->viewport(); }
  QScrollBar* Bar() const { return view->verticalScrollBar(); }
  QModelIndex Index(int row) const { return model->index(row); }
  QPoint Center(int row) const { return view->visualRect(Index(row)).center(); }
  int CurrentRow() const { return view->currentIndex().row(); }
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
      rows.push_back(index.row());
    }
    return rows;
  }
  std::vector<int> PaintedRows() {
    delegate->painted.clear();
    Viewport()->repaint();
    return delegate->Rows();
  }
  void Focus() {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
  }

  std::unique_ptr<RowsModel> model;  // outlives the view
  QWidget window;
  TileListView* view = nullptr;  // owned by window
  RecordingDelegate* delegate = nullptr;
};

// --- Geometry and scrolling ---------------------------------------------------

TEST_F(TileListViewTest, VisualRectAndIndexAtAgreeOnEveryShownRow) {
  for (int first : {0, 7, 90}) {
    SCOPED_TRACE(first);
    Bar()->setValue(first);
    ASSERT_EQ(view->firstVisibleRow(), first);
    for (int row = first; row < first + kShown; ++row) {
      const QRect rect = view->visualRect(Index(row));
      EXPECT_EQ(rect, QRect(0, (row - first) * kRowHeight, Viewport()->width(), kRowHeight));
      EXPECT_EQ(view->indexAt(rect.topLeft()), Index(row));
      EXPECT_EQ(view->indexAt(rect.bottomRight()), Index(row));
    }
    // Rows out of view are where scrolling would bring them.
    if (first + kShown < model->rowCount()) {
      EXPECT_EQ(view->visualRect(Index(first + kShown)).top(), kShown * kRowHeight);
    }
    if (first > 0) {
      EXPECT_EQ(view->indexAt(QPoint(3, -1)), Index(first - 1));
    }
  }
  EXPECT_FALSE(view->indexAt(QPoint(-1, 5)).isValid());
  EXPECT_FALSE(view->indexAt(QPoint(Viewport()->width(), 5)).isValid());
}

TEST_F(TileListViewTest, NoEntryBelowTheLastRowOrAboveTheFirst) {
  Show(3);
  EXPECT_EQ(view->indexAt(QPoint(3, 3 * kRowHeight - 1)), Index(2));
  EXPECT_FALSE(view->indexAt(QPoint(3, 3 * kRowHeight)).isValid());
  EXPECT_FALSE(view->indexAt(QPoint(3, -1)).isValid());
  EXPECT_FALSE(view->visualRect(QModelIndex()).isValid());
}

TEST_F(TileListViewTest, ScrollBarCountsWholeRows) {
  struct Case {
    const char* name;
    int rows;
    int viewportHeight;
    int rowHeight;
    int page;
    int maximum;
  };
  const Case cases[] = {
      {"exact fit", 100, 240, 24, 10, 90},
      {"a row cut off at the bottom", 100, 250, 24, 10, 90},
      {"fewer rows than fit", 3, 240, 24, 10, 0},
      {"no rows", 0, 240, 24, 10, 0},
      {"the largest set", 65535, 240, 24, 10, 65525},
      {"taller rows", 100, 240, 30, 8, 92},
      {"viewport lower than a row", 100, 10, 24, 1, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.rows);
    view->setRowHeight(c.rowHeight);
    SetViewportHeight(c.viewportHeight);
    EXPECT_EQ(Bar()->singleStep(), 1);
    EXPECT_EQ(Bar()->pageStep(), c.page);
    EXPECT_EQ(Bar()->minimum(), 0);
    EXPECT_EQ(Bar()->maximum(), c.maximum);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
  }
}

TEST_F(TileListViewTest, ScrollToPlacesTheRowAsAsked) {
  struct Case {
    int from;
    int row;
    QAbstractItemView::ScrollHint hint;
    int first;
  };
  using V = QAbstractItemView;
  const Case cases[] = {
      {0, 50, V::EnsureVisible, 41},    {40, 5, V::EnsureVisible, 5},
      {40, 45, V::EnsureVisible, 40},   {40, 49, V::EnsureVisible, 40},
      {40, 50, V::EnsureVisible, 41},   {0, 50, V::PositionAtTop, 50},
      {0, 95, V::PositionAtTop, 90},    {0, 50, V::PositionAtBottom, 41},
      {50, 3, V::PositionAtBottom, 0},  {0, 50, V::PositionAtCenter, 46},
      {0, 99, V::PositionAtCenter, 90}, {60, 2, V::PositionAtCenter, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " row " << c.row << " hint " << c.hint);
    Bar()->setValue(c.from);
    view->scrollTo(Index(c.row), c.hint);
    EXPECT_EQ(view->firstVisibleRow(), c.first);
    EXPECT_TRUE(Viewport()->rect().contains(view->visualRect(Index(c.row))));
  }
}

TEST_F(TileListViewTest, ScrollToReachesAFarRowOfTheLargestSet) {
  Show(65535);
  view->scrollTo(Index(60000));
  EXPECT_EQ(view->firstVisibleRow(), 60000 - kShown + 1);
  EXPECT_EQ(view->indexAt(QPoint(3, (kShown - 1) * kRowHeight)), Index(60000));
  EXPECT_EQ(PaintedRows(), Range(60000 - kShown + 1, 60000));
}

// --- Selecting ----------------------------------------------------------------

TEST_F(TileListViewTest, KeysMoveTheCurrentEntryAndItsSelection) {
  struct Case {
    int start;  // -1: no current entry
    Qt::Key key;
    int current;
  };
  const Case cases[] = {
      {5, Qt::Key_Down, 6},    {5, Qt::Key_Up, 4},        {0, Qt::Key_Up, 0},
      {99, Qt::Key_Down, 99},  {5, Qt::Key_PageDown, 15}, {95, Qt::Key_PageDown, 99},
      {15, Qt::Key_PageUp, 5}, {3, Qt::Key_PageUp, 0},    {50, Qt::Key_Home, 0},
      {50, Qt::Key_End, 99},   {-1, Qt::Key_Down, 0},     {-1, Qt::Key_End, 0},
      {50, Qt::Key_Right, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << " key " << c.key);
    view->selectionModel()->clear();
    Bar()->setValue(0);
    if (c.start >= 0) view->setCurrentIndex(Index(c.start));
    QTest::keyClick(view, c.key);
    EXPECT_EQ(CurrentRow(), c.current);
    EXPECT_EQ(SelectedRows(), std::vector<int>{c.current});
    EXPECT_TRUE(Viewport()->rect().contains(view->visualRect(Index(c.current))));
  }
}

TEST_F(TileListViewTest, ClickingSelectsTheEntryUnderThePointer) {
  QSignalSpy moves(view, &TileListView::tileMoveRequested);
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Center(3));
  EXPECT_EQ(CurrentRow(), 3);
  EXPECT_EQ(SelectedRows(), std::vector<int>{3});

  Bar()->setValue(40);
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(20, kRowHeight + 2));
  EXPECT_EQ(CurrentRow(), 41);
  EXPECT_EQ(SelectedRows(), std::vector<int>{41});
  EXPECT_EQ(view->firstVisibleRow(), 40);

  // A hand that shakes a little while clicking still clicks.
  const QPoint at = Center(45);
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, at);
  QTest::mouseMove(Viewport(), at + QPoint(0, QApplication::startDragDistance()));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(SelectedRows(), std::vector<int>{45});
  EXPECT_EQ(moves.count(), 0);
}

// --- Dragging -----------------------------------------------------------------

class TileListDragTest : public TileListViewTest {
 protected:
  // Presses on row `from`, moves through `path` (beyond the start distance
  // first) and releases at its last point.
  void Drag(int from, const std::vector<QPoint>& path) {
    const QPoint start = Center(from);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, start);
    for (const QPoint& point : path) QTest::mouseMove(Viewport(), point);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, path.back());
  }
  // The point a little way off the press, far enough to start dragging.
  QPoint Off(int row) const {
    return Center(row) + QPoint(0, QApplication::startDragDistance() + 1);
  }
};

TEST_F(TileListDragTest, DroppingOnAnEntryAsksToMoveTheTileThere) {
  struct Case {
    const char* name;
    int rows;
    int from;
    std::function<std::vector<QPoint>()> path;
    int to;  // -1: nothing asked
  };
  const int below = 8 * kRowHeight + 5;
  const Case cases[] = {
      {"down", 100, 0,
       [this] {
         return std::vector{Off(0), Center(3)};
       },
       3},
      {"up", 100, 3,
       [this] {
         return std::vector{Off(3), Center(1)};
       },
       1},
      {"to the next entry", 100, 4, [this] { return std::vector{Center(5)}; }, 5},
      {"onto itself", 100, 2,
       [this] {
         return std::vector{Center(5), Off(2), Center(2)};
       },
       -1},
      {"below the last entry", 5, 1,
       [this, below] {
         return std::vector{Off(1), QPoint(20, below)};
       },
       4},
      {"the last entry below itself", 5, 4,
       [this, below] {
         return std::vector{Center(2), QPoint(20, below)};
       },
       -1},
      {"beside the view", 100, 6,
       [this] {
         return std::vector{Off(6), Center(2) + QPoint(-400, 0)};
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.rows);
    QSignalSpy moves(view, &TileListView::tileMoveRequested);
    Drag(c.from, c.path());
    if (c.to < 0) {
      EXPECT_EQ(moves.count(), 0);
    } else {
      ASSERT_EQ(moves.count(), 1);
      EXPECT_EQ(moves[0][0].toInt(), c.from);
      EXPECT_EQ(moves[0][1].toInt(), c.to);
    }
    // The window moves the tile; the view leaves the model alone. The press
    // selected the dragged entry, and the drag did not move the selection.
    EXPECT_EQ(model->Ids(), Range(0, c.rows - 1));
    EXPECT_EQ(SelectedRows(), std::vector<int>{c.from});
    EXPECT_EQ(view->dropRow(), -1);
  }
}

TEST_F(TileListDragTest, TheDropRowFollowsThePointer) {
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, Center(2));
  EXPECT_EQ(view->dropRow(), -1);  // not dragging yet
  QTest::mouseMove(Viewport(), Center(6));
  EXPECT_EQ(view->dropRow(), 6);
  QTest::mouseMove(Viewport(), Center(1));
  EXPECT_EQ(view->dropRow(), 1);
  QTest::mouseMove(Viewport(), QPoint(20, -30));  // above the view: the top row
  EXPECT_EQ(view->dropRow(), 0);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Center(1));
  EXPECT_EQ(view->dropRow(), -1);
}

TEST_F(TileListDragTest, EscapeCancelsTheDrag) {
  QSignalSpy moves(view, &TileListView::tileMoveRequested);
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, Center(0));
  QTest::mouseMove(Viewport(), Center(3));
  ASSERT_EQ(view->dropRow(), 3);
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_EQ(view->dropRow(), -1);
  QTest::mouseMove(Viewport(), Center(4));
  EXPECT_EQ(view->dropRow(), -1);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Center(4));
  EXPECT_EQ(moves.count(), 0);
  EXPECT_EQ(SelectedRows(), std::vector<int>{0});

  // Escape before the pointer got far enough ends the gesture just the same.
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, Center(5));
  QTest::keyClick(view, Qt::Key_Escape);
  QTest::mouseMove(Viewport(), Center(8));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Center(8));
  EXPECT_EQ(moves.count(), 0);
  EXPECT_EQ(SelectedRows(), std::vector<int>{5});

  // The next drag works again.
  Drag(6, {Off(6), Center(9)});
  ASSERT_EQ(moves.count(), 1);
  EXPECT_EQ(moves[0], (QList<QVariant>{6, 9}));
}

TEST_F(TileListDragTest, AChangeOfRowsDuringTheDragCancelsIt) {
  QSignalSpy moves(view, &TileListView::tileMoveRequested);
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, Center(0));
  QTest::mouseMove(Viewport(), Center(3));
  model->Insert(0, 1);  // the dragged tile is no longer at row 0
  EXPECT_EQ(view->dropRow(), -1);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Center(3));
  EXPECT_EQ(moves.count(), 0);
}

TEST_F(TileListDragTest, DropIndicatorMarksWhereTheTileWillLand) {
  const QColor line = view->palette().color(QPalette::Active, QPalette::Text);
  const auto lineAt = [&](int y) {
    return Viewport()->grab().toImage().pixelColor(Viewport()->width() / 2, y) == line;
  };
  // Moving down, the tile lands after the entry under the pointer.
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, Center(1));
  QTest::mouseMove(Viewport(), Center(4));
  EXPECT_TRUE(lineAt(5 * kRowHeight));
  EXPECT_TRUE(lineAt(5 * kRowHeight - 1));
  EXPECT_FALSE(lineAt(4 * kRowHeight));
  // Moving up, before it.
  QTest::mouseMove(Viewport(), Center(0));
  EXPECT_TRUE(lineAt(0));
  EXPECT_FALSE(lineAt(5 * kRowHeight));
  // Over its own entry there is nowhere to go.
  QTest::mouseMove(Viewport(), Center(1));
  for (int y : {0, kRowHeight, 2 * kRowHeight, 5 * kRowHeight}) {
    EXPECT_FALSE(lineAt(y)) << y;
  }
  QTest::keyClick(view, Qt::Key_Escape);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Center(1));
}

TEST_F(TileListDragTest, DraggingNearAnEdgeScrolls) {
  QSignalSpy moves(view, &TileListView::tileMoveRequested);
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, Center(1));
  QTest::mouseMove(Viewport(), Center(5));
  QTest::mouseMove(Viewport(), QPoint(20, Viewport()->height() - 3));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->firstVisibleRow() >= 3; }, 5000));
  QTest::mouseMove(Viewport(), Center(view->firstVisibleRow() + 5));  // out of the margin
  const int first = view->firstVisibleRow();
  QTest::qWait(400);
  EXPECT_EQ(view->firstVisibleRow(), first);
  EXPECT_EQ(view->dropRow(), first + 5);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Center(first + 5));
  ASSERT_EQ(moves.count(), 1);
  EXPECT_EQ(moves[0], (QList<QVariant>{1, first + 5}));

  // Upwards, the drop row keeps up with the rows passing under the pointer.
  Bar()->setValue(50);
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, Center(55));
  QTest::mouseMove(Viewport(), QPoint(20, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->firstVisibleRow() <= 48; }, 5000));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(20, 2));
  ASSERT_EQ(moves.count(), 2);
  EXPECT_EQ(moves[1], (QList<QVariant>{55, view->firstVisibleRow()}));
}

// --- Painting -----------------------------------------------------------------

TEST_F(TileListViewTest, PaintsOnlyTheRowsShownEvenInTheLargestSet) {
  Show(65535);
  EXPECT_EQ(PaintedRows(), Range(0, kShown - 1));
  Bar()->setValue(30000);
  EXPECT_EQ(PaintedRows(), Range(30000, 30000 + kShown - 1));
  Bar()->setValue(Bar()->maximum());
  EXPECT_EQ(PaintedRows(), Range(65535 - kShown, 65534));

  // A row cut off at the bottom is painted too.
  SetViewportHeight(kShown * kRowHeight + 5);
  Bar()->setValue(100);
  EXPECT_EQ(PaintedRows(), Range(100, 100 + kShown));

  // A repaint of one entry paints that entry alone.
  delegate->painted.clear();
  Viewport()->repaint(view->visualRect(Index(103)));
  EXPECT_EQ(delegate->Rows(), std::vector<int>{103});
}

TEST_F(TileListViewTest, EntriesArePaintedWithTheirRectAndState) {
  Focus();
  view->setCurrentIndex(Index(4));
  PaintedRows();
  ASSERT_EQ(delegate->painted.size(), static_cast<std::size_t>(kShown));
  for (const RecordingDelegate::Painted& p : delegate->painted) {
    SCOPED_TRACE(p.row);
    EXPECT_EQ(p.rect, view->visualRect(Index(p.row)));
    EXPECT_TRUE(p.state.testFlag(QStyle::State_Enabled));
    EXPECT_TRUE(p.state.testFlag(QStyle::State_Active));
    EXPECT_EQ(p.state.testFlag(QStyle::State_Selected), p.row == 4);
    EXPECT_EQ(p.state.testFlag(QStyle::State_HasFocus), p.row == 4);
  }
}

// --- Rows that come, go and move ----------------------------------------------

TEST_F(TileListViewTest, ChangesOfRowsKeepTheCurrentEntryAndTheScrollRange) {
  struct Case {
    const char* name;
    std::function<void(RowsModel&)> change;
    int current;  // -1: none
    int maximum;
  };
  const Case cases[] = {
      {"insert above", [](RowsModel& m) { m.Insert(0, 3); }, 53, 93},
      {"insert below", [](RowsModel& m) { m.Insert(80, 3); }, 50, 93},
      {"append", [](RowsModel& m) { m.Insert(100, 1); }, 50, 91},
      {"remove above", [](RowsModel& m) { m.Remove(0, 10); }, 40, 80},
      {"remove below", [](RowsModel& m) { m.Remove(60, 40); }, 50, 50},
      {"move the current entry up", [](RowsModel& m) { m.Move(50, 10); }, 10, 90},
      {"move the current entry down", [](RowsModel& m) { m.Move(50, 99); }, 99, 90},
      {"move another entry across it", [](RowsModel& m) { m.Move(0, 99); }, 49, 90},
      {"reset", [](RowsModel& m) { m.Reset(20); }, -1, 10},
      {"reset to nothing", [](RowsModel& m) { m.Reset(0); }, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(100);
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    view->setCurrentIndex(Index(50));
    Bar()->setValue(45);
    const int currentId = model->IdAt(50);

    c.change(*model);
    EXPECT_EQ(Bar()->maximum(), c.maximum);
    EXPECT_EQ(Bar()->pageStep(), kShown);
    if (c.current < 0) {
      EXPECT_FALSE(view->currentIndex().isValid());
    } else {
      EXPECT_EQ(CurrentRow(), c.current);
      EXPECT_EQ(SelectedRows(), std::vector<int>{c.current});
      EXPECT_EQ(model->IdAt(c.current), currentId);
    }
    // What is shown is painted from the model as it is now.
    const int first = view->firstVisibleRow();
    const int last = std::min(first + kShown, model->rowCount()) - 1;
    EXPECT_EQ(PaintedRows(), Range(first, last));
  }
}

TEST_F(TileListViewTest, RemovingTheCurrentEntryMakesTheNextOneCurrent) {
  view->setCurrentIndex(Index(50));
  const int nextId = model->IdAt(51);
  model->Remove(50, 1);
  EXPECT_EQ(CurrentRow(), 50);
  EXPECT_EQ(model->IdAt(50), nextId);
  EXPECT_EQ(SelectedRows(), std::vector<int>{50});

  // Without one after it, the one before it.
  view->setCurrentIndex(Index(98));
  model->Remove(98, 1);
  EXPECT_EQ(CurrentRow(), 97);
  EXPECT_EQ(Bar()->maximum(), 88);
  view->setCurrentIndex(Index(50));
  model->Remove(3, model->rowCount() - 3);
  EXPECT_EQ(CurrentRow(), 2);
  EXPECT_EQ(SelectedRows(), std::vector<int>{2});
  EXPECT_EQ(Bar()->maximum(), 0);
  EXPECT_EQ(PaintedRows(), Range(0, 2));
}

TEST_F(TileListViewTest, ChangesInTheLargestSetLookOnlyAtTheRowsShown) {
  struct Case {
    const char* name;
    std::function<void(RowsModel&)> change;
  };
  const Case cases[] = {
      {"remove the first row, the rest reported as changed as the window's model does",
       [](RowsModel& m) {
         m.Remove(0, 1);
         emit m.dataChanged(m.index(0), m.index(m.rowCount() - 1));
       }},
      {"insert a first row", [](RowsModel& m) { m.Insert(0, 1); }},
      {"move the first row to the end", [](RowsModel& m) { m.Move(0, m.rowCount() - 1); }},
      {"move the last row to the start", [](RowsModel& m) { m.Move(m.rowCount() - 1, 0); }},
      {"reset", [](RowsModel& m) { m.Reset(65535); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(65535);
    view->setCurrentIndex(Index(0));
    QApplication::processEvents();
    PaintedRows();
    model->indexCalls = 0;
    c.change(*model);
    QApplication::processEvents();
    EXPECT_EQ(PaintedRows(), Range(0, kShown - 1));
    // A few look-ups per shown row, never one per row of the set.
    EXPECT_LT(model->indexCalls, 10 * kShown);
  }
}

// --- Accessibility -------------------------------------------------------------
//
// What assistive tools read, through Qt's accessibility API. The events Qt
// sends them are sent only while a tool listens through a platform bridge,
// which these offscreen tests do not have; the AT-SPI test in this folder
// checks them with a real screen reader's bridge.

class TileListAccessibilityTest : public TileListViewTest {
 protected:
  QAccessibleInterface* List() const { return QAccessible::queryAccessibleInterface(view); }
  QAccessibleInterface* Entry(int row) const { return List()->child(row); }
  std::string Name(int row) const {
    QAccessibleInterface* entry = Entry(row);
    return entry ? entry->text(QAccessible::Name).toStdString() : "(none)";
  }
  std::vector<int> SelectedEntries() const {
    std::vector<int> rows;
    for (int row = 0; row < List()->childCount(); ++row) {
      if (Entry(row)->state().selected) rows.push_back(row);
    }
    return rows;
  }
  QPoint Global(QPoint viewportPoint) const { return Viewport()->mapToGlobal(viewportPoint); }
};

// The list and its entries as a screen reader reads them: every row is an
// entry, named by the model, with its place, selection and whether it is
// scrolled away.
TEST_F(TileListAccessibilityTest, EveryRowIsAnEntryWithItsNameAndState) {
  view->setCurrentIndex(Index(4));
  QAccessibleInterface* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Name), "Tiles");
  EXPECT_EQ(list->childCount(), 100);
  ASSERT_NE(list->tableInterface(), nullptr);
  EXPECT_EQ(list->tableInterface()->rowCount(), 100);
  EXPECT_EQ(list->tableInterface()->columnCount(), 1);
  EXPECT_EQ(list->tableInterface()->selectedRows(), QList<int>{4});
  EXPECT_EQ(SelectedEntries(), std::vector<int>{4});

  for (int row : {0, 4, 9, 10, 99}) {
    SCOPED_TRACE(row);
    QAccessibleInterface* entry = list->child(row);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->role(), QAccessible::ListItem);
    EXPECT_EQ(Name(row), "Row " + std::to_string(row));
    EXPECT_EQ(entry->parent(), list);
    EXPECT_EQ(list->indexOfChild(entry), row);
    EXPECT_EQ(list->tableInterface()->cellAt(row, 0), entry);
    ASSERT_NE(entry->tableCellInterface(), nullptr);
    EXPECT_EQ(entry->tableCellInterface()->rowIndex(), row);
    const QAccessible::State state = entry->state();
    EXPECT_TRUE(state.selectable);
    EXPECT_TRUE(state.focusable);
    EXPECT_EQ(state.selected, row == 4);
    EXPECT_EQ(state.offscreen, row >= kShown);
    EXPECT_EQ(entry->rect(), QRect(Global(view->visualRect(Index(row)).topLeft()),
                                   QSize(Viewport()->width(), kRowHeight)));
  }
  EXPECT_EQ(list->child(100), nullptr);
  EXPECT_EQ(list->child(-1), nullptr);

  // Scrolled: other entries are shown; the one under a point is found.
  Bar()->setValue(90);
  EXPECT_TRUE(Entry(0)->state().offscreen);
  EXPECT_FALSE(Entry(95)->state().offscreen);
  EXPECT_EQ(list->childAt(Global(Center(93)).x(), Global(Center(93)).y()), Entry(93));
  EXPECT_EQ(list->childAt(Global(QPoint(3, -1)).x(), Global(QPoint(3, -1)).y()), nullptr);
}

// The current entry has the focus while the list has the keyboard.
TEST_F(TileListAccessibilityTest, TheCurrentEntryHasTheFocusWithTheKeyboard) {
  view->setCurrentIndex(Index(2));
  EXPECT_FALSE(Entry(2)->state().focused);
  EXPECT_EQ(List()->focusChild(), nullptr);
  Focus();
  EXPECT_TRUE(Entry(2)->state().focused);
  EXPECT_EQ(List()->focusChild(), Entry(2));
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_FALSE(Entry(2)->state().focused);
  EXPECT_TRUE(Entry(3)->state().focused);
  EXPECT_EQ(List()->focusChild(), Entry(3));
  EXPECT_EQ(SelectedEntries(), std::vector<int>{3});
}

// As in Qt's own lists, an entry follows its row when rows come, go or move,
// the entries of rows that go end, and every entry is named by the model
// after its current place.
TEST_F(TileListAccessibilityTest, EntriesFollowTheirRowsThatComeGoAndMove) {
  QAccessibleInterface* list = List();
  QAccessibleInterface* tenth = Entry(10);
  QAccessibleInterface* last = Entry(99);
  const QAccessible::Id gone = QAccessible::uniqueId(Entry(2));
  const auto place = [&](QAccessibleInterface* entry) { return list->indexOfChild(entry); };

  model->Remove(0, 5);
  EXPECT_EQ(list->childCount(), 95);
  EXPECT_EQ(place(tenth), 5);
  EXPECT_EQ(tenth->text(QAccessible::Name), "Row 10");
  EXPECT_EQ(Entry(5), tenth);
  EXPECT_EQ(tenth->tableCellInterface()->rowIndex(), 5);
  EXPECT_EQ(place(last), 94);
  EXPECT_EQ(Entry(95), nullptr);
  // The entry of a row that went is gone, or says it is no longer valid.
  if (QAccessibleInterface* stale = QAccessible::accessibleInterface(gone)) {
    EXPECT_FALSE(stale->isValid());
    EXPECT_EQ(place(stale), -1);
    EXPECT_TRUE(stale->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(stale->state().invalid);
  }

  model->Insert(0, 2);
  EXPECT_EQ(list->childCount(), 97);
  EXPECT_EQ(place(tenth), 7);
  EXPECT_EQ(Name(0), "Row 100");

  model->Move(7, 50);
  EXPECT_EQ(place(tenth), 50);
  EXPECT_EQ(Entry(50), tenth);
  EXPECT_EQ(Name(7), "Row 11");

  const QAccessible::Id tenthId = QAccessible::uniqueId(tenth);
  model->Reset(20);
  EXPECT_EQ(list->childCount(), 20);
  EXPECT_EQ(Name(10), "Row 10");
  EXPECT_NE(QAccessible::uniqueId(Entry(10)), tenthId);
  if (QAccessibleInterface* stale = QAccessible::accessibleInterface(tenthId)) {
    EXPECT_FALSE(stale->isValid());
  }
}

// A set of 65,535 tiles costs nothing until a tool asks for entries, and the
// entries it asked for are let go again once it is done, but for those shown
// and the current one.
TEST_F(TileListAccessibilityTest, EntriesAreMadeWhenAskedAndLetGoAfterwards) {
  Show(65535);
  view->setCurrentIndex(Index(30000));
  model->indexCalls = 0;
  QAccessibleInterface* list = List();
  EXPECT_EQ(list->childCount(), 65535);
  EXPECT_LT(model->indexCalls, 10);

  const QAccessible::Id current = QAccessible::uniqueId(Entry(30000));
  const QAccessible::Id shown = QAccessible::uniqueId(Entry(view->firstVisibleRow() + 1));
  std::vector<QAccessible::Id> asked;
  for (int row = 0; row < 2000; ++row) {
    QAccessibleInterface* entry = list->child(row * 32);
    ASSERT_NE(entry, nullptr);
    asked.push_back(QAccessible::uniqueId(entry));
  }
  // Until the tool is done they all hold.
  QAccessibleInterface* first = QAccessible::accessibleInterface(asked.front());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(QAccessible::Name), "Row 0");
  QApplication::processEvents();
  EXPECT_EQ(QAccessible::accessibleInterface(asked[1000]), nullptr);
  EXPECT_EQ(QAccessible::accessibleInterface(asked.back()), nullptr);
  EXPECT_NE(QAccessible::accessibleInterface(current), nullptr);
  EXPECT_NE(QAccessible::accessibleInterface(shown), nullptr);
  EXPECT_EQ(Name(64000), "Row 64000");
}

// A tool selects an entry through the table interface as a click would:
// with one entry selected at a time it becomes the current entry.
TEST_F(TileListAccessibilityTest, ToolsSelectEntriesThroughTheTable) {
  view->setCurrentIndex(Index(1));
  QAccessibleTableInterface* table = List()->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->selectRow(40));
  EXPECT_EQ(CurrentRow(), 40);
  EXPECT_EQ(SelectedRows(), std::vector<int>{40});
  EXPECT_TRUE(table->isRowSelected(40));
  EXPECT_FALSE(table->unselectRow(40));  // one entry stays selected
  EXPECT_FALSE(table->selectRow(100));
  EXPECT_EQ(SelectedRows(), std::vector<int>{40});
}

// The selection as a screen reader's bridge asks a list for it: the one
// selected entry, from the table's selected cells (what the AT-SPI bridge
// answers with before Qt 6.5) and, where Qt has it, the selection
// interface, through which selecting an entry selects its row.
TEST_F(TileListAccessibilityTest, ToolsReadAndChangeTheSelectionOfTheList) {
  view->setCurrentIndex(Index(7));
  QAccessibleTableInterface* table = List()->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->selectedCellCount(), 1);
  EXPECT_EQ(table->selectedCells(), QList<QAccessibleInterface*>{Entry(7)});
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  QAccessibleSelectionInterface* selection = List()->selectionInterface();
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->selectedItemCount(), 1);
  EXPECT_EQ(selection->selectedItems(), QList<QAccessibleInterface*>{Entry(7)});
  EXPECT_TRUE(selection->select(Entry(30)));
  EXPECT_EQ(CurrentRow(), 30);
  EXPECT_EQ(SelectedRows(), std::vector<int>{30});
  EXPECT_EQ(selection->selectedItems(), QList<QAccessibleInterface*>{Entry(30)});
  // One entry stays selected.
  EXPECT_FALSE(selection->unselect(Entry(30)));
  EXPECT_FALSE(selection->clear());
  EXPECT_FALSE(selection->selectAll());
  EXPECT_EQ(SelectedRows(), std::vector<int>{30});
#endif
}

// Gestures and changes of rows work as before once a tool has asked for the
// list and its entries, and the entries show the outcome.
TEST_F(TileListAccessibilityTest, WorksOnceAToolHasReadTheList) {
  QAccessibleInterface* accessible = List();
  ASSERT_NE(accessible, nullptr);
  for (int i = 0; i < accessible->childCount(); ++i) {
    ASSERT_NE(accessible->child(i), nullptr);
    accessible->child(i)->rect();
  }
  QSignalSpy moves(view, &TileListView::tileMoveRequested);
  view->setCurrentIndex(Index(2));
  QTest::keyClick(view, Qt::Key_Down);
  model->Remove(0, 5);
  model->Insert(0, 1);
  model->Move(1, 60);
  emit model->dataChanged(Index(0), Index(95));
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, Center(4));
  QTest::mouseMove(Viewport(), Center(7));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Center(7));
  EXPECT_EQ(moves.count(), 1);
  EXPECT_EQ(accessible->childCount(), 96);
  EXPECT_EQ(Name(4), "Row " + std::to_string(model->IdAt(4)));
  EXPECT_EQ(SelectedEntries(), std::vector<int>{4});
  model->Reset(20);
  QApplication::processEvents();
  EXPECT_EQ(Bar()->maximum(), 10);
  EXPECT_EQ(PaintedRows(), Range(0, kShown - 1));
  EXPECT_EQ(accessible->childCount(), 20);
  EXPECT_EQ(Name(19), "Row 19");
}

}  // namespace
