// The zoom on a real X server: the window grows up to what its screen holds.
// The test command runs these on its own screen, and once more on a small
// and on a tall one (KESTROVA_LARGEST_CELL then names the largest cell size
// that fits one tile, KESTROVA_BLOCK_CELL the one that fits a 4 x 4 block).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "kestrova/main_form.h"
#include "kestrova/preview_window.h"
#include "kestrova/render.h"
#include "kestrova/window_layout.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

class ZoomOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
    QSettings().clear();
  }
  void TearDown() override { QSettings().clear(); }

  static std::unique_ptr<TMainForm> Shown() {
    auto form = std::make_unique<TMainForm>();
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The check made once the window has its frame.
    QTest::qWait(50);
    return form;
  }
  static QRect Area(const TMainForm& form) { return form.screen()->availableGeometry(); }
  static int Expected() { return qEnvironmentVariableIntValue("KESTROVA_LARGEST_CELL"); }
  static int ExpectedForABlock() { return qEnvironmentVariableIntValue("KESTROVA_BLOCK_CELL"); }
  // The window, frame and title bar included, is wholly on its screen.
  static bool OnScreen(const TMainForm& form) { return Area(form).contains(form.frameGeometry()); }
  // Whether the window would fit at the next larger cell size, with what
  // surrounds its client area now.
  static bool NextWouldFit(const TMainForm& form) {
    const auto next = std::upper_bound(std::begin(kEveryGridCellSize), std::end(kEveryGridCellSize),
                                       form.CellSize());
    if (next == std::end(kEveryGridCellSize)) return false;
    const QSize around = form.frameGeometry().size() - form.centralWidget()->size();
    const WindowLayout& now = form.Layout();
    const QSize larger =
        LayOutWindow(*next, now.label.width(), now.across, now.down).client + around;
    return larger.width() <= Area(form).width() && larger.height() <= Area(form).height();
  }
};

TEST_F(ZoomOnScreen, ZoomsToTheLargestSizeTheScreenAllowsAndNoFurther) {
  auto form = Shown();
  for (int k = 0; k < 8 && form->ZoomInMenu->isEnabled(); ++k) {
    const int before = form->CellSize();
    form->ZoomInMenu->trigger();
    ASSERT_GT(form->CellSize(), before);
    EXPECT_TRUE(Area(*form).contains(form->frameGeometry())) << form->CellSize();
  }
  const int reached = form->CellSize();
  if (Expected() > 0) {
    EXPECT_EQ(reached, Expected());
  }
  // Once more does nothing, even were the command run with its item disabled.
  form->ZoomInMenuClick();
  EXPECT_EQ(form->CellSize(), reached);
  EXPECT_FALSE(form->ZoomInMenu->isEnabled());

  // The whole window is on the screen, and the next size would not be.
  const QRect area = Area(*form);
  const QRect frame = form->frameGeometry();
  EXPECT_TRUE(area.contains(frame));
  const auto next = std::upper_bound(std::begin(kGridCellSizes), std::end(kGridCellSizes), reached);
  if (next != std::end(kGridCellSizes)) {
    const QSize around = frame.size() - form->centralWidget()->size();
    const QSize larger = LayOutWindow(*next, form->Layout().label.width()).client + around;
    EXPECT_TRUE(larger.width() > area.width() || larger.height() > area.height())
        << *next << " would fit too";
  }
  // What is shown is the picture at that zoom.
  QTRY_COMPARE(form->DrawBox->grab().toImage().convertToFormat(QImage::Format_RGB32).size(),
               QSize(GridSide(reached), GridSide(reached)));

  // The next editor starts at that zoom, fully on the screen.
  form.reset();
  auto next_editor = Shown();
  EXPECT_EQ(next_editor->CellSize(), reached);
  EXPECT_TRUE(Area(*next_editor).contains(next_editor->frameGeometry()));
}

// A zoom remembered from a larger screen is held to this one at start, and
// still remembered for a larger one.
TEST_F(ZoomOnScreen, ARememberedZoomIsHeldToTheScreen) {
  QSettings().setValue("gridCellSize", 32);
  auto form = Shown();
  EXPECT_TRUE(Area(*form).contains(form->frameGeometry()));
  if (Expected() > 0) {
    EXPECT_EQ(form->CellSize(), Expected());
  }
  EXPECT_EQ(form->ZoomInMenu->isEnabled(), false);
  EXPECT_EQ(QSettings().value("gridCellSize").toInt(), 32);
}

