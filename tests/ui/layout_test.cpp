// The window's layout at every zoom, the zoom commands, and where windows
// open.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kestrova/main_form.h"
#include "kestrova/preview_window.h"
#include "kestrova/render.h"
#include "kestrova/window_layout.h"
#include "kestrova/window_placement.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

struct Named {
  std::string name;
  QRect rect;
};

// Every control of a layout in the client area, by name.
std::vector<Named> Controls(const WindowLayout& layout) {
  std::vector<Named> controls = {{"tile panel", layout.tilePanel},
                                 {"tile list", layout.tileList},
                                 {"label", layout.label},
                                 {"name box", layout.nameBox}};
  for (int k = 0; k < 4; ++k) {
    controls.push_back({"swatch " + std::to_string(k + 1), layout.swatches[k]});
    controls.push_back({"button " + std::to_string(k + 1), layout.buttons[k]});
  }
  return controls;
}

TEST(WindowLayout, ActualSizeIsTheClassicLayout) {
  // A label that fits in its 185 pixels changes nothing.
  for (int labelWidth : {0, 160, 185}) {
    SCOPED_TRACE(labelWidth);
    const WindowLayout layout = LayOutWindow(kGridCell, labelWidth);
    EXPECT_EQ(layout.client, QSize(425, 273));
    EXPECT_EQ(layout.grid, QRect(1, 1, 129, 129));
    const Named expected[] = {
        {"tile panel", {8, 8, 185, 185}},    {"swatch 1", {8, 200, 41, 41}},
        {"swatch 2", {56, 200, 41, 41}},     {"swatch 3", {104, 200, 41, 41}},
        {"swatch 4", {152, 200, 41, 41}},    {"selection 1", {7, 199, 43, 43}},
        {"selection 2", {55, 199, 43, 43}},  {"selection 3", {103, 199, 43, 43}},
        {"selection 4", {151, 199, 43, 43}}, {"tile list", {200, 8, 185, 233}},
        {"button 1", {392, 8, 25, 25}},      {"button 2", {392, 40, 25, 25}},
        {"button 3", {392, 72, 25, 25}},     {"button 4", {392, 104, 25, 25}},
        {"label", {8, 248, 185, 13}},        {"name box", {200, 248, 185, 21}},
    };
    std::vector<Named> actual = Controls(layout);
    for (int k = 0; k < 4; ++k) {
      actual.push_back({"selection " + std::to_string(k + 1), layout.selections[k]});
    }
    for (const Named& want : expected) {
      const auto found = std::find_if(actual.begin(), actual.end(),
                                      [&](const Named& c) { return c.name == want.name; });
      ASSERT_NE(found, actual.end()) << want.name;
      EXPECT_EQ(found->rect, want.rect) << want.name;
    }
  }
}

TEST(WindowLayout, AtEveryZoomNothingOverlapsOrIsCut) {
  int previousListHeight = 0;
  for (int cellSize : kGridCellSizes) {
    for (int labelWidth : {0, 185, 260, 520}) {
      SCOPED_TRACE("cell " + std::to_string(cellSize) + ", label " + std::to_string(labelWidth));
      const WindowLayout layout = LayOutWindow(cellSize, labelWidth);
      EXPECT_EQ(layout.cellSize, cellSize);
      const QRect client(QPoint(0, 0), layout.client);
      const std::vector<Named> controls = Controls(layout);
      for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(client.contains(controls[i].rect)) << controls[i].name;
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
          EXPECT_FALSE(controls[i].rect.intersects(controls[j].rect))
              << controls[i].name << " and " << controls[j].name;
        }
      }
      // The whole grid inside the panel's border.
      EXPECT_EQ(layout.grid.size(), QSize(GridSide(cellSize), GridSide(cellSize)));
      EXPECT_TRUE(layout.tilePanel.adjusted(1, 1, -1, -1)
                      .contains(layout.grid.translated(layout.tilePanel.topLeft())));
      // The label's text has its room, and its frame marks one swatch only.
      EXPECT_GE(layout.label.width(), labelWidth);
      for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(client.contains(layout.selections[k]));
        EXPECT_TRUE(layout.selections[k].contains(layout.swatches[k]));
        for (int other = 0; other < 4; ++other) {
          if (other != k) {
            EXPECT_FALSE(layout.selections[k].intersects(layout.swatches[other]));
          }
        }
      }
    }
    // The list grows with the grid: more entries show.
    const int listHeight = LayOutWindow(cellSize, 0).tileList.height();
    EXPECT_GT(listHeight, previousListHeight) << cellSize;
    previousListHeight = listHeight;
  }
}

