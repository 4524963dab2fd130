// The editing grid on its own and in the window: its pictures at every cell
// size and device pixel ratio, strokes, fills and picks by mouse and by key,
// the keyboard cursor, and what screen readers are told of it.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kestrova/edit_history.h"
#include "kestrova/main_form.h"
#include "kestrova/render.h"
#include "kestrova/shapes.h"
#include "kestrova/tile_canvas.h"
#include "kestrova/transforms.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

using Cells = std::set<std::pair<int, int>>;

Tile Painted(const Cells& cells, ColorIndex color) {
  Tile tile{};
  for (auto [x, y] : cells) SetPixel(tile, x, y, color);
  return tile;
}

// Each of the four colours somewhere, none of them symmetric.
Tile FourColours() {
  Tile tile{};
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x)
      SetPixel(tile, x, y, static_cast<ColorIndex>((x + 2 * y / 3) % 4));
  }
  return tile;
}

// A black square outline from (2, 2) to (6, 6) on white.
Tile Box() {
  Tile tile{};
  for (int k = 2; k <= 6; ++k) {
    SetPixel(tile, k, 2, 3);
    SetPixel(tile, k, 6, 3);
    SetPixel(tile, 2, k, 3);
    SetPixel(tile, 6, k, 3);
  }
  return tile;
}

class TileCanvasTest : public testing::Test {
 protected:
  void SetUp() override {
    canvas = std::make_unique<TileCanvas>(tiles, history);
    canvas->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
  }

  // Puts a tile in as the selected one, with nothing to undo.
  void Start(const Tile& tile) {
    canvas->EndStroke();
    tiles.Load({tile});
    history.Clear();
  }
  QPoint Center(int x, int y) const {
    const int cell = canvas->CellSize();
    return QPoint(cell * x + cell / 2, cell * y + cell / 2);
  }
  QImage Shown() const { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QImage Expected(const Tile& tile, bool grid = true) const {
    return DrawBoxPicture(tile, grid, canvas->CellSize()).convertToFormat(QImage::Format_RGB32);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(canvas.get(), static_cast<Qt::Key>(key), modifiers);
  }
  // A key event as a held key sends it, repeats included.
  void Send(QEvent::Type type, int key, bool repeat = false,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(type, key, modifiers, key == Qt::Key_Space ? QStringLiteral(" ") : QString(),
                    repeat);
    QApplication::sendEvent(canvas.get(), &event);
  }
  void Focus(Qt::FocusReason reason = Qt::TabFocusReason) {
    canvas->setFocus(reason);
    ASSERT_TRUE(canvas->hasFocus());
  }

  TileSet tiles;
  EditHistory history{tiles};
  std::unique_ptr<TileCanvas> canvas;
};

TEST_F(TileCanvasTest, ShowsTheTileExactlyAtEveryCellSize) {
  Start(FourColours());
  for (int cell : kEveryGridCellSize) {
    SCOPED_TRACE(cell);
    canvas->SetCellSize(cell);
    EXPECT_EQ(canvas->CellSize(), cell);
    EXPECT_EQ(canvas->size(), QSize(GridSide(cell), GridSide(cell)));
    EXPECT_EQ(canvas->sizeHint(), canvas->size());
    for (bool grid : {true, false}) {
      canvas->SetShowGrid(grid);
      EXPECT_EQ(Shown(), Expected(FourColours(), grid));
    }
    canvas->SetShowGrid(true);
  }
  // A size between the steps is taken as the nearest step.
  canvas->SetCellSize(13);
  EXPECT_EQ(canvas->CellSize(), 12);
  canvas->SetCellSize(1000);
  EXPECT_EQ(canvas->CellSize(), 32);
}

// Press, a jump over cells, a turn, out past the edge and release: every
// cell on the way once, nothing wrapped, and one step that undoes exactly.
TEST_F(TileCanvasTest, AStrokeIsOneGapFreeStepAtEveryCellSize) {
  QSignalSpy started(canvas.get(), &TileCanvas::strokeStarted);
  QSignalSpy ended(canvas.get(), &TileCanvas::strokeEnded);
  Cells line;
  for (int x = 1; x <= 9; ++x) line.insert({x, 1});
  for (int y = 1; y <= 9; ++y) line.insert({9, y});
  for (int x = 9; x <= 15; ++x) line.insert({x, 9});
  for (int cell : kEveryGridCellSize) {
    SCOPED_TRACE(cell);
    canvas->SetCellSize(cell);
    Start(Tile{});
    started.clear();
    ended.clear();
    tiles.SetCurrentColor(3);
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, Center(1, 1));
    EXPECT_TRUE(canvas->Drawing());
    QTest::mouseMove(canvas.get(), Center(9, 1));
    QTest::mouseMove(canvas.get(), Center(9, 9));
    QTest::mouseMove(canvas.get(), Center(9, 9) + QPoint(10 * cell, 0));
    EXPECT_EQ(ended.size(), 0);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, Center(20, 9));
    EXPECT_FALSE(canvas->Drawing());
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(ended.size(), 1);
    const Tile painted = Painted(line, 3);
    EXPECT_EQ(tiles.CurrentTileData(), painted);
    EXPECT_EQ(Shown(), Expected(painted));
    EXPECT_EQ(history.Steps(), 1u);
    EXPECT_EQ(history.UndoLabel(), "Paint");
    history.Undo();
    EXPECT_EQ(tiles.CurrentTileData(), Tile{});
    EXPECT_EQ(Shown(), Expected(Tile{}));
    history.Redo();
    EXPECT_EQ(tiles.CurrentTileData(), painted);
  }
}

