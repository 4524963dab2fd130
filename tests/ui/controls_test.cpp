// The swatches, the tile buttons and the name box as assistive tools read
// them, and the frame, arrows and list focus as they show on dark palettes
// and at fractional scale factors.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "kestrova/main_form.h"
#include "kestrova/render.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& color) {
  const auto channel = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
         0.0722 * channel(color.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark theme as desktops ship it: light text on dark grays.
QPalette DarkPalette() {
  QPalette dark;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    dark.setColor(group, QPalette::Window, QColor(53, 53, 53));
    dark.setColor(group, QPalette::WindowText, disabled ? QColor(127, 127, 127) : Qt::white);
    dark.setColor(group, QPalette::Base, QColor(42, 42, 42));
    dark.setColor(group, QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(group, QPalette::Text, disabled ? QColor(127, 127, 127) : Qt::white);
    dark.setColor(group, QPalette::Button, QColor(53, 53, 53));
    dark.setColor(group, QPalette::ButtonText, disabled ? QColor(127, 127, 127) : Qt::white);
    dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(group, QPalette::HighlightedText, Qt::white);
    dark.setColor(group, QPalette::Light, QColor(80, 80, 80));
    dark.setColor(group, QPalette::Midlight, QColor(66, 66, 66));
    dark.setColor(group, QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(group, QPalette::Dark, QColor(25, 25, 25));
    dark.setColor(group, QPalette::Shadow, Qt::black);
  }
  return dark;
}

// The picture of a widget and its children as a screen of the given scale
// factor shows it, in device pixels.
QImage RenderAt(QWidget* widget, qreal scale) {
  QImage image(QSize(static_cast<int>(std::ceil(widget->width() * scale)),
                     static_cast<int>(std::ceil(widget->height() * scale))),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(widget->palette().color(QPalette::Window));
  widget->render(&image);
  image.setDevicePixelRatio(1);
  return image;
}

class ControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override {
    if (form->IsModified()) {
      test::ModalAnswers answers;
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
  }

  QAccessibleInterface* Interface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
  }
  std::vector<SwatchPanel*> Swatches() const {
    return {form->Color1Panel, form->Color2Panel, form->Color3Panel, form->Color4Panel};
  }

  std::unique_ptr<TMainForm> form;
};

// --- What assistive tools read -----------------------------------------------

// The swatches are four radio buttons in a group named for what they choose;
// the group stands in their place among the window's controls.
TEST_F(ControlsTest, SwatchesAreANamedGroupOfRadioButtons) {
  QAccessibleInterface* group = Interface(form->ColorGroup);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->role(), QAccessible::Grouping);
  EXPECT_EQ(group->text(QAccessible::Name), "Drawing colour");
  ASSERT_EQ(group->childCount(), 4);

  const char* names[] = {"White", "Light Gray", "Dark Gray", "Black"};
  QRect area;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(names[k]);
    QAccessibleInterface* swatch = group->child(k);
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->object(), Swatches()[k]);
    EXPECT_EQ(swatch->role(), QAccessible::RadioButton);
    EXPECT_EQ(swatch->text(QAccessible::Name), names[k]);
    EXPECT_EQ(Swatches()[k]->toolTip(), QStringLiteral("%1 (%2)").arg(names[k]).arg(k + 1));
    const QAccessible::State state = swatch->state();
    EXPECT_TRUE(state.checkable);
    EXPECT_EQ(state.checked, k == 0);
    EXPECT_TRUE(state.focusable);
    EXPECT_EQ(swatch->parent(), group);
    EXPECT_EQ(group->indexOfChild(swatch), k);
    ASSERT_NE(swatch->actionInterface(), nullptr);
    EXPECT_FALSE(swatch->actionInterface()->actionNames().isEmpty());
    area |= swatch->rect();
  }
  EXPECT_EQ(group->rect(), area);

  // Walking down from the window's client area finds the group once and the
  // swatches only inside it.
  QAccessibleInterface* client = Interface(form->centralWidget());
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(group->parent(), client);
  int groups = 0;
  for (int k = 0; k < client->childCount(); ++k) {
    QAccessibleInterface* child = client->child(k);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(client->indexOfChild(child), k);
    EXPECT_EQ(qobject_cast<SwatchPanel*>(child->object()), nullptr) << "a swatch outside its group";
    if (child == group) ++groups;
  }
  EXPECT_EQ(groups, 1);
  EXPECT_EQ(client->indexOfChild(Interface(form->Color2Panel)), -1);
  // A point on a swatch leads to the group, then to the swatch.
  const QPoint onThird = form->Color3Panel->mapToGlobal(QPoint(20, 20));
  EXPECT_EQ(client->childAt(onThird.x(), onThird.y()), group);
  EXPECT_EQ(group->childAt(onThird.x(), onThird.y()), Interface(form->Color3Panel));

  // A tool's press chooses a swatch as a click does.
  group->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(form->Tiles().CurrentColor(), 3);
  EXPECT_TRUE(group->child(3)->state().checked);
  EXPECT_FALSE(group->child(0)->state().checked);
  EXPECT_EQ(form->Selection->pos(), QPoint(151, 199));
}