TEST(WindowLayout, ALongLabelWidensTheWindowAndMovesTheBox) {
  const WindowLayout classic = LayOutWindow(kGridCell, 185);
  const WindowLayout wide = LayOutWindow(kGridCell, 300);
  EXPECT_EQ(wide.label.width(), 300);
  EXPECT_EQ(wide.client, classic.client + QSize(115, 0));
  // Everything on the right moves along, the name box with its list.
  EXPECT_EQ(wide.nameBox, classic.nameBox.translated(115, 0));
  EXPECT_EQ(wide.tileList, classic.tileList.translated(115, 0));
  EXPECT_EQ(wide.buttons[0], classic.buttons[0].translated(115, 0));
  EXPECT_GT(wide.nameBox.left(), wide.label.right());
  // The left column keeps its place.
  EXPECT_EQ(wide.tilePanel, classic.tilePanel);
  EXPECT_EQ(wide.swatches, classic.swatches);
  // At a zoom whose panel is already wider than the label, it changes nothing.
  EXPECT_EQ(LayOutWindow(16, 250).client, LayOutWindow(16, 0).client);
}

// The largest cell at which the window, with what surrounds its client area
// (a menu bar of 19 pixels, and the desktop's frame where it has one), fits
// in the screen's available area; cells of 6 and 4 where a block does not fit
// at the actual size.
TEST(WindowLayout, TheLargestCellThatFitsTheScreen) {
  const QSize menuBar(0, 19);
  const QSize framed = menuBar + QSize(4 + 4, 36 + 4);  // borders and a tall title bar
  struct Case {
    QSize area, chrome;
    int across, down;
    int expected;
  } const cases[] = {
      // One tile: 783 x 603 at 32, 655 x 475 at 24.
      {{800, 600}, menuBar, 1, 1, 24},
      {{800, 600}, framed, 1, 1, 24},
      {{1024, 768}, framed, 1, 1, 32},
      // 4 x 4: 783 x 603 at 8, 655 x 475 at 6, 527 x 347 at 4.
      {{800, 600}, menuBar, 4, 4, 6},
      {{800, 600}, framed, 4, 4, 6},
      {{640, 480}, framed, 4, 4, 4},
      {{320, 240}, framed, 4, 4, 4},  // nothing fits: the smallest
      {{1280, 1024}, framed, 4, 4, 12},
      // 2319 x 2139 at 32: it fits a 3840 x 2160 screen only without a title bar.
      {{3840, 2160}, menuBar, 4, 4, 32},
      {{3840, 2160}, framed, 4, 4, 24},
      // A 2 x 1 block is limited by the width: 1039 pixels at 24.
      {{1024, 768}, framed, 2, 1, 16},
      {{1280, 1024}, framed, 2, 2, 24},
      {{1920, 1080}, framed, 3, 3, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.area.width()) + "x" + std::to_string(c.area.height()) + ", " +
                 std::to_string(c.across) + "x" + std::to_string(c.down) + ", chrome " +
                 std::to_string(c.chrome.height()));
    const int cell = FittingCellSize(c.area, c.chrome, 0, c.across, c.down);
    EXPECT_EQ(cell, c.expected);
    // The window at that cell fits, unless nothing does; at the next it would not.
    const auto fits = [&](int size) {
      const QSize window = LayOutWindow(size, 0, c.across, c.down).client + c.chrome;
      return window.width() <= c.area.width() && window.height() <= c.area.height();
    };
    EXPECT_TRUE(fits(cell) || cell == kEveryGridCellSize[0]);
    const auto next =
        std::upper_bound(std::begin(kEveryGridCellSize), std::end(kEveryGridCellSize), cell);
    if (next != std::end(kEveryGridCellSize)) {
      EXPECT_FALSE(fits(*next)) << *next;
    }
  }
}

