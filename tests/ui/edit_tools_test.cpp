// The edit history and the tile tools on the real window: Undo and Redo, the
// Tile menu, the colour keys, picking and filling on the grid, and the
// preview window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kestrova/file_format.h"
#include "kestrova/main_form.h"
#include "kestrova/preview_window.h"
#include "kestrova/render.h"
#include "kestrova/shapes.h"
#include "kestrova/tile_clipboard.h"
#include "kestrova/transforms.h"
#include "kestrova/window_layout.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

// A tile with no symmetry: every transform changes it.
Tile Lopsided() {
  Tile tile{};
  SetPixel(tile, 0, 0, 3);
  SetPixel(tile, 1, 0, 1);
  SetPixel(tile, 5, 2, 2);
  SetPixel(tile, 15, 9, 1);
  return tile;
}

class EditToolsTest : public testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override {
    if (form->IsModified()) {
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
    answers.ExpectAllAnswered();
  }

  QPoint CellCenter(int x, int y) { return QPoint(8 * x + 4, 8 * y + 4); }
  void Key(QKeySequence keys, QWidget* target = nullptr) {
    if (QApplication::activeWindow() != form.get()) form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keySequence(target ? target : form->TileList, keys);
  }
  void Stroke(const std::vector<std::pair<int, int>>& cells) {
    QTest::mousePress(form->DrawBox, Qt::LeftButton, {},
                      CellCenter(cells[0].first, cells[0].second));
    for (auto [x, y] : cells) QTest::mouseMove(form->DrawBox, CellCenter(x, y));
    QTest::mouseRelease(form->DrawBox, Qt::LeftButton, {},
                        CellCenter(cells.back().first, cells.back().second));
  }
  // Puts the lopsided tile in as the selected tile, as one step.
  void PutLopsided() {
    form->Color4PanelClick();
    Stroke({{0, 0}});
    form->Color2PanelClick();
    Stroke({{1, 0}});
    form->Color3PanelClick();
    Stroke({{5, 2}});
    form->Color2PanelClick();
    Stroke({{15, 9}});
    ASSERT_EQ(form->Tiles().CurrentTileData(), Lopsided());
  }
  std::vector<QString> MenuTexts(QMenu* menu) {
    std::vector<QString> texts;
    for (QAction* action : menu->actions()) {
      texts.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
  }

  test::ModalAnswers answers;
  std::unique_ptr<TMainForm> form;
};

// The text a menu hands its style for each item as it paints it: the item's
// text, and after a tab the key shown beside it.
class MenuItemTexts : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuItem) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        if (item->menuItemType != QStyleOptionMenuItem::Separator) texts.push_back(item->text);
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  mutable QStringList texts;
};

// Every menu item with a key shows it, however its menu is opened: from the
// menu bar, or on its own, where a platform that hides the keys of context
// menus (Qt does on macOS) hides them unless the item asks to show its key.
TEST_F(EditToolsTest, EveryMenuItemShowsItsKey) {
  const bool hidden = QApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus);
  QApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus);
  for (QMenu* menu :
       {form->FileMenu, form->EditMenu, form->TileMenu, form->ViewMenu, form->HelpMenu}) {
    SCOPED_TRACE(menu->title().toStdString());
    QStringList expected;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      const QKeySequence key = action->shortcut();
      expected << (key.isEmpty() ? action->text()
                                 : action->text() + '\t' + key.toString(QKeySequence::NativeText));
    }
    for (bool fromMenuBar : {false, true}) {
      SCOPED_TRACE(fromMenuBar ? "from the menu bar" : "on its own");
      MenuItemTexts recorder;
      menu->setStyle(&recorder);
      if (fromMenuBar) {
        form->menuBar()->setActiveAction(menu->menuAction());
      } else {
        menu->popup(form->mapToGlobal(QPoint(20, 20)));
      }
      ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
      recorder.texts.clear();
      menu->grab();
      EXPECT_EQ(recorder.texts.join(" | ").toStdString(), expected.join(" | ").toStdString());
      menu->hide();
      form->menuBar()->setActiveAction(nullptr);
      menu->setStyle(nullptr);
    }
  }
  QApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, hidden);
}