// Every way of choosing a colour checks its swatch and unchecks the one
// before. (Qt tells assistive tools of both; the events need a platform
// bridge, which the AT-SPI test in this folder has.)
TEST_F(ControlsTest, EveryWayOfChoosingAColourChecksItsSwatch) {
  struct Case {
    const char* how;
    std::function<void(TMainForm&)> prepare;  // leaves White chosen
    std::function<void(TMainForm&)> choose;
    int chosen;
  };
  const Case cases[] = {
      {"a click on Dark Gray", nullptr,
       [](TMainForm& f) { QTest::mouseClick(f.Color3Panel, Qt::LeftButton, {}, QPoint(20, 20)); },
       2},
      {"the key 4", nullptr, [](TMainForm& f) { QTest::keyClick(&f, Qt::Key_4); }, 3},
      {"picking Black from the grid",
       [](TMainForm& f) {
         f.Color4PanelClick();
         QTest::mouseClick(f.DrawBox, Qt::LeftButton, {}, QPoint(20, 20));
         f.Color1PanelClick();
       },
       [](TMainForm& f) { QTest::mouseClick(f.DrawBox, Qt::RightButton, {}, QPoint(20, 20)); }, 3},
      {"the right arrow on the chosen swatch",
       [](TMainForm& f) { f.Color1Panel->setFocus(Qt::TabFocusReason); },
       [](TMainForm& f) { QTest::keyClick(f.Color1Panel, Qt::Key_Right); }, 1},
      {"the left arrow on the first swatch, round to the last",
       [](TMainForm& f) { f.Color1Panel->setFocus(Qt::TabFocusReason); },
       [](TMainForm& f) { QTest::keyClick(f.Color1Panel, Qt::Key_Left); }, 3},
      {"Space on a swatch a screen reader moved to",
       [](TMainForm& f) { f.Color2Panel->setFocus(Qt::OtherFocusReason); },
       [](TMainForm& f) { QTest::keyClick(f.Color2Panel, Qt::Key_Space); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    form->Color1PanelClick();
    form->TileList->setFocus();
    if (c.prepare) c.prepare(*form);
    ASSERT_EQ(form->Tiles().CurrentColor(), 0);
    c.choose(*form);
    SwatchPanel* chosen = Swatches()[c.chosen];
    EXPECT_EQ(form->Tiles().CurrentColor(), c.chosen);
    EXPECT_EQ(form->Selection->pos(), chosen->pos() - QPoint(1, 1));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Swatches()[k]->isChecked(), k == c.chosen) << k;
    EXPECT_TRUE(Interface(chosen)->state().checked);
    EXPECT_FALSE(Interface(form->Color1Panel)->state().checked);
  }
}

// Tab stops at the chosen swatch only; the focus moves with the choice,
// also when a colour key changes it; a click leaves the focus where it was.
TEST_F(ControlsTest, TheKeyboardFocusStaysOnTheChosenSwatch) {
  form->Color3PanelClick();
  form->VarNameEdit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form->VarNameEdit, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form->Color3Panel);
  EXPECT_TRUE(Interface(form->Color3Panel)->state().focused);
  EXPECT_EQ(Interface(form->ColorGroup)->focusChild(), Interface(form->Color3Panel));

  QTest::keyClick(form->Color3Panel, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), form->Color4Panel);
  EXPECT_EQ(form->Tiles().CurrentColor(), 3);
  QTest::keyClick(form->Color4Panel, Qt::Key_Up);
  QTest::keyClick(form->Color3Panel, Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), form->Color2Panel);
  EXPECT_EQ(form->Tiles().CurrentColor(), 1);

  QTest::keyClick(form.get(), Qt::Key_1);
  EXPECT_EQ(form->Tiles().CurrentColor(), 0);
  EXPECT_EQ(QApplication::focusWidget(), form->Color1Panel);

  // Shift+Tab leaves the group at once, back to the name box.
  QTest::keyClick(form->Color1Panel, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), form->VarNameEdit);

  form->TileList->setFocus();
  QTest::mouseClick(form->Color4Panel, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(form->Tiles().CurrentColor(), 3);
  EXPECT_EQ(QApplication::focusWidget(), form->TileList);
}