TEST_F(TileCanvasTest, OtherButtonsAndMovesWithoutAPressPaintNothing) {
  tiles.SetCurrentColor(3);
  QTest::mouseMove(canvas.get(), Center(3, 3));
  QTest::mouseClick(canvas.get(), Qt::MiddleButton, {}, Center(4, 4));
  QTest::mousePress(canvas.get(), Qt::RightButton, {}, Center(5, 5));
  EXPECT_FALSE(canvas->Drawing());
  QTest::mouseMove(canvas.get(), Center(6, 6));
  QTest::mouseRelease(canvas.get(), Qt::RightButton, {}, Center(6, 6));
  EXPECT_EQ(tiles.CurrentTileData(), Tile{});
  EXPECT_EQ(history.Steps(), 0u);
}

// Pick and fill do the same by mouse and by key, at the actual size and zoomed.
TEST_F(TileCanvasTest, PickAndFillByMouseAndByKey) {
  QSignalSpy picked(canvas.get(), &TileCanvas::colorPicked);
  for (bool keys : {false, true}) {
    for (int cell : {8, 24}) {
      SCOPED_TRACE(std::string(keys ? "keys" : "mouse") + " at " + std::to_string(cell));
      canvas->SetCellSize(cell);
      Start(Box());
      Focus();
      picked.clear();
      const auto pick = [&](int x, int y) {
        if (keys) {
          canvas->SetCursor({x, y});
          Key(Qt::Key_I);
        } else {
          QTest::mouseClick(canvas.get(), Qt::RightButton, {}, Center(x, y));
        }
      };
      const auto fill = [&](int x, int y) {
        if (keys) {
          canvas->SetCursor({x, y});
          Key(Qt::Key_Space, Qt::ShiftModifier);
        } else {
          QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::ShiftModifier, Center(x, y));
        }
      };

      tiles.SetCurrentColor(1);
      pick(6, 4);
      EXPECT_EQ(tiles.CurrentColor(), 3);
      ASSERT_EQ(picked.size(), 1);
      EXPECT_EQ(picked.front().front().value<ColorIndex>(), 3);
      pick(4, 4);
      EXPECT_EQ(tiles.CurrentColor(), 0);
      EXPECT_EQ(tiles.CurrentTileData(), Box());
      EXPECT_EQ(history.Steps(), 0u);

      tiles.SetCurrentColor(2);
      fill(4, 4);
      EXPECT_FALSE(canvas->Drawing());
      EXPECT_EQ(tiles.CurrentTileData(), FloodFill(Box(), 4, 4, 2));
      EXPECT_EQ(GetPixel(tiles.CurrentTileData(), 10, 10), 0);
      EXPECT_EQ(history.Steps(), 1u);
      EXPECT_EQ(history.UndoLabel(), "Fill");
      // A fill where the colour already is changes nothing and is no step.
      fill(5, 5);
      EXPECT_EQ(history.Steps(), 1u);
      history.Undo();
      EXPECT_EQ(tiles.CurrentTileData(), Box());
    }
  }
}

// Space held while the arrows move paints every cell on the way as one
// stroke; its repeats neither end the stroke nor begin another.
TEST_F(TileCanvasTest, SpaceHeldWhileMovingIsOneStroke) {
  Focus();
  tiles.SetCurrentColor(3);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  EXPECT_EQ(canvas->Cursor(), QPoint(2, 0));
  EXPECT_EQ(tiles.CurrentTileData(), Tile{});

  Send(QEvent::KeyPress, Qt::Key_Space);
  EXPECT_TRUE(canvas->Drawing());
  for (int repeat = 0; repeat < 3; ++repeat) {
    Send(QEvent::KeyRelease, Qt::Key_Space, true);
    Send(QEvent::KeyPress, Qt::Key_Space, true);
  }
  EXPECT_TRUE(canvas->Drawing());
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_Right);
  Key(Qt::Key_Up);
  Send(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_FALSE(canvas->Drawing());
  const Tile stroke = Painted({{2, 0}, {2, 1}, {2, 2}, {3, 2}, {3, 1}}, 3);
  EXPECT_EQ(tiles.CurrentTileData(), stroke);
  EXPECT_EQ(history.Steps(), 1u);
  EXPECT_EQ(history.UndoLabel(), "Paint");

  // A single Space paints the one cell, as a step of its own.
  Key(Qt::Key_Right);
  Key(Qt::Key_Space);
  EXPECT_FALSE(canvas->Drawing());
  EXPECT_EQ(GetPixel(tiles.CurrentTileData(), 4, 1), 3);
  EXPECT_EQ(history.Steps(), 2u);
  history.Undo();
  EXPECT_EQ(tiles.CurrentTileData(), stroke);

  // Moving without Space paints nothing.
  Key(Qt::Key_Down);
  Key(Qt::Key_Left);
  EXPECT_EQ(tiles.CurrentTileData(), stroke);

  // The focus leaving ends the stroke: Space comes up elsewhere.
  tiles.SetCurrentColor(1);
  QWidget other;
  other.show();
  Send(QEvent::KeyPress, Qt::Key_Space);
  Key(Qt::Key_Left);
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_FALSE(canvas->Drawing());
  EXPECT_EQ(history.Steps(), 2u);
  EXPECT_EQ(GetPixel(tiles.CurrentTileData(), 2, 2), 1);
  EXPECT_EQ(GetPixel(tiles.CurrentTileData(), 3, 2), 1);
  history.Undo();
  EXPECT_EQ(tiles.CurrentTileData(), stroke);
}

TEST_F(TileCanvasTest, TheCursorStaysOnTheGrid) {
  Focus();
  struct Case {
    QPoint from;
    int key;
    int times;
    QPoint to;
  };
  const Case cases[] = {
      {{0, 0}, Qt::Key_Left, 1, {0, 0}},      {{0, 0}, Qt::Key_Up, 1, {0, 0}},
      {{0, 0}, Qt::Key_Right, 20, {15, 0}},   {{0, 0}, Qt::Key_Down, 20, {0, 15}},
      {{15, 15}, Qt::Key_Right, 1, {15, 15}}, {{15, 15}, Qt::Key_Down, 1, {15, 15}},
      {{7, 7}, Qt::Key_Left, 3, {4, 7}},      {{7, 7}, Qt::Key_Up, 3, {7, 4}},
  };
  for (const Case& c : cases) {
    canvas->SetCursor(c.from);
    for (int i = 0; i < c.times; ++i) Key(c.key);
    EXPECT_EQ(canvas->Cursor(), c.to) << c.from.x() << ',' << c.from.y() << " key " << c.key;
  }
  canvas->SetCursor({-4, 99});
  EXPECT_EQ(canvas->Cursor(), QPoint(0, 15));
  // A press puts the cursor where the mouse was.
  QTest::mouseClick(canvas.get(), Qt::RightButton, {}, Center(9, 3));
  EXPECT_EQ(canvas->Cursor(), QPoint(9, 3));
}