TEST_F(EditToolsTest, MenusListTheNewCommandsInOrder) {
  std::vector<QString> bar;
  for (QAction* action : form->menuBar()->actions()) bar.push_back(action->text());
  EXPECT_EQ(bar, (std::vector<QString>{"&File", "&Edit", "&Tile", "&View", "T&ools", "&Help"}));
  EXPECT_EQ(MenuTexts(form->EditMenu),
            (std::vector<QString>{"&Undo", "&Redo", "-", "&Copy Selected",
                                  "&Paste into Selected Tile", "P&aste as New Tile"}));
  EXPECT_EQ(MenuTexts(form->TileMenu), (std::vector<QString>{"Flip &Horizontal",
                                                             "Flip &Vertical",
                                                             "Rotate &Clockwise",
                                                             "Rotate C&ounter-clockwise",
                                                             "Shift &Left",
                                                             "Shift &Right",
                                                             "Shift &Up",
                                                             "Shift &Down",
                                                             "&Invert",
                                                             "Cl&ear",
                                                             "&Fill with Drawing Colour",
                                                             "-",
                                                             "Insert &Blank Tile",
                                                             "Du&plicate Tile",
                                                             "Remove &Tile",
                                                             "&Move Tile Up",
                                                             "Move Tile Do&wn",
                                                             "&Go to Tile\u2026",
                                                             "-",
                                                             "Dr&awing Colour"}));
  EXPECT_EQ(MenuTexts(form->ColorMenu),
            (std::vector<QString>{"&White", "&Light Gray", "&Dark Gray", "&Black"}));
  EXPECT_EQ(
      MenuTexts(form->ViewMenu),
      (std::vector<QString>{"&Show Grid", "&Preview", "&Block", "Mirror &Horizontally",
                            "Mirror &Vertically", "-", "Zoom &In", "Zoom &Out", "&Actual Size"}));
  EXPECT_TRUE(form->PreviewMenu->isCheckable());
  EXPECT_FALSE(form->PreviewMenu->isChecked());
  EXPECT_EQ(form->UndoMenu->shortcut(), QKeySequence("Ctrl+Z"));
  EXPECT_EQ(form->RedoMenu->shortcuts(),
            (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
  EXPECT_EQ(form->DuplicateMenu->shortcut(), QKeySequence("Ctrl+D"));
  EXPECT_EQ(form->RotateClockwiseMenu->shortcut(), QKeySequence("Ctrl+R"));
  EXPECT_EQ(form->RotateCounterClockwiseMenu->shortcut(), QKeySequence("Ctrl+Shift+R"));
  EXPECT_EQ(form->InvertMenu->shortcut(), QKeySequence("Ctrl+I"));

  // No two commands share a key, in the menus and their submenus or not.
  std::vector<QKeySequence> keys;
  QList<QAction*> actions = form->actions();
  std::function<void(QMenu*)> collect = [&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (action->menu()) collect(action->menu());
      if (!actions.contains(action)) actions << action;
    }
  };
  for (QAction* menu : form->menuBar()->actions()) collect(menu->menu());
  ASSERT_TRUE(actions.contains(form->ColorKeys[3]));
  for (QAction* action : actions) {
    for (const QKeySequence& key : action->shortcuts()) {
      EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key.toString().toStdString();
      keys.push_back(key);
    }
  }
  // Nor do the keys that paint on the grid while it has the focus.
  for (const QKeySequence& key : TileCanvas::Keys()) {
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key.toString().toStdString();
    keys.push_back(key);
  }
}

// The Tools menu: one check item for each tool with its key, the keys and
// the buttons beside the grid choosing the grid's tool; the buttons named,
// with the key in their tooltips, inside the tile panel right of the grid
// at every zoom. A shape drawn in the window is one step named after it.
TEST_F(EditToolsTest, ToolsMenuKeysAndButtonsChooseTheTool) {
  using Tool = TileCanvas::Tool;
  EXPECT_EQ(MenuTexts(form->ToolsMenu),
            (std::vector<QString>{"&Pencil", "&Line", "&Rectangle", "Filled Rect&angle", "&Ellipse",
                                  "Filled Ellip&se", "&Fill", "Pick &Colour", "Selec&t"}));
  struct Item {
    Tool tool;
    const char* key;
    const char* name;
  };
  const Item items[] = {
      {Tool::Line, "L", "Line"},
      {Tool::Rectangle, "R", "Rectangle"},
      {Tool::FilledRectangle, "Shift+R", "Filled Rectangle"},
      {Tool::Ellipse, "E", "Ellipse"},
      {Tool::FilledEllipse, "Shift+E", "Filled Ellipse"},
      {Tool::Fill, "G", "Fill"},
      {Tool::Pick, "O", "Pick Colour"},
      {Tool::Select, "M", "Select"},
      {Tool::Pencil, "B", "Pencil"},
  };
  EXPECT_EQ(form->DrawBox->CurrentTool(), Tool::Pencil);
  EXPECT_TRUE(form->ToolItems[0]->isChecked());
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    const int k = static_cast<int>(item.tool);
    EXPECT_EQ(form->ToolItems[k]->shortcut(), QKeySequence(item.key));
    EXPECT_EQ(form->ToolButtons[k]->accessibleName(), item.name);
    EXPECT_EQ(form->ToolButtons[k]->toolTip(),
              QStringLiteral("%1 (%2)").arg(
                  item.name, QKeySequence(item.key).toString(QKeySequence::NativeText)));
    Key(QKeySequence(item.key), form->DrawBox);
    EXPECT_EQ(form->DrawBox->CurrentTool(), item.tool);
    for (int other = 0; other < TMainForm::kToolCount; ++other) {
      EXPECT_EQ(form->ToolItems[other]->isChecked(), other == k);
      EXPECT_EQ(form->ToolButtons[other]->isChecked(), other == k);
    }
  }
  form->ToolButtons[static_cast<int>(Tool::Rectangle)]->click();
  EXPECT_EQ(form->DrawBox->CurrentTool(), Tool::Rectangle);
  // In the name box the keys type.
  form->VarNameEdit->setFocus();
  form->VarNameEdit->selectAll();
  QTest::keyClicks(form->VarNameEdit, "lb");
  EXPECT_EQ(form->VariableName(), "lb");
  EXPECT_EQ(form->DrawBox->CurrentTool(), Tool::Rectangle);

  form->Color4PanelClick();
  QTest::mousePress(form->DrawBox, Qt::LeftButton, {}, CellCenter(2, 2));
  QTest::mouseMove(form->DrawBox, CellCenter(6, 5));
  QTest::mouseRelease(form->DrawBox, Qt::LeftButton, {}, CellCenter(6, 5));
  Tile box{};
  for (const Cell c : Rectangle({2, 2}, {6, 5}, false)) SetPixel(box, c.x, c.y, 3);
  EXPECT_EQ(form->Tiles().TileAt(0), box);
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Rectangle");

  // The mirror items set the grid's mirror painting.
  form->MirrorVerticalMenu->trigger();
  EXPECT_TRUE(form->DrawBox->MirrorVertical());
  EXPECT_FALSE(form->DrawBox->MirrorHorizontal());
  form->MirrorHorizontalMenu->trigger();
  form->MirrorVerticalMenu->trigger();
  EXPECT_TRUE(form->DrawBox->MirrorHorizontal());
  EXPECT_FALSE(form->DrawBox->MirrorVertical());

  for (int cellSize : kEveryGridCellSize) {
    for (auto [across, down] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{4, 4}}) {
      SCOPED_TRACE(std::to_string(cellSize) + " " + std::to_string(across) + "x" +
                   std::to_string(down));
      const WindowLayout layout = LayOutWindow(cellSize, 0, across, down);
      const QRect inside(QPoint(1, 1), layout.tilePanel.size() - QSize(2, 2));
      for (const QRect& tool : layout.tools) {
        EXPECT_TRUE(inside.contains(tool));
        EXPECT_GT(tool.left(), layout.grid.right());
      }
    }
  }
  for (int k = 0; k < TMainForm::kToolCount; ++k) {
    EXPECT_EQ(form->ToolButtons[k]->geometry(), form->Layout().tools[k]);
    EXPECT_TRUE(form->ToolButtons[k]->isVisible());
  }
}