// The tools beside the grid are, like the swatches, radio buttons in a group
// named for what they choose, with the tools' names and tooltips. Tab
// reaches the chosen one; the arrow keys choose the one before or after it
// (round the group) and take the focus there, which also follows a tool
// chosen by its key; Tab and Shift+Tab leave the group at once.
TEST_F(ControlsTest, ToolsAreAGroupOfRadioButtonsThatTabAndArrowsReach) {
  using Tool = TileCanvas::Tool;
  QAccessibleInterface* group = Interface(form->ToolGroup);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->role(), QAccessible::Grouping);
  EXPECT_EQ(group->text(QAccessible::Name), "Drawing tool");
  ASSERT_EQ(group->childCount(), TMainForm::kToolCount);
  const char* names[] = {"Pencil",  "Line",           "Rectangle", "Filled Rectangle",
                         "Ellipse", "Filled Ellipse", "Fill",      "Pick Colour",
                         "Select"};
  const char* keys[] = {"B", "L", "R", "Shift+R", "E", "Shift+E", "G", "O", "M"};
  for (int k = 0; k < TMainForm::kToolCount; ++k) {
    SCOPED_TRACE(names[k]);
    QAccessibleInterface* tool = group->child(k);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->object(), form->ToolButtons[k]);
    EXPECT_EQ(tool->role(), QAccessible::RadioButton);
    EXPECT_EQ(tool->text(QAccessible::Name), names[k]);
    EXPECT_EQ(form->ToolButtons[k]->toolTip(),
              QStringLiteral("%1 (%2)").arg(names[k], QKeySequence(keys[k]).toString()));
    const QAccessible::State state = tool->state();
    EXPECT_TRUE(state.checkable);
    EXPECT_EQ(state.checked, k == 0);
    EXPECT_TRUE(state.focusable);
    EXPECT_EQ(tool->parent(), group);
    EXPECT_EQ(group->indexOfChild(tool), k);
  }
  // The group stands in the buttons' place in the tile panel.
  QAccessibleInterface* panel = Interface(form->TilePanel);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(group->parent(), panel);
  EXPECT_GE(panel->indexOfChild(group), 0);
  for (int k = 0; k < panel->childCount(); ++k) {
    EXPECT_EQ(qobject_cast<QToolButton*>(panel->child(k)->object()), nullptr)
        << "a tool outside its group";
  }
  // A screen reader's press chooses a tool.
  group->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(form->DrawBox->CurrentTool(), Tool::Rectangle);
  EXPECT_TRUE(group->child(2)->state().checked);
  EXPECT_FALSE(group->child(0)->state().checked);

  // Tab from the grid lands on the chosen tool.
  form->DrawBox->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form->DrawBox, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form->ToolButtons[2]);
  EXPECT_EQ(group->focusChild(), group->child(2));
  struct Press {
    Qt::Key key;
    Tool chosen;
  };
  const Press presses[] = {
      {Qt::Key_Right, Tool::FilledRectangle},
      {Qt::Key_Down, Tool::Ellipse},
      {Qt::Key_Left, Tool::FilledRectangle},
      {Qt::Key_Up, Tool::Rectangle},
      {Qt::Key_Up, Tool::Line},
      {Qt::Key_Up, Tool::Pencil},
      {Qt::Key_Up, Tool::Select},  // round to the last
      {Qt::Key_Right, Tool::Pencil},
      {Qt::Key_E, Tool::Ellipse},  // the tool's own key
  };
  for (const Press& press : presses) {
    const int chosen = static_cast<int>(press.chosen);
    SCOPED_TRACE(names[chosen]);
    QTest::keyClick(QApplication::focusWidget(), press.key);
    EXPECT_EQ(form->DrawBox->CurrentTool(), press.chosen);
    EXPECT_EQ(QApplication::focusWidget(), form->ToolButtons[chosen]);
    for (int k = 0; k < TMainForm::kToolCount; ++k) {
      EXPECT_EQ(form->ToolButtons[k]->isChecked(), k == chosen) << k;
      EXPECT_EQ(form->ToolItems[k]->isChecked(), k == chosen) << k;
      EXPECT_EQ(group->child(k)->state().checked, k == chosen) << k;
    }
  }
  // The focused tool shows that it has the keyboard.
  QToolButton* ellipse = form->ToolButtons[static_cast<int>(Tool::Ellipse)];
  const QImage focused = ellipse->grab().toImage();
  QTest::keyClick(ellipse, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form->TileList);
  EXPECT_NE(ellipse->grab().toImage(), focused);
  QTest::keyClick(form->TileList, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), ellipse);
  QTest::keyClick(ellipse, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), form->DrawBox);
}