TEST_F(TileCanvasTest, PageKeysSelectTheTileBeforeAndAfter) {
  Start(Tile{});
  tiles.AddTile();
  tiles.AddTile();
  tiles.Select(1);
  Focus();
  const std::pair<int, std::size_t> steps[] = {
      {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1},
      {Qt::Key_PageUp, 0},   {Qt::Key_PageUp, 0},   {Qt::Key_PageDown, 1},
  };
  for (auto [key, selected] : steps) {
    Key(key);
    EXPECT_EQ(tiles.Current(), selected);
  }
  // A stroke in progress ends on the tile it began on.
  tiles.SetCurrentColor(3);
  Send(QEvent::KeyPress, Qt::Key_Space);
  Key(Qt::Key_PageDown);
  EXPECT_FALSE(canvas->Drawing());
  Key(Qt::Key_Right);
  Send(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(tiles.Current(), 2u);
  EXPECT_EQ(tiles.TileAt(1), Painted({{0, 0}}, 3));
  EXPECT_EQ(tiles.TileAt(2), Tile{});
  EXPECT_EQ(history.Steps(), 1u);
}

// The cursor shows only while the grid has the focus and the keyboard is in
// use: a black ring on the cell's lines and a white ring inside it.
TEST_F(TileCanvasTest, TheCursorShowsOnlyWhileTheKeyboardIsUsed) {
  Tile tile{};
  SetPixel(tile, 3, 2, 2);
  SetPixel(tile, 4, 2, 3);
  for (int cell : kEveryGridCellSize) {
    SCOPED_TRACE(cell);
    canvas->SetCellSize(cell);
    Start(tile);
    canvas->clearFocus();
    canvas->SetCursor({3, 2});
    EXPECT_FALSE(canvas->CursorShown());
    EXPECT_EQ(Shown(), Expected(tile));

    // The mouse takes the focus without showing the cursor.
    QTest::mouseClick(canvas.get(), Qt::RightButton, {}, Center(3, 2));
    ASSERT_TRUE(canvas->hasFocus());
    EXPECT_FALSE(canvas->CursorShown());
    EXPECT_EQ(Shown(), Expected(tile));

    // A key shows it; only its cell differs.
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    EXPECT_TRUE(canvas->CursorShown());
    const QImage shown = Shown();
    const QImage plain = Expected(tile);
    const QRect ring = canvas->CellRect({3, 2}).toAlignedRect();
    EXPECT_EQ(ring, QRect(3 * cell, 2 * cell, cell + 1, cell + 1));
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        if (!ring.contains(x, y) && shown.pixel(x, y) != plain.pixel(x, y)) {
          ADD_FAILURE() << "differs outside the cursor at " << x << ',' << y;
          y = shown.height();
          break;
        }
      }
    }
    const int width = std::max(1, cell / 16);
    EXPECT_EQ(shown.pixelColor(ring.topLeft()), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(ring.bottomRight()), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(ring.topLeft() + QPoint(width, width)), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(ring.bottomRight() - QPoint(width, width)), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(ring.center()), PaletteColor(2));

    // A press hides it again, and so does the focus leaving.
    QTest::mouseClick(canvas.get(), Qt::RightButton, {}, Center(4, 2));
    EXPECT_EQ(Shown(), Expected(tile));
    Key(Qt::Key_Down);
    EXPECT_TRUE(canvas->CursorShown());
    canvas->clearFocus();
    EXPECT_EQ(Shown(), Expected(tile));
    // Coming back by Tab is the keyboard at work.
    canvas->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(canvas->CursorShown());
    EXPECT_NE(Shown(), Expected(tile));
  }
}

// Device pixel ratios of 1.25, 1.5 and 2: every cell the same whole number
// of device pixels, every line one device pixel wide, all inside the widget.
TEST_F(TileCanvasTest, GridLinesAreEvenAtFractionalPixelRatios) {
  const QColor navy = kGridLineColor;
  for (qreal ratio : {1.25, 1.5, 2.0}) {
    for (int cell : kEveryGridCellSize) {
      SCOPED_TRACE(std::to_string(ratio) + " at " + std::to_string(cell));
      canvas->SetCellSize(cell);
      const QImage picture = canvas->Picture(ratio);
      EXPECT_EQ(picture.devicePixelRatio(), ratio);
      EXPECT_LE(picture.width(), GridSide(cell) * ratio);
      EXPECT_EQ(picture.width(), picture.height());
      // Across a row inside the first row of cells, and down a column.
      std::vector<int> across, down;
      for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixelColor(x, 2) == navy) across.push_back(x);
      }
      for (int y = 0; y < picture.height(); ++y) {
        if (picture.pixelColor(2, y) == navy) down.push_back(y);
      }
      ASSERT_EQ(across.size(), 17u);
      EXPECT_EQ(down, across);
      const int step = across[1] - across[0];
      EXPECT_EQ(across.front(), 0);
      EXPECT_NEAR(step, cell * ratio, 0.5);
      for (std::size_t k = 1; k < across.size(); ++k) EXPECT_EQ(across[k] - across[k - 1], step);
      EXPECT_EQ(across.back(), picture.width() - 1);
    }
  }
}

// ---------------------------------------------------------------------------
// A block of tiles