// The tools' pictures are drawn in the palette's button text colour, also
// after the palette changes (a dark theme chosen while the editor runs).
TEST_F(EditToolsTest, ToolPicturesFollowThePalette) {
  const auto colours = [&] {
    std::set<QRgb> found;
    const QImage image = form->ToolButtons[0]->icon().pixmap(QSize(16, 16)).toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) == 255) found.insert(image.pixel(x, y));
    return found;
  };
  EXPECT_EQ(colours(), std::set<QRgb>{form->palette().color(QPalette::ButtonText).rgb()});
  QPalette palette = form->palette();
  palette.setColor(QPalette::ButtonText, QColor(200, 30, 40));
  form->setPalette(palette);
  EXPECT_EQ(colours(), std::set<QRgb>{QColor(200, 30, 40).rgb()});
}

// With a selection on the grid, Delete clears the selection, not the tile.
TEST_F(EditToolsTest, DeleteClearsTheSelectionWhenThereIsOne) {
  PutLopsided();
  form->ToolItems[static_cast<int>(TileCanvas::Tool::Select)]->trigger();
  QTest::mousePress(form->DrawBox, Qt::LeftButton, {}, CellCenter(0, 0));
  QTest::mouseMove(form->DrawBox, CellCenter(1, 1));
  QTest::mouseRelease(form->DrawBox, Qt::LeftButton, {}, CellCenter(1, 1));
  ASSERT_TRUE(form->DrawBox->Selection().has_value());
  Key(QKeySequence(Qt::Key_Delete), form->DrawBox);
  Tile expected = Lopsided();
  SetPixel(expected, 0, 0, 0);
  SetPixel(expected, 1, 0, 0);
  EXPECT_EQ(form->Tiles().TileAt(0), expected);
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Clear Selection");
  EXPECT_FALSE(form->DrawBox->Selection().has_value());
  // Without one, Delete is the Clear command again.
  Key(QKeySequence(Qt::Key_Delete), form->DrawBox);
  EXPECT_EQ(form->Tiles().TileAt(0), Tile{});
}

// Copy and Paste of the Edit menu act on the selection when there is one:
// the clipboard's picture is the selection's pixels in the exact grays, and
// a paste lands at the selection's top left, only as much as it covers, as
// one step together with a move not yet put down.
TEST_F(EditToolsTest, CopyAndPasteActOnTheSelection) {
  PutLopsided();
  const auto select = [&](QPoint from, QPoint to) {
    form->ToolItems[static_cast<int>(TileCanvas::Tool::Select)]->trigger();
    QTest::mousePress(form->DrawBox, Qt::LeftButton, {}, CellCenter(from.x(), from.y()));
    QTest::mouseMove(form->DrawBox, CellCenter(to.x(), to.y()));
    QTest::mouseRelease(form->DrawBox, Qt::LeftButton, {}, CellCenter(to.x(), to.y()));
    ASSERT_TRUE(form->DrawBox->HasSelection());
  };
  QClipboard* clipboard = QGuiApplication::clipboard();

  // Copy: columns 0-2 of rows 0-1, which hold black, light gray and white.
  select({0, 0}, {2, 1});
  form->CopyMenu->trigger();
  EXPECT_TRUE(form->DrawBox->HasSelection());
  const QMimeData* data = clipboard->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->hasFormat(TileMimeFormat()));
  const QImage copied = clipboard->image();
  ASSERT_EQ(copied.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(copied.pixel(x, y), PaletteColor(GetPixel(Lopsided(), x, y)).rgb()) << x << y;

  // Paste: a 2 x 2 picture of dark gray and black into a 3 x 3 selection.
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.fill(PaletteColor(2));
  picture.setPixel(1, 1, PaletteColor(3).rgb());
  clipboard->setImage(picture);
  select({4, 1}, {6, 3});
  const std::size_t steps = form->Document().History().Steps();
  emit form->EditMenu->aboutToShow();
  form->PasteMenu->trigger();
  Tile pasted = Lopsided();
  SetPixel(pasted, 4, 1, 2);
  SetPixel(pasted, 5, 1, 2);
  SetPixel(pasted, 4, 2, 2);
  SetPixel(pasted, 5, 2, 3);
  EXPECT_EQ(form->Tiles().TileAt(0), pasted);  // (6, 3) and (5, 2)'s neighbours left alone
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Paste");
  EXPECT_EQ(form->Document().History().Steps(), steps + 1);
  EXPECT_TRUE(form->DrawBox->HasSelection());
  form->UndoMenu->trigger();
  EXPECT_EQ(form->Tiles().TileAt(0), Lopsided());
  form->RedoMenu->trigger();
  EXPECT_EQ(form->Tiles().TileAt(0), pasted);

  // A moved selection and the paste into it are one step; the picture's
  // lower row, which the selection does not cover, is left out, and the
  // window says so once the paste is done.
  select({0, 0}, {1, 0});
  QTest::keyClick(form->DrawBox, Qt::Key_Down);
  clipboard->setImage(picture);
  const std::size_t before = form->Document().History().Steps();
  emit form->EditMenu->aboutToShow();
  {
    QString told;
    std::size_t stepsWhenTold = 0;
    answers.Then([&](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      ASSERT_NE(box, nullptr) << test::Describe(widget).toStdString();
      EXPECT_EQ(box->icon(), QMessageBox::Information);
      told = box->text();
      stepsWhenTold = form->Document().History().Steps();
      box->button(QMessageBox::Ok)->click();
    });
    form->PasteMenu->trigger();
    answers.ExpectAllAnswered();
    EXPECT_EQ(told.toStdString(),
              "Only the top left 2 × 1 pixels of the 2 × 2 on the clipboard fit the selection "
              "and were pasted; the rest was left out.");
    EXPECT_EQ(stepsWhenTold, before + 1);
  }
  EXPECT_EQ(form->Document().History().Steps(), before + 1);
  Tile moved = pasted;
  SetPixel(moved, 0, 0, 0);
  SetPixel(moved, 1, 0, 0);
  SetPixel(moved, 0, 1, 2);
  SetPixel(moved, 1, 1, 2);
  EXPECT_EQ(form->Tiles().TileAt(0), moved);
  form->UndoMenu->trigger();
  EXPECT_EQ(form->Tiles().TileAt(0), pasted);

  // Without a selection, Copy is the tile again.
  form->DrawBox->DropSelection();
  form->CopyMenu->trigger();
  EXPECT_TRUE(clipboard->mimeData()->hasFormat(TileMimeFormat()));
}

