// The block view on the real window: View > Block, the tile list marking the
// tiles of the block, the preview of the block and Tile > Go to Tile.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kestrova/go_to_tile_dialog.h"
#include "kestrova/main_form.h"
#include "kestrova/preview_window.h"
#include "kestrova/render.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

class BlockViewTest : public testing::Test {
 protected:
  void SetUp() override {
    QSettings settings;
    settings.remove(QStringLiteral("blockAcross"));
    settings.remove(QStringLiteral("blockDown"));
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

  void Key(QKeySequence keys) {
    if (QApplication::activeWindow() != form.get()) form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keySequence(form->TileList, keys);
  }
  // `count` tiles filled black, dark gray, light gray, white, black, ...;
  // tile 1 selected afterwards.
  void MakeTiles(int count) {
    for (int k = 1; k < count; ++k) form->AddTileClick();
    for (int k = 0; k < count; ++k) {
      form->TileListClick(k);
      form->ColorKeys[3 - k % 4]->trigger();
      form->FillMenu->trigger();
    }
    form->TileListClick(0);
    ASSERT_EQ(form->Tiles().Count(), static_cast<std::size_t>(count));
  }
  // The rows the list marks as in the block.
  std::vector<int> MarkedRows() {
    std::vector<int> rows;
    for (int row = 0; row < form->TileListItems->rowCount(); ++row) {
      if (form->TileListItems->index(row).data(TileListModel::InBlockRole).toBool()) {
        rows.push_back(row);
      }
    }
    return rows;
  }

  test::ModalAnswers answers;
  std::unique_ptr<TMainForm> form;
};

TEST_F(BlockViewTest, BlockMenuChoosesOneSizeAndTheNextRunKeepsIt) {
  ASSERT_NE(form->BlockMenu, nullptr);
  EXPECT_EQ(form->ViewMenu->actions().contains(form->BlockMenu->menuAction()), true);
  EXPECT_EQ(form->BlockMenu->title(), "&Block");
  QStringList texts;
  for (QAction* action : form->BlockMenu->actions()) {
    texts << action->text();
    EXPECT_TRUE(action->isCheckable());
  }
  EXPECT_EQ(texts, QStringList({"&1 \u00d7 1", "2 \u00d7 1 (&wide)", "1 \u00d7 2 (&tall)",
                                "2 \u00d7 &2", "&3 \u00d7 3", "&4 \u00d7 4"}));
  EXPECT_TRUE(form->BlockSizeItems[0]->isChecked());
  EXPECT_EQ(form->BlockAcross(), 1);
  EXPECT_EQ(form->BlockDown(), 1);

  QSignalSpy changed(form.get(), &TMainForm::blockSizeChanged);
  struct Step {
    int item, across, down;
  };
  const Step steps[] = {{3, 2, 2}, {1, 2, 1}, {2, 1, 2}, {5, 4, 4}, {4, 3, 3}};
  for (const Step& step : steps) {
    form->BlockSizeItems[step.item]->trigger();
    EXPECT_EQ(form->BlockAcross(), step.across);
    EXPECT_EQ(form->BlockDown(), step.down);
    for (int k = 0; k < TMainForm::kBlockSizeCount; ++k) {
      EXPECT_EQ(form->BlockSizeItems[k]->isChecked(), k == step.item) << step.item << " " << k;
    }
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.takeLast(), (QList<QVariant>{step.across, step.down}));
    const Block block = form->CurrentBlock();
    EXPECT_EQ(block.Across(), step.across);
    EXPECT_EQ(block.Down(), step.down);
  }
  // The chosen item again changes nothing; a size the menu does not offer is
  // ignored.
  form->BlockSizeItems[4]->trigger();
  form->SetBlockSize(3, 1);
  form->SetBlockSize(5, 5);
  EXPECT_TRUE(changed.isEmpty());
  EXPECT_TRUE(form->BlockSizeItems[4]->isChecked());
  EXPECT_EQ(form->BlockAcross(), 3);