class BlockCanvasTest : public TileCanvasTest {
 protected:
  // Three tiles in a 2 x 2 block: the place after them is a hole.
  void SetUp() override {
    TileCanvasTest::SetUp();
    tiles.Load({Tile{}, Tile{}, Tile{}});
    history.Clear();
    canvas->SetBlockSize(2, 2);
  }
  QImage ExpectedBlock() const {
    return BlockGridPicture(Block(tiles.Tiles(), tiles.Current(), 2, 2), true, canvas->CellSize(),
                            canvas->palette().color(QPalette::Window))
        .convertToFormat(QImage::Format_RGB32);
  }
};

// A stroke from the first tile across both borders into the third, and on
// through the hole: one step that changes each tile it crossed and that
// Undo takes back exactly.
TEST_F(BlockCanvasTest, AStrokeAcrossTileBordersIsOneStep) {
  EXPECT_EQ(canvas->size(), BlockGridSize(2, 2, canvas->CellSize()));
  EXPECT_EQ(Shown(), ExpectedBlock());
  tiles.SetCurrentColor(3);
  QTest::mousePress(canvas.get(), Qt::LeftButton, {}, Center(14, 14));
  QTest::mouseMove(canvas.get(), Center(17, 14));  // into tile 2
  // While the stroke goes on, the grid shows it and the tiles do not have it.
  EXPECT_EQ(tiles.TileAt(1), Tile{});
  EXPECT_NE(Shown(), ExpectedBlock());
  QTest::mouseMove(canvas.get(), Center(17, 17));  // into the hole
  QTest::mouseMove(canvas.get(), Center(14, 17));  // into tile 3
  QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, Center(14, 17));
  EXPECT_EQ(tiles.TileAt(0), Painted({{14, 14}, {15, 14}}, 3));
  EXPECT_EQ(tiles.TileAt(1), Painted({{0, 14}, {1, 14}, {1, 15}}, 3));
  EXPECT_EQ(tiles.TileAt(2), Painted({{14, 1}, {15, 1}}, 3));
  EXPECT_EQ(tiles.Count(), 3u);
  EXPECT_EQ(Shown(), ExpectedBlock());
  EXPECT_EQ(history.Steps(), 1u);
  EXPECT_EQ(history.UndoLabel(), "Paint");
  const std::vector<Tile> painted = tiles.Tiles();
  history.Undo();
  EXPECT_EQ(tiles.Tiles(), std::vector<Tile>(3, Tile{}));
  EXPECT_EQ(Shown(), ExpectedBlock());
  history.Redo();
  EXPECT_EQ(tiles.Tiles(), painted);
}

// A fill spreads over every tile of the block but not into the hole, and a
// pick reads the tile under the pointer; the hole gives no colour.
TEST_F(BlockCanvasTest, FillSpreadsAcrossBordersAndPickReadsEveryTile) {
  Tile wall{};
  for (int k = 0; k < kTileSide; ++k) SetPixel(wall, 8, k, 3);
  tiles.Load({Tile{}, wall, Tile{}});
  history.Clear();
  tiles.SetCurrentColor(2);
  QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::ShiftModifier, Center(20, 3));
  EXPECT_EQ(history.Steps(), 1u);
  EXPECT_EQ(history.UndoLabel(), "Fill");
  // The wall in tile 2 stops it: the right half of tile 2 keeps its white.
  EXPECT_EQ(tiles.TileAt(0), Filled(2));
  EXPECT_EQ(tiles.TileAt(2), Filled(2));
  EXPECT_EQ(GetPixel(tiles.TileAt(1), 3, 3), 2);
  EXPECT_EQ(GetPixel(tiles.TileAt(1), 12, 3), 0);
  EXPECT_EQ(GetPixel(tiles.TileAt(1), 8, 3), 3);

  QTest::mouseClick(canvas.get(), Qt::RightButton, {}, Center(24, 0));  // tile 2, the wall
  EXPECT_EQ(tiles.CurrentColor(), 3);
  QTest::mouseClick(canvas.get(), Qt::RightButton, {}, Center(28, 3));
  EXPECT_EQ(tiles.CurrentColor(), 0);
  QTest::mouseClick(canvas.get(), Qt::RightButton, {}, Center(20, 20));  // the hole
  EXPECT_EQ(tiles.CurrentColor(), 0);
  history.Undo();
  EXPECT_EQ(tiles.Tiles(), (std::vector<Tile>{Tile{}, wall, Tile{}}));
}

// The cursor reaches every cell of the block, and Space paints where it is.
TEST_F(BlockCanvasTest, TheCursorCoversTheBlock) {
  Focus();
  canvas->SetCursor({40, 40});
  EXPECT_EQ(canvas->Cursor(), QPoint(31, 31));
  canvas->SetCursor({15, 20});
  tiles.SetCurrentColor(1);
  Send(QEvent::KeyPress, Qt::Key_Space);
  Key(Qt::Key_Right);
  Send(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(tiles.TileAt(2), Painted({{15, 4}}, 1));
  EXPECT_EQ(history.Steps(), 1u);  // the hole took no paint
  EXPECT_EQ(canvas->CursorDescription(), "Column 17, row 21: no tile");
  // Back to one tile, the cursor comes back onto it.
  canvas->SetBlockSize(1, 1);
  EXPECT_EQ(canvas->Cursor(), QPoint(15, 15));
  EXPECT_EQ(canvas->size(), QSize(GridSide(canvas->CellSize()), GridSide(canvas->CellSize())));
}

// ---------------------------------------------------------------------------
// Tools

class ToolCanvasTest : public TileCanvasTest {
 protected:
  // Four blank tiles in a 2 x 2 block, black to paint with.
  void SetUp() override {
    TileCanvasTest::SetUp();
    tiles.Load(std::vector<Tile>(4, Tile{}));
    history.Clear();
    tiles.SetCurrentColor(3);
    canvas->SetBlockSize(2, 2);
  }
  // The tiles with the cells painted black.
  static std::vector<Tile> With(const std::vector<Cell>& cells) {
    const std::vector<Tile> blank(4, Tile{});
    Block block(blank, 0, 2, 2);
    block.Paint(cells, 3);
    std::vector<Tile> result = blank;
    for (const TileChange& change : block.Changes()) result[change.index] = change.tile;
    return result;
  }
  QImage ShownBlockPicture(const std::vector<Tile>& shown) const {
    return BlockGridPicture(Block(shown, 0, 2, 2), true, canvas->CellSize(),
                            canvas->palette().color(QPalette::Window))
        .convertToFormat(QImage::Format_RGB32);
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, Center(from.x(), from.y()));
    QMouseEvent move(QEvent::MouseMove, Center(to.x(), to.y()),
                     canvas->mapToGlobal(Center(to.x(), to.y())), Qt::NoButton, Qt::LeftButton,
                     modifiers);
    QApplication::sendEvent(canvas.get(), &move);
  }
  void Release(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, modifiers, Center(at.x(), at.y()));
  }
};