TEST_F(EditToolsTest, AStrokeIsOneStepAndTheItemsNameIt) {
  EXPECT_FALSE(form->UndoMenu->isEnabled());
  EXPECT_FALSE(form->RedoMenu->isEnabled());
  form->Color4PanelClick();
  Stroke({{1, 1}, {2, 1}, {3, 1}, {3, 2}});
  const Tile painted = form->Tiles().TileAt(0);
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Paint");
  EXPECT_TRUE(form->UndoMenu->isEnabled());

  Key(QKeySequence("Ctrl+Z"));
  EXPECT_EQ(form->Tiles().TileAt(0), Tile{});
  EXPECT_TRUE(form->Tiles().Saved());
  EXPECT_FALSE(form->UndoMenu->isEnabled());
  EXPECT_EQ(form->RedoMenu->text(), "&Redo Paint");
  EXPECT_EQ(form->DrawBox->grab().toImage().convertToFormat(QImage::Format_RGB32),
            DrawBoxPicture(Tile{}, true));

  for (const char* redo : {"Ctrl+Y", "Ctrl+Shift+Z"}) {
    SCOPED_TRACE(redo);
    Key(QKeySequence(redo));
    EXPECT_EQ(form->Tiles().TileAt(0), painted);
    EXPECT_FALSE(form->Tiles().Saved());
    Key(QKeySequence("Ctrl+Z"));
  }

  // A stroke that changes no pixel is no step and leaves nothing to save.
  form->Color1PanelClick();
  Stroke({{9, 9}, {9, 10}});
  EXPECT_FALSE(form->UndoMenu->isEnabled());
  EXPECT_EQ(form->RedoMenu->text(), "&Redo Paint");
  EXPECT_TRUE(form->Tiles().Saved());
}

TEST_F(EditToolsTest, UndoingBackToTheSavedStepMeansNothingToSave) {
  form->Color4PanelClick();
  Stroke({{0, 0}});
  form->AddTileClick();
  Stroke({{1, 1}});
  form->RemoveTileButtonClick();
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Remove Tile");
  for (int i = 0; i < 4; ++i) form->UndoMenu->trigger();
  EXPECT_TRUE(form->Tiles().Saved());
  EXPECT_EQ(form->Tiles().Count(), 1u);
  EXPECT_EQ(form->Tiles().TileAt(0), Tile{});
  // Closing asks nothing.
  EXPECT_TRUE(form->close());
  form->show();
  // Redoing everything comes back to the same tiles, unsaved.
  for (int i = 0; i < 4; ++i) form->RedoMenu->trigger();
  EXPECT_EQ(form->Tiles().Count(), 1u);
  EXPECT_FALSE(form->Tiles().Saved());
  EXPECT_EQ(GetPixel(form->Tiles().TileAt(0), 0, 0), 3);
}

TEST_F(EditToolsTest, UndoSelectsTheTileTheStepChanged) {
  form->AddTileClick();
  form->AddTileClick();
  form->TileListClick(1);
  form->Color4PanelClick();
  Stroke({{2, 2}});
  const Tile painted = form->Tiles().TileAt(1);
  form->RemoveTileButtonClick();
  form->TileListClick(0);
  form->UndoMenu->trigger();  // the remove: the tile is back and selected
  EXPECT_EQ(form->Tiles().Count(), 3u);
  EXPECT_EQ(form->Tiles().Current(), 1u);
  EXPECT_EQ(form->TileList->currentIndex().row(), 1);
  EXPECT_EQ(form->Tiles().TileAt(1), painted);
  form->TileListClick(2);
  form->UndoMenu->trigger();  // the stroke
  EXPECT_EQ(form->Tiles().Current(), 1u);
  EXPECT_EQ(form->Tiles().TileAt(1), Tile{});
}