// The focused swatch shows that it has the keyboard, in a gray that stands
// out on its own colour.
TEST_F(ControlsTest, TheFocusedSwatchShowsTheFocus) {
  for (SwatchPanel* swatch : Swatches()) {
    SCOPED_TRACE(swatch->text().toStdString());
    swatch->click();
    form->TileList->setFocus();
    const QImage unfocused = swatch->grab().toImage().convertToFormat(QImage::Format_RGB32);
    swatch->setFocus(Qt::TabFocusReason);
    const QImage focused = swatch->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The ring lies 3 pixels in: its corner and the middle of its top side.
    const QColor fill = unfocused.pixelColor(20, 20);
    EXPECT_EQ(unfocused.pixelColor(3, 3), fill);
    EXPECT_GE(Contrast(focused.pixelColor(3, 3), fill), 3.0);
    EXPECT_EQ(focused.pixelColor(20, 20), fill);
  }
}

// The buttons are named for what they do and say it, with its key, in a
// tooltip; the name box is named by its label.
TEST_F(ControlsTest, ButtonsAndTheNameBoxAreNamed) {
  struct Named {
    QPushButton* button;
    const char* name;
    const char* tooltip;  // with the key of the same command
  };
  const Named buttons[] = {
      {form->AddTileButton, "Add Tile", "Add Tile"},
      {form->RemoveTileButton, "Remove Tile", "Remove Tile (Ctrl+Del)"},
      {form->MoveTileUpButton, "Move Tile Up", "Move Tile Up (Alt+Up)"},
      {form->MoveTileDownButton, "Move Tile Down", "Move Tile Down (Alt+Down)"},
  };
  for (const Named& named : buttons) {
    SCOPED_TRACE(named.name);
    QAccessibleInterface* face = Interface(named.button);
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), named.name);
    EXPECT_EQ(named.button->toolTip(), named.tooltip);
  }
  // The signs stay on the buttons.
  EXPECT_EQ(form->AddTileButton->text(), "+");
  EXPECT_EQ(form->RemoveTileButton->text(), "-");

  EXPECT_EQ(form->VarNameLabel->buddy(), form->VarNameEdit);
  QAccessibleInterface* box = Interface(form->VarNameEdit);
  QAccessibleInterface* label = Interface(form->VarNameLabel);
  EXPECT_EQ(box->role(), QAccessible::EditableText);
  EXPECT_EQ(box->text(QAccessible::Name), "Variable Name (8 chars maximum) :");
  bool labelled = false;
  for (const auto& [other, relation] : box->relations(QAccessible::Label)) {
    labelled = labelled || other->object() == label->object();
  }
  EXPECT_TRUE(labelled) << "the box does not say its label labels it";
  bool labels = false;
  for (const auto& [other, relation] : label->relations(QAccessible::Labelled)) {
    labels = labels || other->object() == form->VarNameEdit;
  }
  EXPECT_TRUE(labels) << "the label does not say it labels the box";
}