// Every shape tool, dragged across the block's tile borders, one way and the
// other and on a single cell: while dragging, the grid shows exactly the
// shape and the tiles are untouched; the release paints exactly the shape
// as one step named after the tool, which Undo takes back.
TEST_F(ToolCanvasTest, ShapesPaintExactlyTheirCellsAsOneStep) {
  using Tool = TileCanvas::Tool;
  using Shape = std::vector<Cell> (*)(Cell, Cell);
  struct ToolCase {
    Tool tool;
    const char* label;
    Shape shape;
  };
  const ToolCase tools[] = {
      {Tool::Line, "Line", [](Cell a, Cell b) { return Line(a, b); }},
      {Tool::Rectangle, "Rectangle", [](Cell a, Cell b) { return Rectangle(a, b, false); }},
      {Tool::FilledRectangle, "Filled Rectangle",
       [](Cell a, Cell b) { return Rectangle(a, b, true); }},
      {Tool::Ellipse, "Ellipse", [](Cell a, Cell b) { return Ellipse(a, b, false); }},
      {Tool::FilledEllipse, "Filled Ellipse", [](Cell a, Cell b) { return Ellipse(a, b, true); }},
  };
  const std::pair<Cell, Cell> drags[] = {
      {{2, 3}, {27, 12}}, {{29, 30}, {4, 17}}, {{7, 20}, {7, 20}}, {{0, 0}, {31, 31}}};
  for (const ToolCase& t : tools) {
    canvas->SetTool(t.tool);
    for (const auto& [a, b] : drags) {
      SCOPED_TRACE(std::string(t.label) + " from " + std::to_string(a.x) + "," +
                   std::to_string(a.y) + " to " + std::to_string(b.x) + "," + std::to_string(b.y));
      history.Clear();
      const std::vector<Tile> expected = With(t.shape(a, b));
      Drag({a.x, a.y}, {b.x, b.y});
      EXPECT_TRUE(canvas->Drawing());
      EXPECT_EQ(tiles.Tiles(), std::vector<Tile>(4, Tile{}));
      EXPECT_EQ(Shown(), ShownBlockPicture(expected));
      Release({b.x, b.y});
      EXPECT_FALSE(canvas->Drawing());
      EXPECT_EQ(tiles.Tiles(), expected);
      EXPECT_EQ(history.Steps(), 1u);
      EXPECT_EQ(history.UndoLabel(), t.label);
      history.Undo();
      EXPECT_EQ(tiles.Tiles(), std::vector<Tile>(4, Tile{}));
    }
  }
}