TEST_F(EditToolsTest, EveryTileToolActsOnTheSelectedTileAsOneStep) {
  struct Case {
    QAction* TMainForm::*action;
    QString key;
    const char* label;
    std::function<Tile(const Tile&)> expected;
  };
  const Case cases[] = {
      {&TMainForm::FlipHorizontalMenu, "Shift+H", "Flip Horizontal", FlipHorizontal},
      {&TMainForm::FlipVerticalMenu, "Shift+V", "Flip Vertical", FlipVertical},
      {&TMainForm::RotateClockwiseMenu, "Ctrl+R", "Rotate Clockwise", RotateClockwise},
      {&TMainForm::RotateCounterClockwiseMenu, "Ctrl+Shift+R", "Rotate Counter-clockwise",
       RotateCounterClockwise},
      {&TMainForm::ShiftLeftMenu, "Shift+Left", "Shift Left", ShiftLeft},
      {&TMainForm::ShiftRightMenu, "Shift+Right", "Shift Right", ShiftRight},
      {&TMainForm::ShiftUpMenu, "Shift+Up", "Shift Up", ShiftUp},
      {&TMainForm::ShiftDownMenu, "Shift+Down", "Shift Down", ShiftDown},
      {&TMainForm::InvertMenu, "Ctrl+I", "Invert", Invert},
      {&TMainForm::ClearMenu, "Del", "Clear", [](const Tile&) { return Tile{}; }},
      {&TMainForm::FillMenu, "Alt+Backspace", "Fill", [](const Tile&) { return Filled(2); }},
  };
  form->AddTileClick();
  form->AddTileClick();
  form->TileListClick(1);
  PutLopsided();
  form->Color3PanelClick();
  const std::vector<Tile> before = form->Tiles().Tiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QAction* action = form.get()->*c.action;
    EXPECT_EQ(action->shortcut(), QKeySequence(c.key));
    for (bool byKey : {false, true}) {
      if (byKey) {
        Key(QKeySequence(c.key));
      } else {
        action->trigger();
      }
      std::vector<Tile> expected = before;
      expected[1] = c.expected(before[1]);
      EXPECT_EQ(form->Tiles().Tiles(), expected);
      EXPECT_EQ(form->Tiles().Current(), 1u);
      EXPECT_EQ(form->UndoMenu->text(), QString("&Undo ") + c.label);
      form->UndoMenu->trigger();
      EXPECT_EQ(form->Tiles().Tiles(), before);
    }
  }
  // A tool that changes nothing records nothing.
  form->TileListClick(0);
  const QString undo = form->UndoMenu->text();
  form->FlipHorizontalMenu->trigger();
  form->ClearMenu->trigger();
  EXPECT_EQ(form->UndoMenu->text(), undo);
}

TEST_F(EditToolsTest, InsertAndDuplicatePlaceTheTileAfterTheSelectedOne) {
  form->AddTileClick();
  form->TileListClick(0);
  PutLopsided();
  form->TileListClick(0);
  Key(QKeySequence("Ctrl+D"));
  ASSERT_EQ(form->Tiles().Count(), 3u);
  EXPECT_EQ(form->Tiles().TileAt(1), Lopsided());
  EXPECT_EQ(form->Tiles().Current(), 1u);
  EXPECT_EQ(form->TileList->currentIndex().row(), 1);
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Duplicate Tile");
  form->InsertBlankMenu->trigger();
  ASSERT_EQ(form->Tiles().Count(), 4u);
  EXPECT_EQ(form->Tiles().TileAt(1), Lopsided());
  EXPECT_EQ(form->Tiles().TileAt(2), Tile{});
  EXPECT_EQ(form->Tiles().TileAt(3), Tile{});
  EXPECT_EQ(form->Tiles().Current(), 2u);
  form->UndoMenu->trigger();
  form->UndoMenu->trigger();
  EXPECT_EQ(form->Tiles().Count(), 2u);
  EXPECT_EQ(form->Tiles().Current(), 0u);
}

// The Tile menu's Remove and Move items do what the "-" and arrow buttons do,
// by item, by key and by button alike.
TEST_F(EditToolsTest, RemoveAndMoveItemsDoWhatTheButtonsDo) {
  // Three tiles told apart by their colour, the middle one selected.
  for (const char* colour : {"2", "3", "4"}) {
    Key(QKeySequence(colour));
    form->FillMenu->trigger();
    if (form->Tiles().Count() < 3) form->AddTileClick();
  }
  form->TileListClick(1);
  const std::vector<Tile> before = form->Tiles().Tiles();
  const Tile a = before[0], b = before[1], c = before[2];
  struct Case {
    QAction* TMainForm::*item;
    const char* key;
    QPushButton* TMainForm::*button;
    const char* label;
    std::vector<Tile> after;
    std::size_t selected;
  };
  const Case cases[] = {
      {&TMainForm::RemoveTileMenu,
       "Ctrl+Del",
       &TMainForm::RemoveTileButton,
       "Remove Tile",
       {a, c},
       1},
      {&TMainForm::MoveTileUpMenu, "Alt+Up", &TMainForm::MoveTileUpButton, "Move Up", {b, a, c}, 0},
      {&TMainForm::MoveTileDownMenu,
       "Alt+Down",
       &TMainForm::MoveTileDownButton,
       "Move Down",
       {a, c, b},
       2},
  };
  for (const Case& t : cases) {
    QAction* item = form.get()->*t.item;
    SCOPED_TRACE(item->text().toStdString());
    EXPECT_EQ(item->shortcut(), QKeySequence(t.key));
    const std::function<void()> ways[] = {
        [&] { item->trigger(); },
        [&] { Key(QKeySequence(t.key)); },
        [&] { QTest::mouseClick(form.get()->*t.button, Qt::LeftButton); },
    };
    for (const auto& way : ways) {
      way();
      EXPECT_EQ(form->Tiles().Tiles(), t.after);
      EXPECT_EQ(form->Tiles().Current(), t.selected);
      EXPECT_EQ(form->TileList->currentIndex().row(), static_cast<int>(t.selected));
      EXPECT_EQ(form->UndoMenu->text(), QString("&Undo ") + t.label);
      form->UndoMenu->trigger();
      ASSERT_EQ(form->Tiles().Tiles(), before);
      form->TileListClick(1);
    }
  }
  // At the ends of the list the keys change nothing and record nothing.
  const QString undo = form->UndoMenu->text();
  form->TileListClick(0);
  Key(QKeySequence("Alt+Up"));
  form->TileListClick(2);
  Key(QKeySequence("Alt+Down"));
  EXPECT_EQ(form->Tiles().Tiles(), before);
  EXPECT_EQ(form->UndoMenu->text(), undo);
}