// --- Themes ------------------------------------------------------------------

// On a dark palette the frame, the arrows and the list's focus are drawn in
// the palette's text colours, which stand out from what lies around them.
TEST_F(ControlsTest, ADarkPaletteKeepsFrameArrowsAndListFocusVisible) {
  // The middle one of three tiles: both move buttons are enabled.
  form->AddTileClick();
  form->AddTileClick();
  form->TileListClick(1);
  form->setPalette(DarkPalette());
  const QColor window = DarkPalette().color(QPalette::Window);

  // The frame: its corners are drawn, on the window's background.
  const QImage client =
      form->centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (const QPoint corner : {QPoint(7, 199), QPoint(49, 199), QPoint(7, 241), QPoint(49, 241)}) {
    EXPECT_GE(Contrast(client.pixelColor(corner), window), 3.0)
        << "frame corner " << corner.x() << ", " << corner.y();
  }
  EXPECT_EQ(client.pixelColor(4, 196), window);

  // The arrows: the glyph against the button's face beside it.
  for (QPushButton* button : {form->MoveTileUpButton, form->MoveTileDownButton}) {
    const QImage face = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint middle(face.width() / 2, face.height() / 2);
    const QColor background = face.pixelColor(middle.x() + 7, middle.y());
    double best = 1;
    for (int y = middle.y() - 4; y <= middle.y() + 4; ++y) {
      for (int x = middle.x() - 4; x <= middle.x() + 4; ++x) {
        best = std::max(best, Contrast(face.pixelColor(x, y), background));
      }
    }
    EXPECT_GE(best, 3.0) << (button == form->MoveTileUpButton ? "up" : "down");
  }

  // The list's focus: a frame around the current entry, against the
  // highlight inside it and, for an entry that is not selected, the base.
  form->setAttribute(Qt::WA_KeyboardFocusChange);
  form->TileList->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  const QRect entry = form->TileList->visualRect(form->TileList->currentIndex());
  const QImage list =
      form->TileList->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor highlight = DarkPalette().color(QPalette::Highlight);
  EXPECT_EQ(list.pixelColor(entry.left() + 2, entry.center().y()), highlight);
  EXPECT_GE(Contrast(list.pixelColor(entry.topLeft()), highlight), 3.0);
  EXPECT_GE(Contrast(list.pixelColor(entry.bottomRight()), highlight), 3.0);
  EXPECT_GE(Contrast(list.pixelColor(entry.left(), entry.center().y() & ~1), highlight), 3.0);
}

// --- Screens -----------------------------------------------------------------

// Whether the pixels of a row or column run of the image in the colour
// cover at least a quarter of it: a dotted line.
bool Dotted(const QImage& image, QPoint from, QPoint step, int length, const QColor& color) {
  int hits = 0;
  for (int k = 0; k < length; ++k) {
    if (image.pixelColor(from + k * step) == color) ++hits;
  }
  return hits * 4 >= length;
}

// At scale factors 1.25 and 1.5 the frame falls between device pixels; it
// keeps its four sides, just outside the swatch.
TEST_F(ControlsTest, TheFrameKeepsItsFourSidesAtAnyScale) {
  const QColor text = form->palette().color(QPalette::WindowText);
  for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    for (SwatchPanel* swatch : {form->Color1Panel, form->Color3Panel}) {
      swatch->click();
      const QImage image = RenderAt(form->centralWidget(), scale);
      // The whole device pixels of the frame's area.
      const QRectF area = QRectF(form->Selection->geometry());
      const int left = static_cast<int>(std::ceil(area.left() * scale - 1e-6));
      const int top = static_cast<int>(std::ceil(area.top() * scale - 1e-6));
      const int right = static_cast<int>(std::floor(area.right() * scale + 1e-6)) - 1;
      const int bottom = static_cast<int>(std::floor(area.bottom() * scale + 1e-6)) - 1;
      const int width = right - left + 1, height = bottom - top + 1;
      EXPECT_TRUE(Dotted(image, {left, top}, {1, 0}, width, text)) << "top";
      EXPECT_TRUE(Dotted(image, {left, bottom}, {1, 0}, width, text)) << "bottom";
      EXPECT_TRUE(Dotted(image, {left, top}, {0, 1}, height, text)) << "left";
      EXPECT_TRUE(Dotted(image, {right, top}, {0, 1}, height, text)) << "right";
      // Inside, the swatch: its own colour shows in the middle.
      EXPECT_EQ(image.pixelColor((left + right) / 2, (top + bottom) / 2),
                PaletteColor(swatch->Color()));
    }
  }
}