// Every block, from the largest zoom down: the window stays wholly on the
// screen, at the largest cell that fits, smaller than the actual size where
// that is what fits; the grid is the block's picture at that cell and a
// click paints the cell under it.
TEST_F(ZoomOnScreen, EveryBlockFitsTheScreen) {
  auto form = Shown();
  while (form->ZoomInMenu->isEnabled()) form->ZoomInMenuClick();
  for (int k = 0; k < 15; ++k) form->AddTileClick();
  form->TileList->setCurrentIndex(form->TileList->model()->index(0, 0));
  const std::pair<int, int> blocks[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 3}, {4, 4}};
  for (std::size_t k = 0; k < std::size(blocks); ++k) {
    const auto [across, down] = blocks[k];
    SCOPED_TRACE(std::to_string(across) + "x" + std::to_string(down));
    form->BlockSizeItems[k]->trigger();
    QTRY_COMPARE(form->size(), form->sizeHint());
    QTRY_VERIFY(OnScreen(*form));
    QTRY_VERIFY2(!NextWouldFit(*form), std::to_string(form->CellSize()).c_str());
    EXPECT_FALSE(form->ZoomInMenu->isEnabled());
    EXPECT_EQ(form->DrawBox->size(), BlockGridSize(across, down, form->CellSize()));
  }
  const int cell = form->CellSize();
  if (ExpectedForABlock() > 0) {
    EXPECT_EQ(cell, ExpectedForABlock());
  }
  // The second tile of the second row of the block is tile 5: the first
  // pixel of a cell is that cell's, the one before it the cell before's.
  form->Color4PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(17 * cell, 17 * cell));
  form->Color3PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(17 * cell - 1, 16 * cell));
  EXPECT_EQ(GetPixel(form->Tiles().TileAt(5), 1, 1), 3);
  EXPECT_EQ(GetPixel(form->Tiles().TileAt(5), 0, 0), 2);
  const Block block(form->Tiles().Tiles(), 0, 4, 4);
  QTRY_COMPARE(form->DrawBox->grab().toImage().convertToFormat(QImage::Format_RGB32),
               BlockGridPicture(block, true, cell, form->DrawBox->palette().color(QPalette::Window))
                   .convertToFormat(QImage::Format_RGB32));
  // Actual Size holds to what fits too.
  form->ActualSizeMenuClick();
  EXPECT_EQ(form->CellSize(), std::min(cell, kGridCell));
  QTRY_VERIFY(OnScreen(*form));

  // Back to one tile, the cells smaller than the actual size are gone.
  form->BlockSizeItems[0]->trigger();
  EXPECT_GE(form->CellSize(), kGridCell);
  QTRY_VERIFY(OnScreen(*form));
  test::ModalAnswers answers;
  answers.AnswerBox(QMessageBox::No);
  form->close();
}

// A block and a zoom remembered from a larger screen are held to this one at
// start.
TEST_F(ZoomOnScreen, ARememberedBlockIsHeldToTheScreen) {
  QSettings().setValue("gridCellSize", 32);
  QSettings().setValue("blockAcross", 4);
  QSettings().setValue("blockDown", 4);
  auto form = Shown();
  QTRY_VERIFY(OnScreen(*form));
  QTRY_VERIFY(!NextWouldFit(*form));
  if (ExpectedForABlock() > 0) {
    EXPECT_EQ(form->CellSize(), ExpectedForABlock());
  }
  EXPECT_EQ(form->DrawBox->size(), BlockGridSize(4, 4, form->CellSize()));
}

// The preview opens where it covers no part of the window, when the screen
// has room for that beside, above or below it.
TEST_F(ZoomOnScreen, ThePreviewOpensBesideTheWindow) {
  QSettings().setValue("gridCellSize", 16);
  QSettings().setValue("blockAcross", 2);
  QSettings().setValue("blockDown", 2);
  auto form = Shown();
  form->PreviewMenu->trigger();
  ASSERT_TRUE(form->Preview);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Preview));
  const QRect area = Area(*form);
  const QRect window = form->frameGeometry();
  const QRect preview = form->Preview->frameGeometry();
  EXPECT_TRUE(area.contains(preview));
  const QSize size = preview.size();
  const bool room = window.right() + 1 + size.width() <= area.right() + 1 ||
                    window.left() - size.width() >= area.left() ||
                    window.bottom() + 1 + size.height() <= area.bottom() + 1 ||
                    window.top() - size.height() >= area.top();
  if (area.size() == QSize(1280, 1024)) {
    EXPECT_TRUE(room);  // below the window
  }
  if (room) {
    EXPECT_FALSE(preview.intersects(window))
        << preview.x() << "," << preview.y() << " over " << window.x() << "," << window.y() << " "
        << window.width() << "x" << window.height();
  }
}

}  // namespace
}  // namespace kestrova