// Remove Tile, Move Tile Up and Move Tile Down, the items and the buttons
// alike, are disabled where they would do nothing (Remove with one tile, Up
// on the first tile, Down on the last) and enabled where they would do
// something, whatever changed the set or the selection.
TEST_F(EditToolsTest, CommandsThatWouldDoNothingAreDisabled) {
  QTemporaryDir dir;
  const QString three = dir.filePath(QStringLiteral("three.t16"));
  WriteDocument(QFile::encodeName(three).toStdString(), FileFormat::TileFile, "three",
                std::vector<Tile>(3, Lopsided()));
  struct Step {
    const char* what;
    std::function<void()> run;
    std::size_t count, current;
    bool remove, up, down;
  };
  const Step steps[] = {
      {"a new set", [] {}, 1, 0, false, false, false},
      {"the + button", [&] { QTest::mouseClick(form->AddTileButton, Qt::LeftButton); }, 2, 1, true,
       true, false},
      {"the first entry clicked",
       [&] {
         QTest::mouseClick(form->TileList->viewport(), Qt::LeftButton, {},
                           form->TileList->visualRect(form->TileListItems->index(0)).center());
       },
       2, 0, true, false, true},
      {"Insert Blank Tile", [&] { form->InsertBlankMenu->trigger(); }, 3, 1, true, true, true},
      {"Alt+Down", [&] { Key(QKeySequence("Alt+Down")); }, 3, 2, true, true, false},
      {"the - button", [&] { QTest::mouseClick(form->RemoveTileButton, Qt::LeftButton); }, 2, 1,
       true, true, false},
      {"Undo", [&] { form->UndoMenu->trigger(); }, 3, 2, true, true, false},
      {"Home in the list", [&] { QTest::keyClick(form->TileList, Qt::Key_Home); }, 3, 0, true,
       false, true},
      {"Remove Tile twice",
       [&] {
         form->RemoveTileMenu->trigger();
         form->RemoveTileMenu->trigger();
       },
       1, 0, false, false, false},
      {"Undo", [&] { form->UndoMenu->trigger(); }, 2, 0, true, false, true},
      {"Paste as New Tile",
       [&] {
         form->CopyMenuClick();
         form->PasteAsNewMenuClick();
       },
       3, 2, true, true, false},
      {"a tile dragged to the top", [&] { form->TileListMove(2, 0); }, 3, 0, true, false, true},
      {"New",
       [&] {
         answers.AnswerBox(QMessageBox::No);
         form->NewMenu->trigger();
         answers.ExpectAllAnswered();
       },
       1, 0, false, false, false},
      {"a file of three tiles opened", [&] { ASSERT_TRUE(form->OpenFile(three)); }, 3, 0, true,
       false, true},
      {"its last tile gone to", [&] { form->TileListClick(2); }, 3, 2, true, true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    EXPECT_EQ(form->Tiles().Count(), step.count);
    EXPECT_EQ(form->Tiles().Current(), step.current);
    EXPECT_EQ(form->RemoveTileMenu->isEnabled(), step.remove);
    EXPECT_EQ(form->RemoveTileButton->isEnabled(), step.remove);
    EXPECT_EQ(form->MoveTileUpMenu->isEnabled(), step.up);
    EXPECT_EQ(form->MoveTileUpButton->isEnabled(), step.up);
    EXPECT_EQ(form->MoveTileDownMenu->isEnabled(), step.down);
    EXPECT_EQ(form->MoveTileDownButton->isEnabled(), step.down);
  }
}

TEST_F(EditToolsTest, InsertAndDuplicateAreRefusedOnAFullSet) {
  TileSet& document = const_cast<TileSet&>(form->Tiles());
  document.Load(std::vector<Tile>(TileSet::kMaxTiles, Lopsided()));
  for (QAction* action : {form->InsertBlankMenu, form->DuplicateMenu}) {
    const auto box = answers.AnswerBox(QMessageBox::Ok);
    action->trigger();
    answers.ExpectAllAnswered();
    EXPECT_EQ(box->text, "A tile set holds at most 65535 tiles.");
    EXPECT_EQ(box->title, "Error");
    EXPECT_EQ(form->Tiles().Count(), TileSet::kMaxTiles);
    EXPECT_TRUE(form->Tiles().Saved());
    EXPECT_FALSE(form->UndoMenu->isEnabled());
  }
}

// The name box keeps its keys: it types, deletes and undoes its own typing.
TEST_F(EditToolsTest, TheNameBoxKeepsItsKeys) {
  form->Color4PanelClick();
  Stroke({{3, 3}});
  const Tile painted = form->Tiles().TileAt(0);
  VarNameEditBox* box = form->VarNameEdit;
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  // As a keyboard sends them: Shift+H comes with the text "H".
  QTest::sendKeyEvent(QTest::Click, box, Qt::Key_H, QStringLiteral("H"), Qt::ShiftModifier);
  Key(QKeySequence("2"), box);
  QTest::sendKeyEvent(QTest::Click, box, Qt::Key_V, QStringLiteral("V"), Qt::ShiftModifier);
  EXPECT_EQ(form->VariableName(), "H2V");
  Key(QKeySequence("Ctrl+Z"), box);  // undoes typing, not the stroke
  EXPECT_NE(form->VariableName(), "H2V");
  EXPECT_EQ(form->Tiles().TileAt(0), painted);
  EXPECT_EQ(form->Tiles().CurrentColor(), 3);
  Key(QKeySequence("Ctrl+Y"), box);
  EXPECT_EQ(form->VariableName(), "H2V");
  Key(QKeySequence("Home"), box);
  Key(QKeySequence("Del"), box);
  EXPECT_EQ(form->VariableName(), "2V");
  EXPECT_EQ(form->Tiles().TileAt(0), painted);
  // The Edit menu's item takes back the renaming, then the stroke.
  form->UndoMenu->trigger();
  EXPECT_EQ(form->VariableName(), "tiles");
  EXPECT_EQ(form->Tiles().TileAt(0), painted);
  form->UndoMenu->trigger();
  EXPECT_EQ(form->Tiles().TileAt(0), Tile{});
}

// Every time the name box is edited, from the focus coming in until it goes,
// is one step "Rename"; undo and redo put the name back in the box.
TEST_F(EditToolsTest, EachRenamingIsOneStepAndTheBoxFollowsUndo) {
  form->Color4PanelClick();
  Stroke({{3, 3}});
  const Tile painted = form->Tiles().TileAt(0);
  VarNameEditBox* box = form->VarNameEdit;
  const auto type = [&](const QString& keys) {
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    box->end(false);
    for (const QChar c : keys) {
      if (c == '<') {
        QTest::keyClick(box, Qt::Key_Backspace);
      } else {
        QTest::keyClick(box, c.toLatin1());
      }
    }
  };
  const auto leave = [&] {
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_FALSE(box->hasFocus());
  };

  // Coming in and going out, typing and deleting it again: no step.
  type("");
  leave();
  type("x<");
  leave();
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Paint");

  type("<<<<<hero");
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Rename");
  leave();
  type("2");
  leave();
  EXPECT_EQ(form->VariableName(), "hero2");
  EXPECT_TRUE(form->IsModified());

  form->UndoMenu->trigger();
  EXPECT_EQ(box->text(), "hero");
  EXPECT_EQ(form->VariableName(), "hero");
  form->UndoMenu->trigger();
  EXPECT_EQ(box->text(), "tiles");
  EXPECT_EQ(form->Tiles().TileAt(0), painted);
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Paint");
  form->UndoMenu->trigger();
  EXPECT_FALSE(form->IsModified());
  form->RedoMenu->trigger();
  EXPECT_EQ(form->RedoMenu->text(), "&Redo Rename");
  form->RedoMenu->trigger();
  EXPECT_EQ(box->text(), "hero");
  form->RedoMenu->trigger();
  EXPECT_EQ(box->text(), "hero2");
  EXPECT_FALSE(form->RedoMenu->isEnabled());

  // A command run while the box keeps the focus ends the renaming: what is
  // typed after it is a step of its own.
  type("a");
  form->InsertBlankMenu->trigger();
  ASSERT_TRUE(box->hasFocus());
  QTest::keyClick(box, Qt::Key_B);
  EXPECT_EQ(form->VariableName(), "hero2ab");
  form->UndoMenu->trigger();
  EXPECT_EQ(box->text(), "hero2a");
  EXPECT_EQ(form->Tiles().Count(), 2u);
  form->UndoMenu->trigger();
  EXPECT_EQ(form->Tiles().Count(), 1u);
  form->UndoMenu->trigger();
  EXPECT_EQ(box->text(), "hero2");
}

TEST_F(EditToolsTest, ColourKeysPickingAndFilling) {
  const QPoint swatches[] = {form->Color1Panel->pos(), form->Color2Panel->pos(),
                             form->Color3Panel->pos(), form->Color4Panel->pos()};
  for (int k : {3, 1, 0, 2}) {
    Key(QKeySequence(QString::number(k + 1)));
    EXPECT_EQ(form->Tiles().CurrentColor(), k);
    EXPECT_EQ(form->Selection->pos(), swatches[k] - QPoint(1, 1));
  }
  // A closed box of black in a white tile.
  form->Color4PanelClick();
  Stroke({{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}});
  const Tile box = form->Tiles().TileAt(0);

  // The right button picks the colour under it and paints nothing.
  form->Color2PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::RightButton, {}, CellCenter(6, 4));
  EXPECT_EQ(form->Tiles().CurrentColor(), 3);
  EXPECT_EQ(form->Selection->pos(), swatches[3] - QPoint(1, 1));
  QTest::mouseClick(form->DrawBox, Qt::RightButton, {}, CellCenter(4, 4));
  EXPECT_EQ(form->Tiles().CurrentColor(), 0);
  EXPECT_EQ(form->Tiles().TileAt(0), box);
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Paint");

  // Shift + click fills the inside in one step; no stroke follows the mouse.
  form->Color3PanelClick();
  QTest::mousePress(form->DrawBox, Qt::LeftButton, Qt::ShiftModifier, CellCenter(4, 4));
  EXPECT_FALSE(form->Drawing());
  QTest::mouseMove(form->DrawBox, CellCenter(10, 10));
  QTest::mouseRelease(form->DrawBox, Qt::LeftButton, Qt::ShiftModifier, CellCenter(10, 10));
  EXPECT_EQ(form->Tiles().TileAt(0), FloodFill(box, 4, 4, 2));
  EXPECT_EQ(GetPixel(form->Tiles().TileAt(0), 10, 10), 0);
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Fill");
  form->UndoMenu->trigger();
  EXPECT_EQ(form->Tiles().TileAt(0), box);
}