// A drag that turns back shows only the shape to where the pointer is now;
// Escape drops it, and Shift makes lines straight or diagonal and boxes
// square, also when pressed or let go without a move.
TEST_F(ToolCanvasTest, DragsRedrawCancelAndConstrain) {
  using Tool = TileCanvas::Tool;
  canvas->SetTool(Tool::Rectangle);
  Drag({2, 2}, {20, 20});
  QMouseEvent back(QEvent::MouseMove, Center(6, 5), canvas->mapToGlobal(Center(6, 5)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas.get(), &back);
  EXPECT_EQ(Shown(), ShownBlockPicture(With(Rectangle({2, 2}, {6, 5}, false))));
  Key(Qt::Key_Escape);
  EXPECT_FALSE(canvas->Drawing());
  EXPECT_TRUE(canvas->ShownBlock().Changes().empty());
  Release({6, 5});
  EXPECT_EQ(tiles.Tiles(), std::vector<Tile>(4, Tile{}));
  EXPECT_EQ(history.Steps(), 0u);

  struct Case {
    Tool tool;
    Cell a, b, constrained;
  };
  const Case cases[] = {
      {Tool::Line, {1, 1}, {12, 4}, SnapLineEnd({1, 1}, {12, 4})},
      {Tool::Line, {20, 20}, {9, 10}, SnapLineEnd({20, 20}, {9, 10})},
      {Tool::Ellipse, {3, 3}, {20, 9}, ConstrainSquare({3, 3}, {20, 9})},
      {Tool::FilledRectangle, {25, 25}, {18, 4}, ConstrainSquare({25, 25}, {18, 4})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tool));
    canvas->SetTool(c.tool);
    const auto shape = [&](Cell end) {
      if (c.tool == Tool::Line) return Line(c.a, end);
      if (c.tool == Tool::Ellipse) return Ellipse(c.a, end, false);
      return Rectangle(c.a, end, true);
    };
    // Shift held through the move.
    history.Clear();
    Drag({c.a.x, c.a.y}, {c.b.x, c.b.y}, Qt::ShiftModifier);
    Release({c.b.x, c.b.y}, Qt::ShiftModifier);
    EXPECT_EQ(tiles.Tiles(), With(shape(c.constrained)));
    history.Undo();
    // Shift pressed after the move, then let go again.
    Drag({c.a.x, c.a.y}, {c.b.x, c.b.y});
    Send(QEvent::KeyPress, Qt::Key_Shift, false, Qt::ShiftModifier);
    EXPECT_EQ(Shown(), ShownBlockPicture(With(shape(c.constrained))));
    Send(QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_EQ(Shown(), ShownBlockPicture(With(shape(c.b))));
    Release({c.b.x, c.b.y});
    EXPECT_EQ(tiles.Tiles(), With(shape(c.b)));
    EXPECT_EQ(history.Steps(), 1u);
    history.Undo();
  }
}

// Shift held down before the press: a shape tool starts its shape
// constrained (and lets it go free when Shift is let go before the release),
// every other tool fills where pressed, one step either way.
TEST_F(ToolCanvasTest, ShiftAtThePressConstrainsShapesAndFillsOtherwise) {
  using Tool = TileCanvas::Tool;
  const Cell a{3, 4}, b{21, 9};
  struct Case {
    Tool tool;
    const char* label;
    // The cells painted with Shift held to the release and with Shift let
    // go before it; empty: the whole block filled.
    std::vector<Cell> held, letGo;
  };
  const Case cases[] = {
      {Tool::Pencil, "Fill", {}, {}},
      {Tool::Line, "Line", Line(a, SnapLineEnd(a, b)), Line(a, b)},
      {Tool::Rectangle, "Rectangle", Rectangle(a, ConstrainSquare(a, b), false),
       Rectangle(a, b, false)},
      {Tool::FilledRectangle, "Filled Rectangle", Rectangle(a, ConstrainSquare(a, b), true),
       Rectangle(a, b, true)},
      {Tool::Ellipse, "Ellipse", Ellipse(a, ConstrainSquare(a, b), false), Ellipse(a, b, false)},
      {Tool::FilledEllipse, "Filled Ellipse", Ellipse(a, ConstrainSquare(a, b), true),
       Ellipse(a, b, true)},
      {Tool::Fill, "Fill", {}, {}},
      {Tool::Pick, "Fill", {}, {}},
      {Tool::Select, "Fill", {}, {}},
  };
  const std::vector<Tile> filled(4, Filled(3));
  for (const Case& c : cases) {
    canvas->SetTool(c.tool);
    for (const bool letGo : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.tool)) + (letGo ? " let go" : " held"));
      tiles.Load(std::vector<Tile>(4, Tile{}));
      history.Clear();
      Send(QEvent::KeyPress, Qt::Key_Shift, false, Qt::ShiftModifier);
      QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::ShiftModifier, Center(a.x, a.y));
      QMouseEvent move(QEvent::MouseMove, Center(b.x, b.y), canvas->mapToGlobal(Center(b.x, b.y)),
                       Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
      QApplication::sendEvent(canvas.get(), &move);
      if (letGo) Send(QEvent::KeyRelease, Qt::Key_Shift);
      Release({b.x, b.y}, letGo ? Qt::NoModifier : Qt::ShiftModifier);
      if (!letGo) Send(QEvent::KeyRelease, Qt::Key_Shift);
      const std::vector<Cell>& cells = letGo ? c.letGo : c.held;
      EXPECT_FALSE(canvas->Drawing());
      EXPECT_EQ(tiles.Tiles(), cells.empty() ? filled : With(cells));
      EXPECT_EQ(history.Steps(), 1u);
      EXPECT_EQ(history.UndoLabel(), c.label);
    }
  }
}

// From the keyboard: Space marks the start, the arrows move the end, Space
// or Enter paints the shape and Escape drops it. The fill and pick tools act
// on Space and on a left press; Shift + press fills with a tool that draws no
// shape, and the right button picks whatever the tool.
TEST_F(ToolCanvasTest, KeysDriveEveryToolAndFillAndPickStayAtHand) {
  using Tool = TileCanvas::Tool;
  Focus();
  canvas->SetTool(Tool::Rectangle);
  canvas->SetCursor({14, 1});
  Key(Qt::Key_Space);
  EXPECT_TRUE(canvas->Drawing());
  for (int k = 0; k < 4; ++k) Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(tiles.Tiles(), std::vector<Tile>(4, Tile{}));
  Key(Qt::Key_Space);
  EXPECT_FALSE(canvas->Drawing());
  EXPECT_EQ(tiles.Tiles(), With(Rectangle({14, 1}, {18, 3}, false)));
  EXPECT_EQ(history.UndoLabel(), "Rectangle");
  history.Undo();

  canvas->SetTool(Tool::Line);
  Key(Qt::Key_Space);
  Key(Qt::Key_Up);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(canvas->Drawing());
  EXPECT_FALSE(history.CanUndo());
  Key(Qt::Key_Space);  // from where the cursor is: (18, 2)
  Key(Qt::Key_Left);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  EXPECT_EQ(tiles.Tiles(), With(Line({18, 2}, {17, 4})));
  EXPECT_EQ(history.Steps(), 1u);
  history.Undo();

  canvas->SetTool(Tool::Fill);
  tiles.SetCurrentColor(1);
  Key(Qt::Key_Space);
  EXPECT_EQ(tiles.Tiles(), std::vector<Tile>(4, Filled(1)));
  EXPECT_EQ(history.UndoLabel(), "Fill");
  canvas->SetTool(Tool::Pick);
  tiles.SetCurrentColor(0);
  QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, Center(30, 30));
  EXPECT_EQ(tiles.CurrentColor(), 1);
  tiles.SetCurrentColor(3);
  Key(Qt::Key_Space);
  EXPECT_EQ(tiles.CurrentColor(), 1);
  EXPECT_EQ(history.Steps(), 1u);

  canvas->SetTool(Tool::Select);
  history.Undo();
  tiles.SetCurrentColor(2);
  QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::ShiftModifier, Center(20, 20));
  EXPECT_EQ(tiles.Tiles(), std::vector<Tile>(4, Filled(2)));
  QTest::mouseClick(canvas.get(), Qt::RightButton, {}, Center(1, 1));
  EXPECT_EQ(tiles.CurrentColor(), 2);
  EXPECT_FALSE(canvas->Drawing());
}