// The window as the screen shows it, when the test runs at a scale factor
// (QT_SCALE_FACTOR): the frame's four sides in what was painted.
TEST_F(ControlsTest, TheFrameKeepsItsFourSidesOnThisScreen) {
  const qreal scale = form->devicePixelRatio();
  form->Color2Panel->click();
  form->repaint();
  QApplication::processEvents();
  // What the window painted: its backing store, an image on this platform.
  QPaintDevice* store = form->backingStore()->paintDevice();
  ASSERT_EQ(store->devType(), QInternal::Image);
  const QImage image = static_cast<QImage*>(store)->convertToFormat(QImage::Format_RGB32);
  const QPointF origin = QPointF(form->centralWidget()->mapTo(form.get(), QPoint(0, 0))) +
                         QPointF(form->Selection->pos());
  const QRectF area(origin, QSizeF(form->Selection->size()));
  const int left = static_cast<int>(std::ceil(area.left() * scale - 1e-6));
  const int top = static_cast<int>(std::ceil(area.top() * scale - 1e-6));
  const int right = static_cast<int>(std::floor(area.right() * scale + 1e-6)) - 1;
  const int bottom = static_cast<int>(std::floor(area.bottom() * scale + 1e-6)) - 1;
  ASSERT_GT(image.width(), right);
  ASSERT_GT(image.height(), bottom);
  const QColor text = form->palette().color(QPalette::WindowText);
  const int width = right - left + 1, height = bottom - top + 1;
  EXPECT_TRUE(Dotted(image, {left, top}, {1, 0}, width, text)) << "top";
  EXPECT_TRUE(Dotted(image, {left, bottom}, {1, 0}, width, text)) << "bottom";
  EXPECT_TRUE(Dotted(image, {left, top}, {0, 1}, height, text)) << "left";
  EXPECT_TRUE(Dotted(image, {right, top}, {0, 1}, height, text)) << "right";
}

// The arrows are drawn for the screen's scale: at 2x a glyph of 18 x 18
// device pixels with edges as sharp as at 1x, not the small one enlarged.
TEST_F(ControlsTest, ArrowsAreSharpAtTwiceTheScale) {
  form->AddTileClick();
  form->AddTileClick();
  form->TileListClick(1);
  const auto edge = [](const QImage& glyph) {
    int partial = 0, opaque = 0;
    for (int y = 0; y < glyph.height(); ++y) {
      for (int x = 0; x < glyph.width(); ++x) {
        const int alpha = qAlpha(glyph.pixel(x, y));
        if (alpha == 255) ++opaque;
        if (alpha > 0 && alpha < 255) ++partial;
      }
    }
    return std::pair(partial, opaque);
  };
  for (QPushButton* button : {form->MoveTileUpButton, form->MoveTileDownButton}) {
    const QIcon icon = button->icon();
    ASSERT_FALSE(icon.isNull());
    const QPixmap one = icon.pixmap(button->iconSize(), 1.0);
    const QPixmap two = icon.pixmap(button->iconSize(), 2.0);
    EXPECT_EQ(one.size(), QSize(9, 9));
    EXPECT_EQ(two.size(), QSize(18, 18));
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    const auto [edge1, solid1] = edge(one.toImage());
    const auto [edge2, solid2] = edge(two.toImage());
    // Twice the outline, four times the area; an enlarged glyph would have
    // four times the outline.
    EXPECT_LE(edge2, 3 * edge1);
    EXPECT_GE(solid2, 4 * solid1);
    // The glyph takes the colour of the button's text.
    EXPECT_EQ(QColor(two.toImage().pixel(9, 9)).rgb() & 0xffffff,
              button->palette().color(QPalette::ButtonText).rgb() & 0xffffff);
  }
}

}  // namespace
}  // namespace kestrova