// Tile > Drawing Colour: its checked item is the drawing colour however it
// was chosen; the digits choose it, and so do the characters of the top row
// on layouts where the digits need Shift.
TEST_F(EditToolsTest, TheDrawingColourItemsFollowTheColour) {
  const auto checked = [&] {
    int found = -1;
    for (int k = 0; k < 4; ++k) {
      if (form->ColorKeys[k]->isChecked()) {
        EXPECT_EQ(found, -1) << "two items checked";
        found = k;
      }
    }
    return found;
  };
  EXPECT_EQ(checked(), 0);
  const Qt::Key topRow[] = {Qt::Key_Ampersand, Qt::Key_Eacute, Qt::Key_QuoteDbl,
                            Qt::Key_Apostrophe};
  const auto swatch = [&](int k) {
    switch (k) {
      case 0:
        return form->Color1PanelClick();
      case 1:
        return form->Color2PanelClick();
      case 2:
        return form->Color3PanelClick();
      default:
        return form->Color4PanelClick();
    }
  };
  struct Way {
    const char* name;
    std::function<void(int k)> choose;
  };
  const Way ways[] = {
      {"digit", [&](int k) { Key(QKeySequence(Qt::Key_1 + k)); }},
      {"top row character", [&](int k) { QTest::keyClick(form->TileList, topRow[k]); }},
      {"menu item", [&](int k) { form->ColorKeys[k]->trigger(); }},
      {"swatch", swatch},
  };
  for (const Way& way : ways) {
    for (int k : {2, 3, 1, 0, 0}) {
      SCOPED_TRACE(std::string(way.name) + " " + std::to_string(k));
      way.choose(k);
      EXPECT_EQ(form->Tiles().CurrentColor(), k);
      EXPECT_EQ(checked(), k);
    }
  }
  // Picking from the grid checks the picked colour's item.
  form->FillMenu->trigger();  // in white, the colour chosen last
  Key(QKeySequence("3"));
  form->FillMenu->trigger();
  Key(QKeySequence("1"));
  QTest::mouseClick(form->DrawBox, Qt::RightButton, {}, CellCenter(5, 5));
  EXPECT_EQ(form->Tiles().CurrentColor(), 2);
  EXPECT_EQ(checked(), 2);
  // Choosing a colour is no change to the document.
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Fill");
}