// Mirror painting paints every cell again reflected across the middle of
// the block, in the same step: strokes, shapes and fills.
TEST_F(ToolCanvasTest, MirrorPaintingReflectsAcrossTheBlock) {
  using Tool = TileCanvas::Tool;
  struct Case {
    bool horizontal, vertical;
  };
  for (const Case& m : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(m.horizontal) + std::to_string(m.vertical));
    canvas->SetMirror(m.horizontal, m.vertical);
    const auto mirrored = [&](const std::vector<Cell>& cells) {
      return With(Mirror(cells, 32, 32, m.horizontal, m.vertical));
    };
    canvas->SetTool(Tool::Pencil);
    history.Clear();
    Drag({1, 2}, {4, 2});
    Release({4, 2});
    EXPECT_EQ(tiles.Tiles(), mirrored(Line({1, 2}, {4, 2})));
    EXPECT_EQ(history.Steps(), 1u);
    history.Undo();

    canvas->SetTool(Tool::Ellipse);
    Drag({3, 5}, {12, 20});
    EXPECT_EQ(Shown(), ShownBlockPicture(mirrored(Ellipse({3, 5}, {12, 20}, false))));
    Release({12, 20});
    EXPECT_EQ(tiles.Tiles(), mirrored(Ellipse({3, 5}, {12, 20}, false)));
    EXPECT_EQ(history.Steps(), 1u);
    history.Undo();
    EXPECT_EQ(tiles.Tiles(), std::vector<Tile>(4, Tile{}));
  }
  // A fill, mirrored, fills the region the reflection of its cell is in.
  Tile wall{};
  for (int k = 0; k < kTileSide; ++k) SetPixel(wall, 3, k, 3);
  tiles.Load({wall, Tile{}, Tile{}, Tile{}});
  history.Clear();
  canvas->SetMirror(true, false);
  canvas->SetTool(Tool::Pencil);
  tiles.SetCurrentColor(2);
  QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::ShiftModifier, Center(1, 1));
  EXPECT_EQ(history.Steps(), 1u);
  // The left of the wall and, mirrored, everything else but the wall.
  EXPECT_EQ(GetPixel(tiles.TileAt(0), 1, 1), 2);
  EXPECT_EQ(GetPixel(tiles.TileAt(0), 8, 1), 2);
  EXPECT_EQ(GetPixel(tiles.TileAt(0), 3, 1), 3);
  EXPECT_EQ(tiles.TileAt(3), Filled(2));
}

// The select tool: a drag marks a rectangle (clipped to the block); a drag
// inside it or the arrows move its pixels, leaving white, across tile
// borders and past the block's edge, where they are kept until dropped;
// Escape or a press outside drops them as one step.
TEST_F(ToolCanvasTest, SelectionsMoveTheirPixelsAsOneStep) {
  using Tool = TileCanvas::Tool;
  // A black 3 x 2 patch in the first tile, near its right edge.
  std::vector<Tile> start(4, Tile{});
  for (int y = 4; y <= 5; ++y) {
    for (int x = 12; x <= 14; ++x) SetPixel(start[0], x, y, 3);
  }
  const auto moved = [&](CellRect rect, int dx, int dy) {
    Block block(start, 0, 2, 2);
    MoveSelection(block, rect, dx, dy);
    std::vector<Tile> result = start;
    for (const TileChange& change : block.Changes()) result[change.index] = change.tile;
    return result;
  };
  const CellRect patch{12, 4, 3, 2};
  struct Case {
    const char* what;
    std::function<void()> move;
    int dx, dy;
  };
  const Case cases[] = {
      {"dragged into the next tile",
       [&] {
         Drag({13, 5}, {18, 9});
         Release({18, 9});
       },
       5, 4},
      {"arrows, down into the tile below",
       [&] {
         for (int k = 0; k < 12; ++k) Key(Qt::Key_Down);
       },
       0, 12},
      {"dragged past the edge and back in part",
       [&] {
         Drag({12, 4}, {40, 4});
         QMouseEvent back(QEvent::MouseMove, Center(30, 4), canvas->mapToGlobal(Center(30, 4)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(canvas.get(), &back);
         Release({30, 4});
       },
       18, 0},
  };
  canvas->SetTool(Tool::Select);
  Focus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tiles.Load(start);
    history.Clear();
    Drag({12, 4}, {14, 5});
    Release({14, 5});
    ASSERT_EQ(canvas->Selection(), patch);
    EXPECT_EQ(history.Steps(), 0u);
    c.move();
    EXPECT_EQ(canvas->Selection(), patch.Moved(c.dx, c.dy));
    EXPECT_EQ(tiles.Tiles(), start);  // floating: nothing recorded yet
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, Center(0, 31));  // outside: drops
    EXPECT_EQ(tiles.Tiles(), moved(patch, c.dx, c.dy));
    EXPECT_EQ(history.Steps(), 1u);
    EXPECT_EQ(history.UndoLabel(), "Move Selection");
    history.Undo();
    EXPECT_EQ(tiles.Tiles(), start);
  }
  // Marked from the keyboard and dropped with Escape; a selection not moved
  // leaves no step.
  tiles.Load(start);
  history.Clear();
  canvas->SetCursor({31, 31});
  Key(Qt::Key_Space);
  Key(Qt::Key_Left);
  Key(Qt::Key_Up);
  Key(Qt::Key_Space);
  EXPECT_EQ(canvas->Selection(), (CellRect{30, 30, 2, 2}));
  Key(Qt::Key_Escape);
  EXPECT_FALSE(canvas->Selection().has_value());
  EXPECT_EQ(history.Steps(), 0u);
  // Delete clears what is selected, where it was moved to: the two columns
  // lifted leave white, and the column they moved onto is cleared with them.
  Drag({12, 4}, {13, 5});
  Release({13, 5});
  Key(Qt::Key_Right);
  Key(Qt::Key_Delete);
  EXPECT_EQ(tiles.Tiles(), std::vector<Tile>(4, Tile{}));
  EXPECT_EQ(history.UndoLabel(), "Clear Selection");
  EXPECT_EQ(history.Steps(), 1u);
}