  TMainForm next;
  EXPECT_EQ(next.BlockAcross(), 3);
  EXPECT_EQ(next.BlockDown(), 3);
  EXPECT_TRUE(next.BlockSizeItems[4]->isChecked());
  EXPECT_EQ(next.TileListItems->BlockTiles(), 9);
}

// The list marks the selected tile and the tiles after it that the block
// holds, and tells its views of every row whose mark changed.
TEST_F(BlockViewTest, ListMarksTheTilesOfTheBlock) {
  MakeTiles(6);
  std::set<int> told;
  QObject::connect(form->TileListItems, &QAbstractItemModel::dataChanged, form.get(),
                   [&](const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles) {
                     if (!roles.isEmpty() && !roles.contains(TileListModel::InBlockRole)) return;
                     for (int row = top.row(); row <= bottom.row(); ++row) told.insert(row);
                   });
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int> marked;
    bool rowsChange = false;  // the view lays out its rows anew anyway
  };
  const Step steps[] = {
      {"1 x 1", [] {}, {0}},
      {"2 x 2", [&] { form->BlockSizeItems[3]->trigger(); }, {0, 1, 2, 3}},
      {"select tile 2", [&] { form->TileListClick(1); }, {1, 2, 3, 4}},
      {"select tile 5: the set ends", [&] { form->TileListClick(4); }, {4, 5}},
      {"2 x 1", [&] { form->BlockSizeItems[1]->trigger(); }, {4, 5}},
      {"select tile 4", [&] { form->TileListClick(3); }, {3, 4}},
      {"4 x 4", [&] { form->BlockSizeItems[5]->trigger(); }, {3, 4, 5}},
      {"1 x 2", [&] { form->BlockSizeItems[2]->trigger(); }, {3, 4}},
      {"insert a tile after tile 4", [&] { form->InsertBlankMenu->trigger(); }, {4, 5}, true},
      {"remove it", [&] { form->RemoveTileMenu->trigger(); }, {4, 5}, true},
      {"move tile 5 up", [&] { form->MoveTileUpMenu->trigger(); }, {3, 4}, true},
      {"undo", [&] { form->UndoMenu->trigger(); }, {4, 5}, true},
      {"remove tiles 5 and 6",
       [&] {
         form->RemoveTileMenu->trigger();
         form->RemoveTileMenu->trigger();
       },
       {3},
       true},
      {"new document",
       [&] {
         answers.AnswerBox(QMessageBox::No);
         form->NewMenu->trigger();
       },
       {0},
       true},
  };
  std::vector<int> before = MarkedRows();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    told.clear();
    step.act();
    const std::vector<int> now = MarkedRows();
    EXPECT_EQ(now, step.marked);
    EXPECT_EQ(form->CurrentBlock().First(), static_cast<std::size_t>(step.marked.front()));
    if (!step.rowsChange) {
      std::set<int> flipped;
      for (int row : before) flipped.insert(row);
      for (int row : now) {
        if (!flipped.erase(row)) flipped.insert(row);
      }
      for (int row : flipped) EXPECT_TRUE(told.contains(row)) << "row " << row;
    }
    before = now;
  }
}

