// Copy and paste of tiles through the clipboard, in one process on the
// offscreen platform: what a copy leaves on the clipboard, the two pastes, the
// Edit menu's items and shortcuts, and data that other programs put under the
// tile format.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <set>
#include <vector>

#include "clipboard_helpers.h"
#include "kestrova/main_form.h"
#include "kestrova/render.h"
#include "kestrova/tile_file.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

constexpr int kWaitMs = 5000;

using test::Bytes;
using test::PatternTile;

QClipboard* Clipboard() {
  return QGuiApplication::clipboard();
}

// Closes any modal window that shows up while it lives, and fails the test.
class NoModalWindows {
 public:
  NoModalWindows() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "unexpected " << modal->metaObject()->className() << ": "
                      << modal->windowTitle().toStdString();
        modal->close();
      }
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

class ClipboardTest : public testing::Test {
 protected:
  void SetUp() override {
    Clipboard()->clear();
    Start();
  }
  void TearDown() override { Stop(); }

  void Start() {
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void Stop() {
    // Let the window go without the unsaved-work question.
    if (form && !form->Document().Saved()) {
      test::ModalAnswers answers;
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
  }

  // Opens a tile file holding these tiles through File > Open.
  void OpenTiles(const std::vector<Tile>& tiles) {
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("tiles.t16"));
    WriteTileFile(QFile::encodeName(path).toStdString(), "tiles", tiles);
    ASSERT_TRUE(test::OpenThroughDialog(*form, path));
    ASSERT_EQ(form->Document().Count(), tiles.size());
    ASSERT_TRUE(form->Document().Saved());
  }

  // Puts a block under the tile format (when there is one) and, if asked, a
  // picture, as another program would.
  void Offer(const std::optional<QByteArray>& block, bool picture = false) {
    auto* data = new QMimeData;
    if (block) data->setData(form->TileClipboardFormat(), *block);
    if (picture) data->setImageData(TileImage(PatternTile(9)));
    Clipboard()->setMimeData(data);
  }

  // Ctrl+key, as the user presses it: the window must be the active one for
  // its shortcuts to work, and the platform leaves it inactive after a dialog.
  void Key(Qt::Key key, QWidget* to = nullptr) {
    if (QApplication::activeWindow() != form.get()) form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
    QTest::keyClick(to ? to : form.get(), key, Qt::ControlModifier);
  }

  // What the window really shows of a control: the pixels last painted to the
  // screen, not a fresh rendering.
  QImage Shown(QWidget* widget) {
    const QPoint at = widget->mapTo(form.get(), QPoint(0, 0));
    return form->screen()
        ->grabWindow(form->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  QImage ShownEntryPicture(int row) {
    const QRect entry = form->TileList->visualRect(form->TileListItems->index(row));
    return Shown(form->TileList->viewport())
        .copy(entry.x() + 4, entry.y() + 4, kTileSide, kTileSide);
  }
  // Waits until the grid and the list entry of the selected tile show it.
  void ExpectViewsShow(const Tile& tile) {
    const auto row = static_cast<int>(form->Document().Current());
    const QImage grid = DrawBoxPicture(tile, true);
    const QImage entry = TileImage(tile);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(form->DrawBox) == grid; }, kWaitMs))
        << "the grid does not show the tile";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownEntryPicture(row) == entry; }, kWaitMs))
        << "list entry " << row << " does not show the tile";
    EXPECT_EQ(form->TileList->currentIndex().row(), row);
    EXPECT_TRUE(form->TileList->selectionModel()->isRowSelected(row, {}));
  }

  std::unique_ptr<TMainForm> form;
  QTemporaryDir folder;
};