// A tile dragged in the list with the mouse lands where it is dropped, as
// one step, and stays selected.
TEST_F(EditToolsTest, DraggingAnEntryMovesTheTile) {
  form->AddTileClick();
  form->AddTileClick();
  form->AddTileClick();
  for (std::size_t i = 0; i < 4; ++i) {
    form->TileListClick(static_cast<int>(i));
    form->Color4PanelClick();
    Stroke({{static_cast<int>(i), 0}});
  }
  const std::vector<Tile> before = form->Tiles().Tiles();
  QWidget* viewport = form->TileList->viewport();
  const auto centre = [&](int row) {
    return form->TileList->visualRect(form->TileList->model()->index(row, 0)).center();
  };
  QTest::mousePress(viewport, Qt::LeftButton, {}, centre(0));
  for (int step = 1; step <= 4; ++step) {
    QTest::mouseMove(viewport, centre(0) + (centre(2) - centre(0)) * step / 4);
  }
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(2));
  const std::vector<Tile> moved = {before[1], before[2], before[0], before[3]};
  EXPECT_EQ(form->Tiles().Tiles(), moved);
  EXPECT_EQ(form->Tiles().Current(), 2u);
  EXPECT_EQ(form->TileList->currentIndex().row(), 2);
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Move Tile");
  form->UndoMenu->trigger();
  EXPECT_EQ(form->Tiles().Tiles(), before);
  EXPECT_EQ(form->Tiles().Current(), 0u);
  // The buttons still move the selected tile one place.
  form->MoveTileDownButton->click();
  EXPECT_EQ(form->Tiles().Tiles(), (std::vector<Tile>{before[1], before[0], before[2], before[3]}));
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Move Down");
}

TEST_F(EditToolsTest, PreviewFollowsStrokesSelectionAndUndo) {
  Key(QKeySequence("F3"));
  ASSERT_TRUE(form->PreviewMenu->isChecked());
  ASSERT_NE(form->Preview, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Preview));
  const QColor background = form->Preview->palette().color(QPalette::Window);
  const auto shown = [&] {
    return form->Preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto expect = [&](const Tile& tile) {
    const QImage wanted = PreviewPicture(tile, background).convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < 200 && shown() != wanted; ++i) QTest::qWait(5);
    EXPECT_EQ(shown(), wanted);
  };
  expect(Tile{});
  // During a stroke, before the button comes up.
  form->Color4PanelClick();
  QTest::mousePress(form->DrawBox, Qt::LeftButton, {}, CellCenter(0, 0));
  QTest::mouseMove(form->DrawBox, CellCenter(3, 0));
  Tile painted{};
  for (int x = 0; x < 4; ++x) SetPixel(painted, x, 0, 3);
  expect(painted);
  QTest::mouseRelease(form->DrawBox, Qt::LeftButton, {}, CellCenter(3, 0));
  form->AddTileClick();
  expect(Tile{});
  form->TileListClick(0);
  expect(painted);
  form->UndoMenu->trigger();  // the add
  form->UndoMenu->trigger();  // the stroke
  expect(Tile{});

  // Closing the window unchecks the item; the item shows it again.
  form->Preview->close();
  EXPECT_FALSE(form->PreviewMenu->isChecked());
  form->PreviewMenu->trigger();
  EXPECT_TRUE(form->Preview->isVisible());
  form->PreviewMenu->trigger();
  EXPECT_FALSE(form->Preview->isVisible());
}

// Closing the window ends a gesture still in progress first, so that the
// question before closing counts its work, also when the document was saved
// just before it began.
TEST_F(EditToolsTest, ClosingAsksAboutAGestureInProgress) {
  using Tool = TileCanvas::Tool;
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("saved.t16"));
  const std::vector<Tile> saved = {Lopsided()};
  WriteDocument(path.toStdString(), FileFormat::TileFile, "saved", saved);
  TileCanvas* grid = form->DrawBox;
  const auto tool = [&](Tool t) { form->ToolItems[static_cast<int>(t)]->trigger(); };
  struct Case {
    const char* name;
    std::function<void()> begin;
  };
  const Case cases[] = {
      {"a rectangle begun with Space",
       [&] {
         tool(Tool::Rectangle);
         grid->setFocus(Qt::TabFocusReason);
         grid->SetCursor({1, 0});
         QTest::keyClick(grid, Qt::Key_Space);
         QTest::keyClick(grid, Qt::Key_Right);
       }},
      {"a selection moved and not put down",
       [&] {
         tool(Tool::Select);
         QTest::mousePress(grid, Qt::LeftButton, {}, CellCenter(0, 0));
         QTest::mouseMove(grid, CellCenter(3, 3));
         QTest::mouseRelease(grid, Qt::LeftButton, {}, CellCenter(3, 3));
         QTest::keyClick(grid, Qt::Key_Right);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(form->OpenFile(path));
    form->Color4PanelClick();
    c.begin();
    ASSERT_FALSE(form->IsModified());
    const auto question = answers.AnswerBox(QMessageBox::Cancel);
    form->close();
    EXPECT_TRUE(question->shown);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Drawing());
    EXPECT_FALSE(grid->Selection());
    EXPECT_NE(form->Tiles().TileAt(0), Lopsided());
    EXPECT_TRUE(form->IsModified());
  }
}

}  // namespace
}  // namespace kestrova