// The list shows the marks: a bar in the highlight colour at the left of
// every entry of the block but the selected one, which is highlighted whole.
TEST_F(BlockViewTest, ListEntriesOfTheBlockShowABar) {
  MakeTiles(5);
  form->BlockSizeItems[3]->trigger();  // 2 x 2
  form->TileListClick(1);
  const QPalette palette = form->TileList->palette();
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor base = palette.color(QPalette::Active, QPalette::Base);
  ASSERT_NE(highlight, base);
  form->TileList->clearFocus();  // no focus frame on the selected entry
  const auto check = [&](std::initializer_list<QColor> expected) {
    const QImage shown = form->TileList->viewport()->grab().toImage();
    int row = 0;
    for (const QColor& color : expected) {
      const int middle = row * kListEntryHeight + kListEntryHeight / 2;
      EXPECT_EQ(shown.pixelColor(1, middle), color) << "row " << row;
      // The bar stays in the margin left of the tile's picture.
      if (row != static_cast<int>(form->Tiles().Current())) {
        EXPECT_EQ(shown.pixelColor(3, middle), base) << "row " << row;
      }
      ++row;
    }
  };
  check({base, highlight, highlight, highlight, highlight});
  form->TileListClick(3);
  check({base, base, base, highlight, highlight});
  form->BlockSizeItems[0]->trigger();
  check({base, base, base, highlight, base});
}