TEST_F(ClipboardTest, CopyPutsTheBytesAndThePictureOnTheClipboardInOneChange) {
  const Tile first = PatternTile(1), second = PatternTile(2);
  OpenTiles({first, second});
  form->TileListClick(1);
  QSignalSpy changes(Clipboard(), &QClipboard::dataChanged);
  Key(Qt::Key_C);
  EXPECT_EQ(changes.count(), 1);

  EXPECT_EQ(form->TileClipboardFormat().toStdString(), "Grayscale 16x16 Tile");
  const QMimeData* data = Clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("Grayscale 16x16 Tile"));
  EXPECT_EQ(data->data("Grayscale 16x16 Tile"), Bytes(second));
  ASSERT_TRUE(data->hasImage());

  const QImage picture = Clipboard()->image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(picture.size(), QSize(16, 16));
  const QColor palette[] = {QColor(255, 255, 255), QColor(192, 192, 192), QColor(128, 128, 128),
                            QColor(0, 0, 0)};
  std::set<QRgb> colours;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(picture.pixelColor(x, y), palette[GetPixel(second, x, y)]) << x << "," << y;
      colours.insert(picture.pixel(x, y));
    }
  }
  EXPECT_EQ(colours.size(), 4u) << "the tile has pixels of every colour";

  // Copying changes nothing in the document.
  EXPECT_TRUE(form->Document().Saved());
  EXPECT_EQ(form->Document().Count(), 2u);
  EXPECT_EQ(form->Document().Current(), 1u);
  EXPECT_EQ(form->Document().TileAt(1), second);
}

TEST_F(ClipboardTest, CopyThenPasteAsNewAppendsTheSameTileAndSelectsIt) {
  const Tile first = PatternTile(1), second = PatternTile(2);
  OpenTiles({first, second});
  form->TileListClick(0);
  Key(Qt::Key_C);
  Key(Qt::Key_B);
  EXPECT_EQ(form->Document().Count(), 3u);
  EXPECT_EQ(form->TileListItems->rowCount(), 3);
  EXPECT_EQ(form->Document().Current(), 2u);
  EXPECT_EQ(form->Document().TileAt(2), first);
  EXPECT_EQ(form->Document().TileAt(0), first);
  EXPECT_EQ(form->Document().TileAt(1), second);
  EXPECT_FALSE(form->Document().Saved());
  EXPECT_EQ(form->TileListItems->index(2).data(Qt::AccessibleTextRole).toString(), "Tile 3");
  ExpectViewsShow(first);

  // The tile stays on the clipboard: a second paste adds another copy.
  Key(Qt::Key_B);
  EXPECT_EQ(form->Document().Count(), 4u);
  EXPECT_EQ(form->Document().TileAt(3), first);
  ExpectViewsShow(first);
}

TEST_F(ClipboardTest, PasteIntoSelectedTileOverwritesOnlyIt) {
  const Tile first = PatternTile(1), second = PatternTile(2), third = PatternTile(3);
  OpenTiles({first, second, third});
  Key(Qt::Key_C);
  // Select the third tile from the keyboard, and let the views show it, so
  // that only the paste can repaint them. (A click would do too, but the list
  // repaints itself half a second after one.)
  form->TileList->setFocus();
  QTest::keyClick(form->TileList, Qt::Key_End);
  ASSERT_EQ(form->Document().Current(), 2u);
  ExpectViewsShow(third);
  Key(Qt::Key_V);
  EXPECT_EQ(form->Document().TileAt(2), first);
  EXPECT_EQ(form->Document().TileAt(0), first);
  EXPECT_EQ(form->Document().TileAt(1), second);
  EXPECT_EQ(form->Document().Count(), 3u);
  EXPECT_EQ(form->Document().Current(), 2u);
  EXPECT_FALSE(form->Document().Saved());
  ExpectViewsShow(first);
}

TEST_F(ClipboardTest, PasteIntoTheTileItCameFromStillMarksUnsaved) {
  const Tile first = PatternTile(1);
  OpenTiles({first});
  Key(Qt::Key_C);
  Key(Qt::Key_V);
  EXPECT_EQ(form->Document().TileAt(0), first);
  EXPECT_FALSE(form->Document().Saved());
}

