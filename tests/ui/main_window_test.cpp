/*
 * Drives a shown TMainForm with simulated mouse and keyboard input and checks that the document,
 * the drawing grid, the tile list and the menus stay in step. Input goes in through QTest events
 * or the form's own click handlers; results are read back from form->Tiles(), from widget state
 * and from grabbed pixels. Some tests change the document directly and watch the window follow,
 * through the list model's signals or a ChangeListener. A modal box blocks the command that opens
 * it, so its answer is arranged through ModalAnswers before that command runs. Pixel positions
 * assume grid cells of 8 pixels.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "kestrova/main_form.h"
#include "kestrova/render.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

// Gives each test a window of its own, built and shown in SetUp and destroyed in TearDown, so no
// tile, colour or selection carries over. The helpers work in the DrawBox's own coordinates, not
// the window's.
class MainWindowTest : public testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so no test sends input to a window that
  // never appeared. TearDown still runs.
  void SetUp() override {
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override {
    // Let the window go without the unsaved-work question.
    if (form->IsModified()) {
      // The answer is arranged before close(), because close() does not return until the question
      // is answered. With No the work is dropped rather than saved.
      test::ModalAnswers answers;
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
  }

  // QImage equality compares the pixel format too, so the grab is converted to RGB32 before tests
  // compare it with DrawBoxPicture.
  QImage Grid() { return form->DrawBox->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The colour shown inside cell (x, y) of the grid.
  QColor Cell(int x, int y) { return Grid().pixelColor(8 * x + 4, 8 * y + 4); }
  // The middle of a cell stays clear of the grid lines, which lie on multiples of 8. Cell (4, 2)
  // gives the point (36, 20), and dividing by 8 leads back to (4, 2).
  QPoint CellCenter(int x, int y) { return QPoint(8 * x + 4, 8 * y + 4); }
  // The list's current entry, or -1 when it has none, since an invalid QModelIndex reports row -1.
  // This is the current entry, not the highlight; tests that care about the highlight ask the
  // selection model.
  int ListRow() { return form->TileList->currentIndex().row(); }

  std::unique_ptr<TMainForm> form;
};

TEST_F(MainWindowTest, LayoutTitleAndMenus) {
  EXPECT_EQ(form->windowTitle(), "Kestrova");
  EXPECT_EQ(form->centralWidget()->size(), QSize(425, 273));
  // The client area starts right below the menu bar, so the positions checked further down do not
  // depend on how tall the bar is.
  EXPECT_EQ(form->centralWidget()->y(), form->menuBar()->height());
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

  struct Place {
    QWidget* widget;
    QRect rect;
  };
  // geometry() is relative to a widget's parent, so these rectangles hold only for widgets placed
  // directly in the central widget. The DrawBox sits inside the tile panel and is checked
  // separately below.
  const Place places[] = {
      {form->TilePanel, {8, 8, 185, 185}},
      {form->Color1Panel, {8, 200, 41, 41}},
      {form->Color2Panel, {56, 200, 41, 41}},
      {form->Color3Panel, {104, 200, 41, 41}},
      {form->Color4Panel, {152, 200, 41, 41}},
      {form->Selection, {7, 199, 43, 43}},
      {form->TileList, {200, 8, 185, 233}},
      {form->AddTileButton, {392, 8, 25, 25}},
      {form->RemoveTileButton, {392, 40, 25, 25}},
      {form->MoveTileUpButton, {392, 72, 25, 25}},
      {form->MoveTileDownButton, {392, 104, 25, 25}},
      {form->VarNameEdit, {200, 248, 185, 21}},
  };
  for (const Place& place : places) {
    EXPECT_EQ(place.widget->geometry(), place.rect) << place.widget->metaObject()->className();
  }
  // 16 cells of 8 pixels make 128, and one more pixel holds the closing grid line.
  EXPECT_EQ(form->DrawBox->size(), QSize(129, 129));
  // The panel starts at 8 and the grid lies 1 pixel inside it, which gives 9 in the central
  // widget's coordinates.
  EXPECT_EQ(form->DrawBox->mapTo(form->centralWidget(), QPoint(0, 0)), QPoint(9, 9));
  EXPECT_EQ(form->VarNameEdit->text(), "tiles");
  EXPECT_EQ(form->VarNameEdit->maxLength(), 8);
  EXPECT_EQ(form->AddTileButton->text(), "+");
  EXPECT_EQ(form->RemoveTileButton->text(), "-");
  EXPECT_EQ(form->VarNameLabel->text(), "Variable Name (8 chars maximum) :");

  struct Item {
    QAction* action;
    QString text;
    QKeySequence shortcut;
  };
  // An empty QKeySequence states that the command has no shortcut, so one added by accident fails
  // the comparison.
  const Item items[] = {
      {form->NewMenu, "&New", QKeySequence("Ctrl+N")},
      {form->OpenMenu, "&Open", QKeySequence("Ctrl+O")},
      {form->SaveMenu, "&Save", QKeySequence("Ctrl+S")},
      {form->SaveAsMenu, "Save &As...", QKeySequence()},
      {form->ExitMenu, "E&xit", QKeySequence("Ctrl+X")},
      {form->CopyMenu, "&Copy Selected", QKeySequence("Ctrl+C")},
      {form->PasteMenu, "&Paste into Selected Tile", QKeySequence("Ctrl+V")},
      {form->PasteAsNewMenu, "P&aste as New Tile", QKeySequence("Ctrl+B")},
      {form->ShowGridMenu, "&Show Grid", QKeySequence("Ctrl+G")},
      {form->AboutMenu, "&About", QKeySequence()},
  };
  for (const Item& item : items) {
    EXPECT_EQ(item.action->text(), item.text);
    EXPECT_EQ(item.action->shortcut(), item.shortcut) << item.text.toStdString();
  }
  QStringList menus;
  for (QAction* menu : form->menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&Tile", "&View", "T&ools", "&Help"}));
  QStringList file;
  for (QAction* action : form->FileMenu->actions()) {
    // Separators are written as a dash so that their places in the menu are checked along with the
    // commands.
    file << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  EXPECT_EQ(file, QStringList({"&New", "&Open", "&Save", "Save &As...", "Open &Recent", "-",
                               "&Import Picture...", "&Export...", "-", "E&xit"}));
}

// The chosen tool is the one stop of the nine, the chosen swatch the one
// stop of the four.
TEST_F(MainWindowTest, TabOrderRunsThroughGridListButtonsAndName) {
  form->DrawBox->setFocus();
  // The last stop is the DrawBox, where the walk began, so the list describes one full round of
  // the focus chain.
  QWidget* expected[] = {form->ToolButtons[0],   form->TileList,         form->AddTileButton,
                         form->RemoveTileButton, form->MoveTileUpButton, form->MoveTileDownButton,
                         form->VarNameEdit,      form->Color1Panel,      form->DrawBox};
  QWidget* at = form->DrawBox;
  for (QWidget* next : expected) {
    at = at->nextInFocusChain();
    // The focus chain links widgets whether or not they take the focus, so those that refuse it or
    // are hidden are stepped over. For the expected list to hold, the tools and swatches that are
    // not chosen must be among them.
    while (at->focusPolicy() == Qt::NoFocus || !at->isVisibleTo(form.get())) {
      at = at->nextInFocusChain();
    }
    EXPECT_EQ(at, next) << at->metaObject()->className();
  }
}

// The stroke goes through press, two moves and a release. The release comes at (4, 2), a cell no
// move has reported, so the release position must be painted as well.
TEST_F(MainWindowTest, StrokePaintsEveryReportedCellAndOnlyTheGridRepaints) {
  form->Color4PanelClick();
  QTest::mousePress(form->DrawBox, Qt::LeftButton, {}, CellCenter(1, 1));
  EXPECT_TRUE(form->Drawing());
  QTest::mouseMove(form->DrawBox, CellCenter(2, 1));
  QTest::mouseMove(form->DrawBox, CellCenter(3, 2));
  QTest::mouseRelease(form->DrawBox, Qt::LeftButton, {}, CellCenter(4, 2));
  EXPECT_FALSE(form->Drawing());
  const Tile& tile = form->Tiles().TileAt(0);
  for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {3, 2}, {4, 2}}) {
    EXPECT_EQ(GetPixel(tile, x, y), 3) << x << "," << y;
    EXPECT_EQ(Cell(x, y), QColor(Qt::black));
  }
  EXPECT_EQ(GetPixel(tile, 0, 0), 0);
  EXPECT_FALSE(form->Tiles().Saved());
  QTest::mouseMove(form->DrawBox, CellCenter(6, 6));  // no button: no paint
  EXPECT_EQ(GetPixel(form->Tiles().TileAt(0), 6, 6), 0);
}

// The right and left sides fail in different ways when the bounds are wrong: past the right edge a
// cell may wrap into the next row, and left of zero a division may round back into the grid. Both
// are tried here.
TEST_F(MainWindowTest, DragOutOfTheGridStopsAtTheEdge) {
  form->Color2PanelClick();
  QTest::mousePress(form->DrawBox, Qt::LeftButton, {}, CellCenter(13, 5));
  // The moves start at x = 116 and go on by 8 up to 196. 116 and 124 fall in columns 14 and 15;
  // from 132 on the pointer is beyond the 129-pixel grid. y = 44 is row 5.
  for (int x = 14 * 8 + 4; x <= 200; x += 8) QTest::mouseMove(form->DrawBox, QPoint(x, 44));
  QTest::mouseRelease(form->DrawBox, Qt::LeftButton, {}, QPoint(200, 44));
  EXPECT_FALSE(form->Drawing());
  const Tile& tile = form->Tiles().TileAt(0);
  for (int x = 13; x < 16; ++x) EXPECT_EQ(GetPixel(tile, x, 5), 1) << x;
  for (int x = 0; x < 13; ++x) {
    // Row 6 is checked too, because column 16 of row 5, taken as a running index, would be column
    // 0 of row 6.
    EXPECT_EQ(GetPixel(tile, x, 5), 0) << x;
    EXPECT_EQ(GetPixel(tile, x, 6), 0) << x;
  }
  // Left of and above the grid is outside it too.
  QTest::mousePress(form->DrawBox, Qt::LeftButton, {}, CellCenter(0, 9));
  // Integer division in C++ truncates toward zero, so -3 / 8 is 0 and a plain division would take
  // these points for column 0 or row 0. They have to be recognised as outside before or despite
  // that.
  QTest::mouseMove(form->DrawBox, QPoint(-3, 76));
  QTest::mouseMove(form->DrawBox, QPoint(-3, -3));
  QTest::mouseRelease(form->DrawBox, Qt::LeftButton, {}, QPoint(4, -3));
  int painted = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) painted += GetPixel(form->Tiles().TileAt(0), x, y) != 0;
  // Three cells come from the first stroke, columns 13 to 15 of row 5, and one from the second,
  // (0, 9).
  EXPECT_EQ(painted, 4);
}

// The mouse reports far apart positions when it moves fast; the stroke
// still paints a line without gaps between them, clipped to the grid.
TEST_F(MainWindowTest, FastStrokeLeavesNoGaps) {
  // The first point of a path is pressed, the last is both moved to and released at, and those
  // between are moved through. The cells listed are the whole result: the tile must equal a blank
  // one with just these set.
  struct Case {
    const char* what;
    std::vector<QPoint> path;  // press, moves, release
    std::vector<std::pair<int, int>> cells;
  };
  // In the steep case the column changes halfway: from (5, 0) to (6, 4) the exact line is at 5.5
  // in row 2, which goes to column 6. In the last two cases the path leaves the grid at x = -20 or
  // x = 200, and the part of the line inside it is still painted.
  const Case cases[] = {
      {"flat", {CellCenter(0, 3), CellCenter(3, 3)}, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},
      {"steep", {CellCenter(5, 0), CellCenter(6, 4)}, {{5, 0}, {5, 1}, {6, 2}, {6, 3}, {6, 4}}},
      {"backwards", {CellCenter(3, 3), CellCenter(0, 0)}, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},
      {"across the edge", {QPoint(-20, 4), CellCenter(2, 0)}, {{0, 0}, {1, 0}, {2, 0}}},
      {"out and back in",
       {CellCenter(14, 1), QPoint(200, 12), CellCenter(14, 1)},
       {{14, 1}, {15, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->Color4PanelClick();
    // The new tile is blank and becomes the selected one, so a case does not see the cells painted
    // by the case before it.
    form->AddTileClick();
    QTest::mousePress(form->DrawBox, Qt::LeftButton, {}, c.path.front());
    // Stops one short of the last point, which the next lines handle. A path of two points makes
    // no move here.
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) QTest::mouseMove(form->DrawBox, c.path[i]);
    QTest::mouseMove(form->DrawBox, c.path.back());
    QTest::mouseRelease(form->DrawBox, Qt::LeftButton, {}, c.path.back());
    Tile expected{};
    for (auto [x, y] : c.cells) SetPixel(expected, x, y, 3);
    EXPECT_EQ(form->Tiles().CurrentTileData(), expected);
  }
  // A jump across the whole grid in one event paints one cell a column.
  form->AddTileClick();
  // The line spans 15 columns but just 7 rows, so it advances one column at a time and some
  // neighbouring cells share a row.
  QTest::mousePress(form->DrawBox, Qt::LeftButton, {}, CellCenter(0, 2));
  QTest::mouseMove(form->DrawBox, CellCenter(15, 9));
  QTest::mouseRelease(form->DrawBox, Qt::LeftButton, {}, CellCenter(15, 9));
  int lastRow = 2;
  for (int x = 0; x < 16; ++x) {
    std::vector<int> rows;
    for (int y = 0; y < 16; ++y) {
      if (GetPixel(form->Tiles().CurrentTileData(), x, y) != 0) rows.push_back(y);
    }
    // An ASSERT, since rows[0] is read next and an unpainted column would leave the vector empty.
    ASSERT_EQ(rows.size(), 1u) << "column " << x;
    // A drop of more than one row between neighbouring columns would be a gap. lastRow starts at
    // 2, the row of the press, so column 0 is held to the same rule.
    EXPECT_LE(rows[0] - lastRow, 1) << "column " << x;
    lastRow = rows[0];
  }
  EXPECT_EQ(lastRow, 9);
}

// Qt's own checker of the model contract watches the list's model while the
// document changes shape in every way it can.
TEST_F(MainWindowTest, TheListModelKeepsQtsContract) {
  // In Fatal mode a broken rule ends the test program at once, with the offending change still on
  // the stack.
  QAbstractItemModelTester tester(form->TileListItems,
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  // The form hands out its document as const. The cast lets the test make changes for which it
  // uses no window command, such as inserting two tiles at once, and the list has to follow them
  // just the same.
  TileSet& document = const_cast<TileSet&>(form->Tiles());
  std::vector<std::string> seen;
  QObject::connect(form->TileListItems, &QAbstractItemModel::rowsAboutToBeInserted,
                   [&](const QModelIndex&, int first, int last) {
                     // The document does not hold the new tiles yet.
                     EXPECT_EQ(document.Count(),
                               static_cast<std::size_t>(form->TileListItems->rowCount()));
                     seen.push_back("insert " + std::to_string(first) + "-" + std::to_string(last));
                   });
  QObject::connect(form->TileListItems, &QAbstractItemModel::rowsAboutToBeRemoved,
                   [&](const QModelIndex&, int first, int last) {
                     // The tiles are still in the document when this signal comes, so both counts
                     // include them. Removing from the document before the model announces it
                     // would break this.
                     EXPECT_EQ(document.Count(),
                               static_cast<std::size_t>(form->TileListItems->rowCount()));
                     seen.push_back("remove " + std::to_string(first) + "-" + std::to_string(last));
                   });
  QObject::connect(form->TileListItems, &QAbstractItemModel::rowsAboutToBeMoved,
                   [&](const QModelIndex&, int first, int, const QModelIndex&, int to) {
                     // Qt counts the target row as it stands before the move. Moving tile 0 to
                     // place 3 is therefore reported as 0>4, in front of the row after its new
                     // place, while moving 4 up to 1 is reported as 4>1.
                     seen.push_back("move " + std::to_string(first) + ">" + std::to_string(to));
                   });
  // The tile count goes 1, 2, 3, then 5 after the double insertion; the moves keep it. Removing
  // the selected tile leaves 4 and removing two more leaves 2.
  form->AddTileClick();
  form->AddTileClick();
  document.InsertTiles(1, {Tile{}, Tile{}});
  document.MoveTile(0, 3);
  document.MoveTile(4, 1);
  form->TileListClick(2);
  form->RemoveTileButtonClick();
  document.RemoveTiles(0, 2);
  document.Reset();
  // Reset() adds nothing to this record, so the model has to announce it by some way other than
  // inserting, removing or moving rows.
  EXPECT_EQ(seen, (std::vector<std::string>{"insert 1-1", "insert 2-2", "insert 1-2", "move 0>4",
                                            "move 4>1", "remove 2-2", "remove 0-1"}));
  EXPECT_EQ(form->TileListItems->rowCount(), 1);
  EXPECT_EQ(ListRow(), 0);
}

// Black is chosen first so that a cell painted by mistake would differ from the blank tile.
TEST_F(MainWindowTest, OtherButtonsPaintNothing) {
  form->Color4PanelClick();
  QTest::mousePress(form->DrawBox, Qt::RightButton, {}, CellCenter(2, 2));
  EXPECT_FALSE(form->Drawing());
  QTest::mouseMove(form->DrawBox, CellCenter(3, 3));
  QTest::mouseRelease(form->DrawBox, Qt::RightButton, {}, CellCenter(3, 3));
  QTest::mouseClick(form->DrawBox, Qt::MiddleButton, {}, CellCenter(4, 4));
  EXPECT_EQ(form->Tiles().TileAt(0), Tile{});
  EXPECT_TRUE(form->Tiles().Saved());
}

// A new window draws with colour 0, which a blank tile already holds everywhere. The click
// therefore writes nothing new and must not mark the document as changed.
TEST_F(MainWindowTest, SameColourChangesNothing) {
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, CellCenter(0, 0));
  EXPECT_EQ(form->Tiles().TileAt(0), Tile{});
  EXPECT_TRUE(form->Tiles().Saved());
  EXPECT_FALSE(form->IsModified());
}

TEST_F(MainWindowTest, SwatchesMoveTheFrameAndKeepSaved) {
  EXPECT_EQ(form->Tiles().CurrentColor(), 0);
  EXPECT_EQ(form->Selection->pos(), QPoint(7, 199));
  SwatchPanel* swatches[] = {form->Color1Panel, form->Color2Panel, form->Color3Panel,
                             form->Color4Panel};
  // The frame starts one pixel left of and above its swatch: the second swatch is at (56, 200),
  // its frame at (55, 199).
  const QPoint frames[] = {{7, 199}, {55, 199}, {103, 199}, {151, 199}};
  // In this order the colour changes at each click, from the initial 0 on, and the frame travels
  // in both directions.
  for (int k : {2, 0, 3, 1}) {
    QTest::mouseClick(swatches[k], Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(form->Tiles().CurrentColor(), k);
    EXPECT_EQ(form->Selection->pos(), frames[k]);
  }
  EXPECT_TRUE(form->Tiles().Saved());
  // The frame is drawn around the swatch, and the swatch shows its colour.
  const QImage client = form->centralWidget()->grab().toImage();
  // The point (80, 220) lies well inside the second swatch, which covers x from 56 to 96 and y
  // from 200 to 240.
  EXPECT_EQ(client.pixelColor(80, 220), QColor(192, 192, 192));
}

TEST_F(MainWindowTest, GridLinesToggleWithCtrlG) {
  const QImage shown = Grid();
  EXPECT_EQ(shown, DrawBoxPicture(Tile{}, true));
  // The last pixel of the 129-pixel picture, on the closing lines at the right and the bottom.
  EXPECT_EQ(shown.pixelColor(128, 128), QColor(0, 0, 128));
  QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(form->ShowGridMenu->isChecked());
  EXPECT_EQ(Grid(), DrawBoxPicture(Tile{}, false));
  QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(form->ShowGridMenu->isChecked());
  EXPECT_EQ(Grid(), shown);
}

// Follows one painted tile through the moves. Its black corner shows that the tile itself has
// moved, which the selection's row alone could not prove.
TEST_F(MainWindowTest, AddRemoveAndMoveKeepListAndSelectionTogether) {
  QTest::mouseClick(form->AddTileButton, Qt::LeftButton);
  EXPECT_EQ(form->Tiles().Count(), 2u);
  EXPECT_EQ(form->TileList->model()->rowCount(), 2);
  EXPECT_EQ(ListRow(), 1);
  // A Qt view keeps the current entry and the highlighted ones separately, so the highlight needs
  // a check of its own.
  EXPECT_TRUE(form->TileList->selectionModel()->isRowSelected(1, {}));
  EXPECT_EQ(form->TileList->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), "Tile 2");
  EXPECT_EQ(Grid(), DrawBoxPicture(Tile{}, true));

  // Paint tile 2 black at (0, 0), then move it up: the selection follows.
  form->Color4PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, CellCenter(0, 0));
  QTest::mouseClick(form->MoveTileUpButton, Qt::LeftButton);
  EXPECT_EQ(form->Tiles().Current(), 0u);
  EXPECT_EQ(ListRow(), 0);
  EXPECT_EQ(GetPixel(form->Tiles().TileAt(0), 0, 0), 3);
  EXPECT_EQ(Cell(0, 0), QColor(Qt::black));
  QTest::mouseClick(form->MoveTileUpButton, Qt::LeftButton);  // already first
  EXPECT_EQ(ListRow(), 0);
  QTest::mouseClick(form->MoveTileDownButton, Qt::LeftButton);
  EXPECT_EQ(ListRow(), 1);
  EXPECT_EQ(GetPixel(form->Tiles().TileAt(1), 0, 0), 3);

  QTest::mouseClick(form->AddTileButton, Qt::LeftButton);
  // Tile 1 of three is removed. The one behind it slides into place 1 and is selected, so the row
  // number stays the same though the tile is another.
  form->TileListClick(1);
  QTest::mouseClick(form->RemoveTileButton, Qt::LeftButton);
  EXPECT_EQ(form->Tiles().Count(), 2u);
  EXPECT_EQ(form->TileList->model()->rowCount(), 2);
  EXPECT_EQ(ListRow(), 1);  // the tile that followed
  EXPECT_EQ(form->Tiles().Current(), 1u);
  QTest::mouseClick(form->RemoveTileButton, Qt::LeftButton);
  QTest::mouseClick(form->RemoveTileButton, Qt::LeftButton);  // never the last one
  EXPECT_EQ(form->Tiles().Count(), 1u);
  EXPECT_EQ(ListRow(), 0);
}

// Taking out the selected tile moves the list's current entry while the
// document tells of the removal: the window selects nothing from that, so the
// document hears of the removal alone, and list and document agree after.
TEST_F(MainWindowTest, RemovingTheSelectedTileSelectsNothingDuringTheChange) {
  TileSet& document = const_cast<TileSet&>(form->Tiles());
  using Heard = std::vector<std::string>;
  const Heard removal = {"before remove", "after remove"};
  // One way of removing: the tile selected beforehand, the action, the tile that must be selected
  // afterwards, and the notifications the document sends, in order.
  struct Case {
    const char* name;
    std::size_t selected;
    std::function<void()> remove;
    std::size_t after;
    Heard heard;
  };
  const auto button = [&] { QTest::mouseClick(form->RemoveTileButton, Qt::LeftButton); };
  // In the case of several, tiles 1 and 2 go while 2 is selected; the former tile 3 is then at
  // place 1 and becomes the selected one. Removing the last tile selects the new last, so 3
  // becomes 2.
  const Case cases[] = {
      {"middle", 1, button, 1, removal},
      {"first", 0, button, 0, removal},
      {"last", 3, button, 2, removal},
      {"several", 2, [&] { document.RemoveTiles(1, 2); }, 1, removal},
      // Undoing Add Tile takes out the tile it added, which it selected, and
      // then selects again the tile selected before.
      {"undo",
       0,
       [&] {
         form->AddTileClick();
         form->UndoMenuClick();
       },
       0,
       {"before remove", "after remove", "before select", "after select"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Tile> tiles(4);
    for (std::size_t k = 0; k < tiles.size(); ++k) tiles[k][0] = static_cast<std::uint8_t>(k + 1);
    // Loading replaces what the previous case left behind, so each case starts from four tiles.
    document.Load(tiles);
    form->TileListClick(static_cast<int>(c.selected));
    ASSERT_EQ(ListRow(), static_cast<int>(c.selected));
    Heard heard;
    const auto describe = [](const char* when, const Change& change) {
      std::string text = when;
      switch (change.rows) {
        case Change::Rows::Inserted:
          text += " insert";
          break;
        case Change::Rows::Removed:
          text += " remove";
          break;
        case Change::Rows::Unchanged:
          // A change that keeps the rows counts as a selection only if it also changes the current
          // tile. An unexpected edit shows up as "other" and fails the comparison.
          text += change.currentChanged ? " select" : " other";
          break;
        default:
          text += " rows";
      }
      return text;
    };
    {
      // The callback for after a change comes first in the argument list, the one for before it
      // second. The block ends the listener's life right after the action, so it hears neither the
      // loading nor the selecting done above.
      const ChangeListener listener(
          document, [&](const Change& change) { heard.push_back(describe("after", change)); },
          [&](const Change& change) { heard.push_back(describe("before", change)); });
      c.remove();
    }
    // Only the undo case inserts a tile, as preparation for the removal. Adding it sends no
    // separate selection notice, since one would remain in the record and fail the comparison.
    std::erase_if(heard, [](const std::string& text) { return text.ends_with("insert"); });
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(document.Current(), c.after);
    EXPECT_EQ(ListRow(), static_cast<int>(c.after));
  }
}

// Only tile 4 has a gray cell at (5, 5), so the colour shown there tells whether the grid has
// followed the selection.
TEST_F(MainWindowTest, ListSelectionByMouseAndKeyboard) {
  for (int i = 0; i < 3; ++i) form->AddTileClick();
  form->Color3PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, CellCenter(5, 5));  // tile 4
  QWidget* viewport = form->TileList->viewport();
  const QRect second = form->TileList->visualRect(form->TileList->model()->index(1, 0));
  // visualRect() answers in the viewport's coordinates, so the click is sent to the viewport and
  // not to the list around it.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, second.center());
  EXPECT_EQ(form->Tiles().Current(), 1u);
  EXPECT_EQ(Cell(5, 5), QColor(Qt::white));
  form->TileList->setFocus();
  QTest::keyClick(form->TileList, Qt::Key_End);
  EXPECT_EQ(form->Tiles().Current(), 3u);
  EXPECT_EQ(Cell(5, 5), QColor(128, 128, 128));
  QTest::keyClick(form->TileList, Qt::Key_Up);
  EXPECT_EQ(form->Tiles().Current(), 2u);
  QTest::keyClick(form->TileList, Qt::Key_Home);
  EXPECT_EQ(form->Tiles().Current(), 0u);
  // Ctrl+click cannot take the highlight off the selected entry.
  const QRect first = form->TileList->visualRect(form->TileList->model()->index(0, 0));
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, first.center());
  EXPECT_TRUE(form->TileList->selectionModel()->isRowSelected(0, {}));
  EXPECT_EQ(form->Tiles().Current(), 0u);
}

// Screen readers read the tile list through Qt's accessibility API: a list
// named "Tiles" with one entry per tile, "Tile 1" to "Tile N" by place, the
// selected tile's entry selected; selecting an entry there selects the tile.
TEST_F(MainWindowTest, ScreenReadersReadTheTileListAndSelectInIt) {
  for (int i = 0; i < 11; ++i) form->AddTileClick();  // 12 tiles, more than are shown
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form->TileList);
  // The interface is dereferenced from here on, so the test cannot go on without it.
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Name), "Tiles");
  // Asks for the entries afresh at each call, so the same helper serves before and after the
  // document changes.
  const auto names = [&] {
    std::vector<std::string> entries;
    for (int k = 0; k < list->childCount(); ++k) {
      entries.push_back(list->child(k)->text(QAccessible::Name).toStdString());
    }
    return entries;
  };
  const auto selected = [&] {
    std::vector<int> rows;
    for (int k = 0; k < list->childCount(); ++k) {
      if (list->child(k)->state().selected) rows.push_back(k);
    }
    return rows;
  };
  const auto numbered = [](int count) {
    std::vector<std::string> entries;
    for (int n = 1; n <= count; ++n) entries.push_back("Tile " + std::to_string(n));
    return entries;
  };
  EXPECT_EQ(names(), numbered(12));
  EXPECT_EQ(selected(), std::vector<int>{11});
  // The tile added last is selected and must have been scrolled into view, which pushes the first
  // one out of sight.
  EXPECT_FALSE(list->child(11)->state().offscreen);
  EXPECT_TRUE(list->child(0)->state().offscreen);

  // The entry of the selected tile moves with it and is named by its place.
  QAccessibleInterface* moved = list->child(11);
  QTest::mouseClick(form->MoveTileUpButton, Qt::LeftButton);
  EXPECT_EQ(list->indexOfChild(moved), 10);
  EXPECT_EQ(moved->text(QAccessible::Name), "Tile 11");
  EXPECT_EQ(names(), numbered(12));
  EXPECT_EQ(selected(), std::vector<int>{10});

  QTest::mouseClick(form->RemoveTileButton, Qt::LeftButton);
  EXPECT_EQ(names(), numbered(11));
  EXPECT_EQ(selected(), std::vector<int>{static_cast<int>(form->Tiles().Current())});

  ASSERT_NE(list->tableInterface(), nullptr);
  // Selects as assistive software would, through the table interface, without any mouse or key
  // event. The document must take over the selection and the list must scroll to it.
  EXPECT_TRUE(list->tableInterface()->selectRow(2));
  EXPECT_EQ(form->Tiles().Current(), 2u);
  EXPECT_EQ(selected(), std::vector<int>{2});
  EXPECT_FALSE(list->child(2)->state().offscreen);
}

// The entry cut off at the bottom of the list: clicking it selects it and
// highlights it, also when the list then scrolls it into view, and also for
// the keyboard that moves onto it.
TEST_F(MainWindowTest, ClickingThePartlyShownEntryHighlightsIt) {
  for (int i = 0; i < 12; ++i) form->AddTileClick();
  QTest::keyClick(form->TileList, Qt::Key_Home);
  // With row 0 at the top, the number of whole rows is also the index of the first row not wholly
  // shown: if rows 0 to 8 fit, that is 9. Scrolled any further, the two would differ.
  ASSERT_EQ(form->TileList->firstVisibleRow(), 0);
  const int cutOff = form->TileList->wholeRowsShown();
  const QRect entry = form->TileList->visualRect(form->TileList->model()->index(cutOff, 0));
  ASSERT_GT(entry.bottom(), form->TileList->viewport()->height()) << "no entry is cut off";
  // Three pixels below the entry's top is in the part that shows; its centre could lie below the
  // viewport's edge.
  const QPoint inside(entry.center().x(), entry.top() + 3);
  QTest::mouseClick(form->TileList->viewport(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(form->Tiles().Current(), static_cast<std::size_t>(cutOff));
  const QModelIndexList highlighted = form->TileList->selectionModel()->selectedRows();
  ASSERT_EQ(highlighted.size(), 1);
  EXPECT_EQ(highlighted.front().row(), cutOff);

  QTest::keyClick(form->TileList, Qt::Key_Down);
  EXPECT_EQ(form->Tiles().Current(), static_cast<std::size_t>(cutOff + 1));
  EXPECT_TRUE(form->TileList->selectionModel()->isRowSelected(cutOff + 1, {}));
  EXPECT_GT(form->TileList->firstVisibleRow(), 0) << "the list did not follow the keyboard";
}

// A press below the last entry followed by a slide up and out of the list:
// the list moves the current entry along with the pointer and selects where
// the button comes up; the highlight stays on the selected tile throughout.
TEST_F(MainWindowTest, SlidingFromBelowTheEntriesKeepsTheHighlightOnTheSelectedTile) {
  for (int i = 0; i < 10; ++i) form->AddTileClick();
  QWidget* viewport = form->TileList->viewport();
  const QRect last = form->TileList->visualRect(form->TileList->model()->index(10, 0));
  // The press below goes to the viewport's last pixel row, which is under the entries only if this
  // holds. Otherwise it would simply select the last tile.
  ASSERT_LT(last.bottom() + 1, viewport->height()) << "no room below the last entry";
  const int x = viewport->width() / 2;
  const auto highlightFollows = [&](const char* where) {
    const QModelIndexList highlighted = form->TileList->selectionModel()->selectedRows();
    ASSERT_EQ(highlighted.size(), 1) << where;
    EXPECT_EQ(highlighted.front().row(), static_cast<int>(form->Tiles().Current())) << where;
  };
  // The button stays down through both moves, the second of them 10 pixels above the viewport, and
  // the highlight is compared with the document after every stage.
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(x, viewport->height() - 1));
  QTest::mouseMove(viewport, QPoint(x, 40));
  highlightFollows("in the list");
  QTest::mouseMove(viewport, QPoint(x, -10));
  highlightFollows("above the list");
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(x, -10));
  highlightFollows("after the release");
}

TEST_F(MainWindowTest, ListEntriesShowTilesAndLabels) {
  form->AddTileClick();
  form->Color4PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, CellCenter(0, 0));
  const QImage list = form->TileList->viewport()->grab().toImage();
  // Entry 2 is selected: its picture sits 4 pixels in, on the highlight.
  const QColor highlight = form->TileList->palette().color(QPalette::Active, QPalette::Highlight);
  // Entries are 24 pixels high, so the second one's picture starts at y = 24 + 4. (4, 28) is the
  // tile's painted corner, (5, 28) its blank neighbour, and (1, 25) the margin around the picture.
  EXPECT_EQ(list.pixelColor(4, 28), QColor(Qt::black));
  EXPECT_EQ(list.pixelColor(5, 28), QColor(Qt::white));
  EXPECT_EQ(list.pixelColor(1, 25), highlight);
  EXPECT_EQ(list.pixelColor(4, 4), QColor(Qt::white));
}

// With the keyboard focus on the list, the style frames the focused entry;
// its tile still shows in the palette's exact grays.
TEST_F(MainWindowTest, TheFocusedEntryShowsItsTileExactly) {
  form->AddTileClick();
  form->Color3PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, CellCenter(0, 0));
  // As after a Tab: the window shows where the keyboard focus is.
  form->setAttribute(Qt::WA_KeyboardFocusChange);
  form->TileList->setFocus(Qt::TabFocusReason);
  // Up and then Down ends on the same tile but reaches it by keyboard, so the list has handled key
  // events before the picture is taken.
  QTest::keyClick(form->TileList, Qt::Key_Up);
  QTest::keyClick(form->TileList, Qt::Key_Down);
  ASSERT_EQ(form->Tiles().Current(), 1u);
  ASSERT_TRUE(form->TileList->currentIndex().isValid());
  const QImage list = form->TileList->viewport()->grab().toImage();
  const QRect entry = form->TileList->visualRect(form->TileList->model()->index(1, 0));
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      const QColor expected = x == 0 && y == 0 ? QColor(128, 128, 128) : QColor(Qt::white);
      // ASSERT stops at the first wrong pixel, where EXPECT could report up to 256 of them.
      ASSERT_EQ(list.pixelColor(entry.left() + 4 + x, entry.top() + 4 + y), expected)
          << "pixel " << x << ", " << y;
    }
  }
}

// Ctrl+C and Ctrl+X mean something to a text box as well. With its text selected, the box would
// have something to copy or cut if the keys reached it.
TEST_F(MainWindowTest, ShortcutsWinOverTheNameBox) {
  form->VarNameEdit->setFocus();
  form->VarNameEdit->selectAll();
  QTest::keyClick(form->VarNameEdit, Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(form->ShowGridMenu->isChecked());
  form->Color4PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, CellCenter(1, 1));
  QTest::keyClick(form->VarNameEdit, Qt::Key_C, Qt::ControlModifier);  // copies the tile
  QTest::keyClick(form->VarNameEdit, Qt::Key_B, Qt::ControlModifier);  // pastes it as new
  EXPECT_EQ(form->Tiles().Count(), 2u);
  EXPECT_EQ(form->Tiles().TileAt(1), form->Tiles().TileAt(0));
  EXPECT_EQ(form->VarNameEdit->text(), "tiles");

  // Ctrl+X closes the window (after the question), it does not cut the name.
  test::ModalAnswers answers;
  // The painted and pasted tiles are unsaved, so closing asks first. Cancel keeps the window open
  // for the checks that follow.
  const auto question = answers.AnswerBox(QMessageBox::Cancel);
  QTest::keyClick(form->VarNameEdit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(question->shown);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->VarNameEdit->text(), "tiles");
}

TEST_F(MainWindowTest, AboutBox) {
  test::ModalAnswers answers;
  const auto about = answers.AnswerBox(QMessageBox::Ok);
  form->AboutMenu->trigger();
  EXPECT_EQ(about->title, "Grayscale 16x16 Kestrova");
  EXPECT_EQ(about->icon, QMessageBox::Information);
  EXPECT_EQ(about->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_TRUE(about->text.startsWith("Kestrova version 1.00\n"));
  // section('\n', 1) is everything after the first line break: for "a\nb\nc" it is "b\nc". The
  // text below the version line may change but must not be missing.
  EXPECT_GT(about->text.section('\n', 1).size(), 0);
}

TEST_F(MainWindowTest, IconAlternatesEvery400ms) {
  EXPECT_EQ(form->IconTimer->interval(), 400);
  EXPECT_TRUE(form->IconTimer->isActive());
  const QImage frame1 = form->FrameIcon(0).pixmap(32, 32).toImage();
  const QImage frame2 = form->FrameIcon(1).pixmap(32, 32).toImage();
  // The checks below tell the frames apart by their pictures, which would prove nothing if the two
  // were alike.
  EXPECT_NE(frame1, frame2);
  EXPECT_EQ(form->FrameIcon(0).availableSizes().size(), 2);
  // A new window starts at the first frame. The one shown may have ticked
  // already on a slow machine: it goes from whichever frame it is at.
  EXPECT_EQ(TMainForm().IconFrame(), 0);
  const auto shownFrame = [&] { return form->windowIcon().pixmap(32, 32).toImage(); };
  const int start = form->IconFrame();
  // 1 - start is the other of the frames 0 and 1. One second leaves a slow machine more than two
  // ticks' time to reach it.
  QTRY_COMPARE_WITH_TIMEOUT(form->IconFrame(), 1 - start, 1000);
  EXPECT_EQ(shownFrame(), start == 0 ? frame2 : frame1);
  QTRY_COMPARE_WITH_TIMEOUT(form->IconFrame(), start, 1000);
  EXPECT_EQ(shownFrame(), start == 0 ? frame1 : frame2);
  // It goes on while a message box is open.
  test::ModalAnswers answers;
  // No frame has this number, so a value still at -1 at the end shows that the box never opened
  // and the checks inside it never ran.
  int before = -1;
  answers.Then([&](QWidget* box) {
    before = form->IconFrame();
    const QImage icon = shownFrame();
    // qWaitFor keeps processing events while it waits, which lets the icon's timer fire although
    // the box is open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->IconFrame() != before; }, 5000));
    EXPECT_NE(shownFrame(), icon);
    // Without this the box would stay open and AboutMenuClick() would not return.
    static_cast<QMessageBox*>(box)->accept();
  });
  form->AboutMenuClick();
  EXPECT_NE(before, -1);
}

TEST_F(MainWindowTest, ErrorBoxShowsTheDescriptionWithAFullStop) {
  struct Case {
    const char* thrown;
    QString shown;
  };
  // The full stop is added only where the description does not end in one already, so the second
  // message is shown unchanged.
  const Case cases[] = {{"No such file or directory", "No such file or directory."},
                        {"Disk is full.", "Disk is full."}};
  for (const Case& c : cases) {
    test::ModalAnswers answers;
    const auto box = answers.AnswerBox(QMessageBox::Ok);
    // The failure ends the command and goes no further than the error box.
    bool rest = false;
    // Run() must catch the exception itself. The lambda is left at the throw, so the line after it
    // never sets rest.
    EXPECT_NO_THROW(form->Run([&] {
      throw std::runtime_error(c.thrown);
      rest = true;
    }));
    EXPECT_FALSE(rest);
    // Checked before the box's recorded text and title, which mean nothing if no box was shown.
    answers.ExpectAllAnswered();
    EXPECT_EQ(box->text, c.shown);
    EXPECT_EQ(box->title, "Kestrova");
    EXPECT_EQ(box->icon, QMessageBox::Critical);
    EXPECT_EQ(box->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }
  // The window goes on taking commands.
  EXPECT_TRUE(form->isVisible());
  form->AddTileClick();
  EXPECT_EQ(form->Tiles().Count(), 2u);
}

}  // namespace
}  // namespace kestrova
