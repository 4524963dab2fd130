// The zoom on a real X server: the window grows up to what its screen holds.
// The test command runs these on its own screen, and once more on a small
// one (KESTROVA_LARGEST_CELL then names the largest cell size that fits).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <memory>

#include "kestrova/main_form.h"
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

}  // namespace
}  // namespace kestrova