// Content without a tile: both paste items go off and their keys do nothing,
// even when the items were on before and the window did not hear of the
// change (as when another program takes the clipboard unnoticed).
TEST_F(ClipboardTest, WithoutATileThePasteItemsAreOffAndTheirKeysDoNothing) {
  struct Case {
    const char* what;
    std::function<void()> put;
  };
  const Case cases[] = {
      {"a picture", [] { Clipboard()->setImage(TileImage(PatternTile(4))); }},
      {"text", [] { Clipboard()->setText(QStringLiteral("Tile 1")); }},
      {"nothing", [] { Clipboard()->clear(); }},
  };
  const Tile first = PatternTile(1);
  OpenTiles({first});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A tile on the clipboard turns the items on.
    Offer(Bytes(PatternTile(5)));
    emit form->EditMenu->aboutToShow();
    ASSERT_TRUE(form->PasteMenu->isEnabled());
    ASSERT_TRUE(form->PasteAsNewMenu->isEnabled());
    {
      const QSignalBlocker unnoticed(Clipboard());
      c.put();
    }
    ASSERT_TRUE(form->PasteMenu->isEnabled());

    // The keys, on the window and in the name box.
    for (QWidget* target :
         {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form->VarNameEdit)}) {
      target->setFocus();
      Key(Qt::Key_V, target);
      Key(Qt::Key_B, target);
      EXPECT_FALSE(form->PasteMenu->isEnabled());
      EXPECT_FALSE(form->PasteAsNewMenu->isEnabled());
      EXPECT_TRUE(form->CopyMenu->isEnabled());
      EXPECT_EQ(form->Document().Count(), 1u);
      EXPECT_EQ(form->Document().TileAt(0), first);
      EXPECT_TRUE(form->Document().Saved());
      EXPECT_EQ(form->VarNameEdit->text().toStdString(), "tiles");
    }

    // Opening the menu.
    Offer(Bytes(PatternTile(5)));
    emit form->EditMenu->aboutToShow();
    ASSERT_TRUE(form->PasteMenu->isEnabled());
    {
      const QSignalBlocker unnoticed(Clipboard());
      c.put();
    }
    form->EditMenu->popup(form->mapToGlobal(QPoint(0, 0)));
    EXPECT_FALSE(form->PasteMenu->isEnabled());
    EXPECT_FALSE(form->PasteAsNewMenu->isEnabled());
    EXPECT_TRUE(form->CopyMenu->isEnabled());
    form->EditMenu->hide();
  }
}

TEST_F(ClipboardTest, OpeningTheEditMenuTurnsThePasteItemsOnForATile) {
  EXPECT_FALSE(form->PasteMenu->isEnabled());
  EXPECT_FALSE(form->PasteAsNewMenu->isEnabled());
  EXPECT_TRUE(form->CopyMenu->isEnabled());
  {
    const QSignalBlocker unnoticed(Clipboard());
    Offer(Bytes(PatternTile(5)), true);
  }
  form->EditMenu->popup(form->mapToGlobal(QPoint(0, 0)));
  EXPECT_TRUE(form->PasteMenu->isEnabled());
  EXPECT_TRUE(form->PasteAsNewMenu->isEnabled());
  EXPECT_TRUE(form->CopyMenu->isEnabled());
  form->EditMenu->hide();

  // The keys look at the clipboard themselves, too: the items were last
  // turned off with an empty clipboard.
  Clipboard()->clear();
  form->EditMenu->popup(form->mapToGlobal(QPoint(0, 0)));
  form->EditMenu->hide();
  {
    const QSignalBlocker unnoticed(Clipboard());
    Offer(Bytes(PatternTile(5)));
  }
  ASSERT_FALSE(form->PasteAsNewMenu->isEnabled());
  Key(Qt::Key_B);
  EXPECT_EQ(form->Document().Count(), 2u);
  EXPECT_EQ(form->Document().TileAt(1), PatternTile(5));
}