TEST_F(BlockViewTest, ClicksAndKeysInTheListMoveTheBlock) {
  MakeTiles(5);
  form->BlockSizeItems[1]->trigger();  // 2 x 1
  const QRect second = form->TileList->visualRect(form->TileListItems->index(2));
  QTest::mouseClick(form->TileList->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(form->CurrentBlock().First(), 2u);
  EXPECT_EQ(MarkedRows(), (std::vector<int>{2, 3}));
  form->TileList->setFocus();
  QTest::keyClick(form->TileList, Qt::Key_Down);
  EXPECT_EQ(form->CurrentBlock().First(), 3u);
  EXPECT_EQ(MarkedRows(), (std::vector<int>{3, 4}));
  QTest::keyClick(form->TileList, Qt::Key_Home);
  EXPECT_EQ(MarkedRows(), (std::vector<int>{0, 1}));
}

TEST_F(BlockViewTest, PreviewShowsTheBlockAndFollowsItsSize) {
  MakeTiles(3);
  Key(QKeySequence("F3"));
  ASSERT_NE(form->Preview, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Preview));
  const QColor background = form->Preview->palette().color(QPalette::Window);
  const auto expect = [&](QSize size) {
    const QImage wanted = PreviewPicture(form->CurrentBlock(), background);
    ASSERT_EQ(wanted.size(), size);
    const auto shown = [&] {
      return form->Preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    test::WaitFor([&] { return shown() == wanted; });
    EXPECT_EQ(form->Preview->size(), size);
    EXPECT_EQ(shown(), wanted);
  };
  expect(QSize(176, 112));
  form->BlockSizeItems[3]->trigger();  // 2 x 2: tiles 1 and 2 over 3 and a hole
  expect(QSize(320, 208));
  // The hole shows the window: the bottom right quarter of the block at 1x.
  const QImage picture = form->Preview->Picture();
  EXPECT_EQ(picture.pixelColor(8 + 20, 8 + 20), background);
  EXPECT_EQ(picture.pixelColor(8 + 16 + 2, 8), PaletteColor(2));      // tile 2, dark gray
  EXPECT_EQ(picture.pixelColor(8 + 2, 8 + 16 + 2), PaletteColor(1));  // tile 3, light gray
  form->TileListClick(1);  // tiles 2 and 3 over two holes
  expect(QSize(320, 208));
  form->BlockSizeItems[1]->trigger();  // 2 x 1
  expect(QSize(8 + 32 + 8 + 64 + 8 + 192 + 8, 8 + 96 + 8));
  form->BlockSizeItems[0]->trigger();
  expect(QSize(176, 112));
}

// Tile > Go to Tile (Ctrl+L) asks for a number from 1 to the count and
// selects that tile, scrolling the list to it; Cancel does nothing. A number
// that is no tile's shows as typed, with OK disabled: Enter goes nowhere.
TEST_F(BlockViewTest, GoToTileSelectsAndScrolls) {
  MakeTiles(40);
  EXPECT_EQ(form->GoToTileMenu->text(), "&Go to Tile\u2026");
  EXPECT_EQ(form->GoToTileMenu->shortcut(), QKeySequence("Ctrl+L"));
  EXPECT_TRUE(form->TileMenu->actions().contains(form->GoToTileMenu));
  const auto shown = [&](int row) {
    const int first = form->TileList->firstVisibleRow();
    return row >= first && row < first + form->TileList->wholeRowsShown();
  };
  struct Case {
    const char* type;
    bool accept;
    std::size_t selected;
    bool refused = false;       // OK is disabled and the box stays open on Return; Escape then
    const char* box = nullptr;  // what the box shows, when not what was typed
  };
  const Case cases[] = {
      {"35", true, 34},                     // far down the list
      {"2", true, 1},                       // back up
      {"40", true, 39},                     // the last
      {"17", false, 39},                    // cancelled
      {"0", true, 39, true},                // not a tile number
      {"41", true, 39, true},               // one past the last: not the 4 alone either
      {"", true, 39, true},                 // nothing
      {"9x", true, 8, false, "9"},          // digits only
      {"400000", true, 39, true, "40000"},  // no more digits than a set's numbers have
  };
  // Answers the box with what the case types into its number field.
  const auto answer = [&](const Case& c) {
    answers.Then([c](QWidget* widget) {
      auto* box = qobject_cast<GoToTileDialog*>(widget);
      ASSERT_NE(box, nullptr) << test::Describe(widget).toStdString();
      EXPECT_EQ(box->windowTitle(), "Go to Tile");
      EXPECT_EQ(box->Prompt->text(), "Type the number of the tile to go to, from 1 to 40.");
      QLineEdit* field = box->NumberBox;
      EXPECT_EQ(box->focusWidget(), field);
      EXPECT_EQ(field->selectedText(), field->text());
      QTest::keyClick(field, Qt::Key_Backspace);
      QTest::keyClicks(field, QString::fromLatin1(c.type));
      EXPECT_EQ(field->text(), QString::fromLatin1(c.box ? c.box : c.type));
      EXPECT_EQ(box->Buttons->button(QDialogButtonBox::Ok)->isEnabled(), !c.refused);
      QTest::keyClick(field, c.accept ? Qt::Key_Return : Qt::Key_Escape);
      EXPECT_EQ(box->isVisible(), c.refused);
      if (box->isVisible()) QTest::keyClick(field, Qt::Key_Escape);
    });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    answer(c);
    Key(QKeySequence("Ctrl+L"));
    answers.ExpectAllAnswered();
    EXPECT_EQ(form->Tiles().Current(), c.selected);
    EXPECT_EQ(form->TileList->currentIndex().row(), static_cast<int>(c.selected));
    EXPECT_TRUE(shown(static_cast<int>(c.selected)));
    form->TileListClick(39);
  }
  // A number put right goes: 41, then back to 4.
  answers.Then([](QWidget* widget) {
    auto* box = qobject_cast<GoToTileDialog*>(widget);
    ASSERT_NE(box, nullptr) << test::Describe(widget).toStdString();
    QTest::keyClicks(box->NumberBox, "41");
    QTest::keyClick(box->NumberBox, Qt::Key_Return);
    EXPECT_TRUE(box->isVisible());
    QTest::keyClick(box->NumberBox, Qt::Key_Backspace);
    EXPECT_TRUE(box->Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    QTest::keyClick(box->NumberBox, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
  });
  Key(QKeySequence("Ctrl+L"));
  answers.ExpectAllAnswered();
  EXPECT_EQ(form->Tiles().Current(), 3u);
  // The selected tile, scrolled out of sight, comes back into view.
  form->TileList->scrollToBottom();
  ASSERT_FALSE(shown(3));
  answer({"4", true, 3});
  Key(QKeySequence("Ctrl+L"));
  answers.ExpectAllAnswered();
  EXPECT_EQ(form->Tiles().Current(), 3u);
  EXPECT_TRUE(shown(3));
  // Going to a tile is no change of the document.
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Fill");
}

}  // namespace
}  // namespace kestrova