TEST(WindowPlacement, FitInsideMovesTheLeastThatShowsTheWholeFrame) {
  const QRect area(0, 30, 800, 570);  // a panel along the top of an 800 x 600 screen
  struct Case {
    QRect frame;
    QPoint expected;
  } const cases[] = {
      {{100, 100, 300, 200}, {100, 100}},  // already inside
      {{700, 100, 300, 200}, {500, 100}},  // past the right edge
      {{-50, 500, 300, 200}, {0, 400}},    // left of the screen and past its bottom
      {{100, 0, 300, 200}, {100, 30}},     // under the panel
      {{100, 100, 900, 700}, {0, 30}},     // larger than the area: its top left shows
      {{799, 599, 10, 10}, {790, 590}},    // the last pixel is the area's
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitInside(c.frame, area), c.expected) << c.frame.x() << "," << c.frame.y();
  }
}

// The preview goes where it covers none of the main window: right, left,
// below, above; and where the screen has no such room, where it covers least.
TEST(WindowPlacement, BesideTheOwnerWhereItFits) {
  struct Case {
    const char* what;
    QRect area, owner;
    QSize tool;
    QPoint expected;
  } const cases[] = {
      {"on the right", {0, 0, 1000, 700}, {100, 100, 400, 300}, {180, 140}, {508, 100}},
      {"no room on the right: on the left",
       {0, 0, 1000, 700},
       {600, 100, 400, 300},
       {180, 140},
       {412, 100}},
      {"...even when the owner is narrow",
       {0, 0, 1000, 700},
       {812, 100, 188, 300},
       {180, 140},
       {624, 100}},
      {"room on neither side: below",
       {0, 0, 1000, 700},
       {80, 100, 840, 300},
       {180, 140},
       {80, 408}},
      {"nor below: above", {0, 0, 1000, 700}, {80, 400, 840, 280}, {180, 140}, {80, 252}},
      {"near the bottom: raised to show whole",
       {0, 0, 1000, 700},
       {100, 620, 400, 80},
       {180, 140},
       {508, 560}},
      {"above the top: lowered", {0, 0, 1000, 700}, {100, -40, 400, 300}, {180, 140}, {508, 0}},
      // A 2 x 2 block's preview beside a window at 16-pixel cells, opened
      // where editors open on a 1280 x 1024 screen.
      {"a wide window on 1280 x 1024: below",
       {0, 0, 1280, 1024},
       {230, 108, 783, 650},
       {320, 230},
       {230, 766}},
      {"an area below a panel: below the owner, inside it",
       {0, 30, 1000, 670},
       {80, 30, 840, 500},
       {180, 140},
       {80, 538}},
      // No room anywhere: a corner of the screen, which covers the least.
      {"no room anywhere: covers the least",
       {0, 0, 1000, 700},
       {10, 10, 980, 680},
       {180, 140},
       {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QPoint at = PlaceBeside(c.owner, c.tool, c.area, 8);
    EXPECT_EQ(at, c.expected);
    EXPECT_TRUE(c.area.contains(QRect(at, c.tool)));
  }
}

// The slot of an editor whose process is gone is free again; a running
// editor's slot is not.
TEST(WindowPlacement, SlotsAreTheLowestFree) {
  QTemporaryDir folder;
  auto first = std::make_unique<WindowSlot>(folder.path());
  auto second = std::make_unique<WindowSlot>(folder.path());
  auto third = std::make_unique<WindowSlot>(folder.path());
  EXPECT_EQ(first->Number(), 0);
  EXPECT_EQ(second->Number(), 1);
  EXPECT_EQ(third->Number(), 2);
  second.reset();
  EXPECT_EQ(WindowSlot(folder.path()).Number(), 1);

  // An editor that takes slot 1 and ends as a crash does, leaving its lock.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* crashed = new WindowSlot(folder.path());
    ::_exit(crashed->Number() == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(QFile::exists(folder.filePath("slot-1.lock")));
  WindowSlot a(folder.path()), b(folder.path());
  EXPECT_EQ(a.Number(), 1);
  EXPECT_EQ(b.Number(), 3);

  // A folder that cannot be made gives the first slot.
  EXPECT_EQ(WindowSlot(folder.filePath("slot-0.lock") + "/below").Number(), 0);
  // So does one that others may change, and no lock is made in it.
  QTemporaryDir shared;
  ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
  const WindowSlot inShared(shared.path());
  EXPECT_EQ(WindowSlot(shared.path()).Number(), 0);
  EXPECT_TRUE(QDir(shared.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                  .isEmpty());
}

class ZoomTest : public testing::Test {
 protected:
  void SetUp() override { QSettings().clear(); }
  void TearDown() override { QSettings().clear(); }

  static std::unique_ptr<TMainForm> Shown() {
    auto form = std::make_unique<TMainForm>();
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }
  static void Close(std::unique_ptr<TMainForm>& form) {
    if (form->IsModified()) {
      test::ModalAnswers answers;
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
  }
  // Every control where the layout of the window's zoom puts it.
  static void ExpectLaidOut(TMainForm& form) {
    const WindowLayout& layout = form.Layout();
    EXPECT_EQ(form.centralWidget()->size(), layout.client);
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.TilePanel->geometry(), layout.tilePanel);
    EXPECT_EQ(form.DrawBox->geometry(), layout.grid);
    EXPECT_EQ(form.DrawBox->CellSize(), layout.cellSize);
    const QWidget* swatches[] = {form.Color1Panel, form.Color2Panel, form.Color3Panel,
                                 form.Color4Panel};
    const QWidget* buttons[] = {form.AddTileButton, form.RemoveTileButton, form.MoveTileUpButton,
                                form.MoveTileDownButton};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(swatches[k]->geometry(), layout.swatches[k]) << k;
      EXPECT_EQ(buttons[k]->geometry(), layout.buttons[k]) << k;
    }
    EXPECT_EQ(form.Selection->geometry(), layout.selections[form.Tiles().CurrentColor()]);
    EXPECT_EQ(form.TileList->geometry(), layout.tileList);
    EXPECT_EQ(form.VarNameLabel->geometry(), layout.label);
    EXPECT_EQ(form.VarNameEdit->geometry(), layout.nameBox);
  }
};

TEST_F(ZoomTest, KeysZoomTheGridAndTheWindowFollows) {
  auto form = Shown();
  EXPECT_EQ(form->CellSize(), kGridCell);
  EXPECT_FALSE(form->ZoomOutMenu->isEnabled());
  EXPECT_EQ(form->ZoomInMenu->shortcuts(),
            (QList<QKeySequence>{QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")}));
  form->Color3PanelClick();
  for (int k = 0; k < 30; ++k) form->AddTileClick();
  const auto shownEntries = [&] {
    const QRect inside = form->TileList->viewport()->rect();
    return form->TileList->indexAt(inside.bottomLeft() + QPoint(1, -1)).row() -
           form->TileList->indexAt(inside.topLeft() + QPoint(1, 1)).row();
  };
  const int entriesAtActualSize = shownEntries();

  struct Step {
    Qt::Key key;
    int expected;
  } const steps[] = {{Qt::Key_Equal, 12},
                     {Qt::Key_Plus, 16},
                     {Qt::Key_Minus, 12},
                     {Qt::Key_Plus, 16},
                     {Qt::Key_0, 8}};
  for (const Step& step : steps) {
    QTest::keyClick(form.get(), step.key, Qt::ControlModifier);
    SCOPED_TRACE(step.expected);
    EXPECT_EQ(form->CellSize(), step.expected);
    ExpectLaidOut(*form);
    EXPECT_EQ(form->size(), form->sizeHint());
    if (step.expected == 16) {
      EXPECT_GT(shownEntries(), entriesAtActualSize);
    }
  }
  EXPECT_FALSE(form->ZoomOutMenu->isEnabled());
  EXPECT_FALSE(form->ActualSizeMenu->isEnabled());
  EXPECT_EQ(form->centralWidget()->size(), QSize(425, 273));

  // The zoom keys are the window's, also in the name box.
  form->VarNameEdit->setFocus();
  QTest::keyClick(form->VarNameEdit, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(form->CellSize(), 12);
  EXPECT_EQ(form->VariableName(), "tiles");
  Close(form);
}

// Painting, picking and filling at a zoom are what they are at the actual
// size, cell for cell; so are the grid's picture and its lines.
TEST_F(ZoomTest, EditsHitTheSameCellsAtEveryZoom) {
  auto form = Shown();
  std::vector<Tile> results;
  for (int cellSize : kGridCellSizes) {
    if (cellSize > form->LargestFittingCellSize()) break;
    SCOPED_TRACE(cellSize);
    while (form->CellSize() < cellSize) form->ZoomInMenuClick();
    ASSERT_EQ(form->CellSize(), cellSize);
    form->ClearMenu->trigger();
    const auto at = [&](int x, int y, int dx = 0) {
      return QPoint(cellSize * x + cellSize / 2 + dx, cellSize * y + cellSize / 2);
    };
    // A stroke from (1, 1) to (6, 3), a click on the last pixel of (15, 15),
    // a pick of black and a fill of the blank region with it.
    form->Color4PanelClick();
    QTest::mousePress(form->DrawBox, Qt::LeftButton, {}, at(1, 1));
    QTest::mouseMove(form->DrawBox, at(6, 3));
    QTest::mouseRelease(form->DrawBox, Qt::LeftButton, {}, at(6, 3));
    form->Color2PanelClick();
    QTest::mouseClick(form->DrawBox, Qt::LeftButton, {},
                      QPoint(16 * cellSize - 1, 16 * cellSize - 1));
    // The first pixel of a cell is the cell's, the one before it the last's.
    QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(3 * cellSize, 10 * cellSize));
    QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(5 * cellSize - 1, 10 * cellSize));
    QTest::mouseClick(form->DrawBox, Qt::RightButton, {}, at(2, 1));
    EXPECT_EQ(form->Tiles().CurrentColor(), 3);
    QTest::mouseClick(form->DrawBox, Qt::LeftButton, Qt::ShiftModifier, at(0, 15));
    results.push_back(form->Tiles().TileAt(0));

    const QImage grid = form->DrawBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(grid, DrawBoxPicture(results.back(), true, cellSize));
  }
  ASSERT_EQ(results.size(), std::size(kGridCellSizes)) << "the screen is too small";
  const Tile& actual = results.front();
  EXPECT_EQ(GetPixel(actual, 6, 3), 3);
  EXPECT_EQ(GetPixel(actual, 15, 15), 1);
  EXPECT_EQ(GetPixel(actual, 3, 10), 1);
  EXPECT_EQ(GetPixel(actual, 4, 10), 1);
  EXPECT_EQ(GetPixel(actual, 5, 10), 3);  // the blank region, filled
  EXPECT_EQ(GetPixel(actual, 2, 10), 3);
  for (const Tile& zoomed : results) EXPECT_EQ(zoomed, actual);
  Close(form);
}

// A block's grid is larger than a tile's: the zoom stops earlier, a block
// chosen at a zoom where it does not fit zooms out, and the window always
// fits on its screen with the whole block laid out.
TEST_F(ZoomTest, TheZoomStopsWhereTheBlockFits) {
  auto form = Shown();
  while (form->ZoomInMenu->isEnabled()) form->ZoomInMenuClick();
  const int largestForATile = form->CellSize();
  ASSERT_EQ(largestForATile, form->LargestFittingCellSize());
  const QRect area = form->screen()->availableGeometry();

  form->SetBlockSize(4, 4);
  const int largestForTheBlock = form->LargestFittingCellSize();
  EXPECT_LT(largestForTheBlock, largestForATile);
  EXPECT_EQ(form->CellSize(), largestForTheBlock);
  EXPECT_FALSE(form->ZoomInMenu->isEnabled());
  form->ZoomInMenuClick();
  EXPECT_EQ(form->CellSize(), largestForTheBlock);
  ExpectLaidOut(*form);
  EXPECT_EQ(form->DrawBox->size(), BlockGridSize(4, 4, form->CellSize()));
  EXPECT_EQ(form->Layout().grid.size(), form->DrawBox->size());
  EXPECT_TRUE(form->Layout()
                  .tilePanel.adjusted(1, 1, -1, -1)
                  .contains(form->Layout().grid.translated(form->Layout().tilePanel.topLeft())));
  QTest::qWait(50);  // the window takes its new size
  EXPECT_TRUE(area.contains(form->frameGeometry()));

  // Back to one tile, the zoom stays and may grow again.
  form->SetBlockSize(1, 1);
  EXPECT_EQ(form->CellSize(), largestForTheBlock);
  EXPECT_TRUE(form->ZoomInMenu->isEnabled());
  ExpectLaidOut(*form);
  Close(form);
}

TEST_F(ZoomTest, TheZoomIsRememberedAndABadSettingIgnored) {
  auto first = Shown();
  first->ZoomInMenuClick();
  ASSERT_EQ(first->CellSize(), 12);
  Close(first);
  auto second = Shown();
  EXPECT_EQ(second->CellSize(), 12);
  ExpectLaidOut(*second);
  second->ActualSizeMenuClick();
  Close(second);
  EXPECT_EQ(Shown()->CellSize(), kGridCell);

  for (const QVariant& bad : {QVariant(13), QVariant(0), QVariant(-8), QVariant("large")}) {
    QSettings().setValue("gridCellSize", bad);
    auto form = Shown();
    EXPECT_EQ(form->CellSize(), kGridCell) << bad.toString().toStdString();
    ExpectLaidOut(*form);
  }
}

// Editors started while one runs open cascaded, each a title bar's height
// down and right of the one before.
TEST_F(ZoomTest, ASecondEditorDoesNotCoverTheFirst) {
  auto first = Shown();
  auto second = Shown();
  const QPoint step = second->pos() - first->pos();
  EXPECT_GT(step.x(), 0);
  EXPECT_EQ(step.x(), step.y());
  const QRect area = first->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(first->frameGeometry()));
  EXPECT_TRUE(area.contains(second->frameGeometry()));
  // A slot given up is taken again by the next editor.
  const QPoint firstAt = first->pos();
  Close(first);
  auto third = Shown();
  EXPECT_EQ(third->pos(), firstAt);
  Close(second);
  Close(third);
}

// The preview opens beside the window, on the screen, wherever the window is.
TEST_F(ZoomTest, ThePreviewOpensOnTheScreen) {
  auto form = Shown();
  const QRect area = form->screen()->availableGeometry();
  const QPoint corners[] = {area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()};
  for (const QPoint corner : corners) {
    // As near the corner as the window can be while wholly shown.
    form->move(FitInside(QRect(corner, form->frameGeometry().size()), area));
    form->PreviewMenu->trigger();
    ASSERT_TRUE(form->Preview && form->Preview->isVisible());
    const QRect preview = form->Preview->frameGeometry();
    EXPECT_TRUE(area.contains(preview)) << corner.x() << "," << corner.y();
    form->PreviewMenu->trigger();
    EXPECT_FALSE(form->Preview->isVisible());
  }
  // With room on the right, beside it there.
  form->move(area.topLeft());
  form->PreviewMenu->trigger();
  EXPECT_GT(form->Preview->frameGeometry().left(), form->frameGeometry().right());
  EXPECT_FALSE(form->Preview->frameGeometry().intersects(form->frameGeometry()));
  Close(form);
}

}  // namespace
}  // namespace kestrova