// Blocks that other programs put under the tile format, and a block that is
// gone when the paste runs: fewer than 64 bytes do nothing at all, more give
// their first 64.
TEST_F(ClipboardTest, BlocksOfOtherSizes) {
  const QByteArray longBlock = Bytes(PatternTile(6)) + QByteArray(4096, '\xff');
  struct Case {
    const char* what;
    std::optional<QByteArray> block;
    bool pastes;
  };
  const Case cases[] = {
      {"no block", std::nullopt, false},        {"empty block", QByteArray(""), false},
      {"1 byte", QByteArray("\x55", 1), false}, {"63 bytes", longBlock.left(63), false},
      {"64 bytes", longBlock.left(64), true},   {"65 bytes", longBlock.left(65), true},
      {"4160 bytes", longBlock, true},
  };
  const Tile first = PatternTile(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // By the keys, which look at the clipboard first, and by the commands
    // themselves, as when the data goes between that look and the paste.
    for (bool byKeys : {true, false}) {
      SCOPED_TRACE(byKeys ? "keys" : "commands");
      Stop();
      Start();
      OpenTiles({first});
      Offer(c.block, true);
      NoModalWindows none;
      if (byKeys) {
        Key(Qt::Key_V);
      } else {
        form->PasteMenuClick();
      }
      EXPECT_EQ(form->Document().TileAt(0), c.pastes ? PatternTile(6) : first);
      EXPECT_EQ(form->Document().Saved(), !c.pastes);

      form->TileListClick(0);
      if (byKeys) {
        Key(Qt::Key_B);
      } else {
        form->PasteAsNewMenuClick();
      }
      ASSERT_EQ(form->Document().Count(), c.pastes ? 2u : 1u);
      EXPECT_EQ(form->Document().Saved(), !c.pastes);
      if (c.pastes) {
        EXPECT_EQ(form->Document().TileAt(1), PatternTile(6));
        EXPECT_EQ(form->Document().Current(), 1u);
        ExpectViewsShow(PatternTile(6));
      } else {
        EXPECT_EQ(form->Document().Current(), 0u);
      }
    }
  }
}

TEST_F(ClipboardTest, PasteAsNewIsRefusedOnAFullSetLikeAdd) {
  const Tile last = PatternTile(7);
  std::vector<Tile> tiles(TileSet::kMaxTiles, Tile{});
  tiles.back() = last;
  OpenTiles(tiles);

  QString refusal;
  {
    test::ModalAnswers answers;
    const auto box = answers.AnswerBox(QMessageBox::Ok);
    QTest::mouseClick(form->AddTileButton, Qt::LeftButton);
    ASSERT_TRUE(box->shown);
    refusal = box->text;
  }
  form->TileListClick(TileSet::kMaxTiles - 1);
  Key(Qt::Key_C);
  form->TileListClick(3);
  {
    test::ModalAnswers answers;
    const auto box = answers.AnswerBox(QMessageBox::Ok);
    Key(Qt::Key_B);
    EXPECT_TRUE(box->shown);
    EXPECT_EQ(box->title.toStdString(), "Error");
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    EXPECT_EQ(box->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box->text.toStdString(), refusal.toStdString());
  }
  EXPECT_EQ(form->Document().Count(), TileSet::kMaxTiles);
  EXPECT_EQ(form->TileListItems->rowCount(), static_cast<int>(TileSet::kMaxTiles));
  EXPECT_EQ(form->Document().Current(), 3u);
  EXPECT_TRUE(form->Document().Saved());

  // A short block on a full set does nothing, without a word.
  Offer(QByteArray(10, '\x01'));
  {
    NoModalWindows none;
    Key(Qt::Key_B);
  }
  EXPECT_EQ(form->Document().Count(), TileSet::kMaxTiles);
  EXPECT_TRUE(form->Document().Saved());

  // Pasting into a tile of a full set still works.
  Offer(Bytes(last));
  Key(Qt::Key_V);
  EXPECT_EQ(form->Document().TileAt(3), last);
  EXPECT_FALSE(form->Document().Saved());
}

}  // namespace
}  // namespace kestrova