// What a screen reader hears, through Qt's accessibility. Qt passes the
// canvas's news on only while a tool listens, so they are heard here from
// the canvas itself, with the text the interface gives at that moment.
class TileCanvasAccessibilityTest : public TileCanvasTest {
 protected:
  void SetUp() override {
    TileCanvasTest::SetUp();
    QObject::connect(
        canvas.get(), &TileCanvas::accessibleUpdate, canvas.get(), [this](QAccessible::Event type) {
          const QAccessible::Text text =
              type == QAccessible::NameChanged ? QAccessible::Name : QAccessible::Description;
          told.push_back({type, Interface()->text(text)});
        });
  }

  // The news of one type heard since the last call, by their text.
  std::vector<QString> Told(QAccessible::Event type) {
    std::vector<QString> texts;
    for (const auto& [heard, text] : told) {
      if (heard == type) texts.push_back(text);
    }
    return texts;
  }
  QAccessibleInterface* Interface() { return QAccessible::queryAccessibleInterface(canvas.get()); }

  std::vector<std::pair<QAccessible::Event, QString>> told;
};

TEST_F(TileCanvasAccessibilityTest, AFocusableCanvasNamedAfterItsTile) {
  QAccessibleInterface* grid = Interface();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->role(), QAccessible::Canvas);
  EXPECT_EQ(grid->text(QAccessible::Name), "Editing grid, tile 1 of 1");
  EXPECT_EQ(grid->text(QAccessible::Description), "Column 1, row 1: White");
  canvas->clearFocus();
  EXPECT_TRUE(grid->state().focusable);
  EXPECT_FALSE(grid->state().focused);
  Focus();
  EXPECT_TRUE(grid->state().focused);

  tiles.AddTile();
  tiles.AddTile();
  EXPECT_EQ(grid->text(QAccessible::Name), "Editing grid, tile 3 of 3");
  Key(Qt::Key_PageUp);
  EXPECT_EQ(grid->text(QAccessible::Name), "Editing grid, tile 2 of 3");
  EXPECT_EQ(Told(QAccessible::NameChanged),
            (std::vector<QString>{"Editing grid, tile 2 of 2", "Editing grid, tile 3 of 3",
                                  "Editing grid, tile 2 of 3"}));
}

TEST_F(TileCanvasAccessibilityTest, CursorMovesAndPaintsAreTold) {
  Focus();
  QAccessibleInterface* grid = Interface();
  told.clear();
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);  // at the top already: nothing changes, nothing is told
  EXPECT_EQ(Told(QAccessible::DescriptionChanged),
            (std::vector<QString>{"Column 2, row 1: White", "Column 2, row 2: White",
                                  "Column 2, row 1: White"}));
  // Each colour by its name, as it is painted under the cursor.
  const char* names[] = {"White", "Light Gray", "Dark Gray", "Black"};
  for (ColorIndex color : {3, 1, 2, 0}) {
    told.clear();
    tiles.SetCurrentColor(color);
    Key(Qt::Key_Space);
    const QString said = QStringLiteral("Column 2, row 1: %1").arg(names[color]);
    EXPECT_EQ(grid->text(QAccessible::Description), said);
    EXPECT_EQ(Told(QAccessible::DescriptionChanged), (std::vector<QString>{said}));
  }
  // A change made elsewhere (an undo) is told too.
  told.clear();
  history.Undo();
  EXPECT_EQ(Told(QAccessible::DescriptionChanged),
            (std::vector<QString>{"Column 2, row 1: Dark Gray"}));
}

// ---------------------------------------------------------------------------
// In the window

class CanvasInWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override {
    if (form->IsModified()) {
      test::ModalAnswers answers;
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
  }
  std::unique_ptr<TMainForm> form;
};

TEST_F(CanvasInWindowTest, KeysPaintAndPageThroughTheTiles) {
  form->AddTileClick();
  form->TileListClick(0);
  form->DrawBox->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(form->DrawBox->hasFocus());
  QTest::keyClick(form->DrawBox, Qt::Key_4);  // the colour key still works here
  EXPECT_EQ(form->Tiles().CurrentColor(), 3);

  // The list shows the stroke once, when it is over.
  QSignalSpy entries(form->TileList->model(), &QAbstractItemModel::dataChanged);
  QTest::keyPress(form->DrawBox, Qt::Key_Space);
  EXPECT_TRUE(form->Drawing());
  QTest::keyClick(form->DrawBox, Qt::Key_Right);
  EXPECT_EQ(entries.size(), 0);
  QTest::keyRelease(form->DrawBox, Qt::Key_Space);
  EXPECT_FALSE(form->Drawing());
  EXPECT_EQ(entries.size(), 1);
  EXPECT_EQ(form->Tiles().TileAt(0), Painted({{0, 0}, {1, 0}}, 3));
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Paint");

  QTest::keyClick(form->DrawBox, Qt::Key_PageDown);
  EXPECT_EQ(form->Tiles().Current(), 1u);
  EXPECT_EQ(form->TileList->currentIndex().row(), 1);
  EXPECT_TRUE(form->DrawBox->hasFocus());

  // The grid follows the Show Grid item, and a command ends a stroke first.
  form->ShowGridMenu->trigger();
  EXPECT_FALSE(form->DrawBox->ShowGrid());
  QTest::keyPress(form->DrawBox, Qt::Key_Space);
  form->UndoMenu->trigger();
  EXPECT_FALSE(form->Drawing());
  EXPECT_EQ(form->Tiles().TileAt(1), Tile{});
  EXPECT_EQ(form->Tiles().TileAt(0), Painted({{0, 0}, {1, 0}}, 3));
  QTest::keyRelease(form->DrawBox, Qt::Key_Space);
}

}  // namespace
}  // namespace kestrova
