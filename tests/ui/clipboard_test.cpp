// Copy and paste of tiles through the clipboard, in one process on the
// offscreen platform: what a copy leaves on the clipboard, the two pastes, the
// Edit menu's items and shortcuts, data that other programs put under the
// tile format, and pictures pasted as tiles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "clipboard_helpers.h"
#include "kestrova/main_form.h"
#include "kestrova/recovery_controller.h"
#include "kestrova/render.h"
#include "kestrova/tile_clipboard.h"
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

// A picture of tiles in a grid of `columns` columns, as TileImage draws
// them, on black: pixels past the whole cells are black, so a cell cut one
// pixel off takes some in.
QImage TilesPicture(const std::vector<Tile>& tiles, int columns, QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const auto at = static_cast<int>(i);
    painter.drawImage(at % columns * kTileSide, at / columns * kTileSide, TileImage(tiles[i]));
  }
  return picture;
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

// The header of a 24-bit BMP of that size, without its pixels.
QByteArray BmpHeader(std::uint32_t width, std::uint32_t height) {
  QByteArray bytes("BM");
  auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
  };
  put(54, 4), put(0, 4), put(54, 4), put(40, 4), put(width, 4), put(height, 4), put(1, 2);
  put(24, 2), put(0, 4), put(0, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  return bytes;
}

// Puts data under one MIME type on the clipboard, as another program would.
void OfferData(const QString& type, const QByteArray& bytes) {
  auto* data = new QMimeData;
  data->setData(type, bytes);
  Clipboard()->setMimeData(data);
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
    if (form && !form->Tiles().Saved()) {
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
    ASSERT_EQ(form->Tiles().Count(), tiles.size());
    ASSERT_TRUE(form->Tiles().Saved());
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
    const auto row = static_cast<int>(form->Tiles().Current());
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
  EXPECT_TRUE(form->Tiles().Saved());
  EXPECT_EQ(form->Tiles().Count(), 2u);
  EXPECT_EQ(form->Tiles().Current(), 1u);
  EXPECT_EQ(form->Tiles().TileAt(1), second);
}

TEST_F(ClipboardTest, CopyThenPasteAsNewAppendsTheSameTileAndSelectsIt) {
  const Tile first = PatternTile(1), second = PatternTile(2);
  OpenTiles({first, second});
  form->TileListClick(0);
  Key(Qt::Key_C);
  Key(Qt::Key_B);
  EXPECT_EQ(form->Tiles().Count(), 3u);
  EXPECT_EQ(form->TileListItems->rowCount(), 3);
  EXPECT_EQ(form->Tiles().Current(), 2u);
  EXPECT_EQ(form->Tiles().TileAt(2), first);
  EXPECT_EQ(form->Tiles().TileAt(0), first);
  EXPECT_EQ(form->Tiles().TileAt(1), second);
  EXPECT_FALSE(form->Tiles().Saved());
  EXPECT_EQ(form->TileListItems->index(2).data(Qt::AccessibleTextRole).toString(), "Tile 3");
  ExpectViewsShow(first);

  // The tile stays on the clipboard: a second paste adds another copy.
  Key(Qt::Key_B);
  EXPECT_EQ(form->Tiles().Count(), 4u);
  EXPECT_EQ(form->Tiles().TileAt(3), first);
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
  ASSERT_EQ(form->Tiles().Current(), 2u);
  ExpectViewsShow(third);
  Key(Qt::Key_V);
  EXPECT_EQ(form->Tiles().TileAt(2), first);
  EXPECT_EQ(form->Tiles().TileAt(0), first);
  EXPECT_EQ(form->Tiles().TileAt(1), second);
  EXPECT_EQ(form->Tiles().Count(), 3u);
  EXPECT_EQ(form->Tiles().Current(), 2u);
  EXPECT_FALSE(form->Tiles().Saved());
  ExpectViewsShow(first);
}

// A click in the colour the pixel has, and a paste of the tile onto itself,
// change nothing: a fresh document has nothing to save, nothing to undo, no
// recovery copy on its way, and closing asks nothing.
TEST_F(ClipboardTest, GesturesThatChangeNoPixelLeaveNothingToSave) {
  const auto expectNothingToSave = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(form->Tiles().TileAt(0), Tile{});
    EXPECT_FALSE(form->IsModified());
    EXPECT_FALSE(form->UndoMenu->isEnabled());
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_FALSE(form->Recovery()->Pending());
  };
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(20, 28));
  expectNothingToSave("a click in white");
  Key(Qt::Key_C);
  Key(Qt::Key_V);
  expectNothingToSave("the tile pasted onto itself");
  Clipboard()->setImage(TileImage(Tile{}));
  Key(Qt::Key_V);
  expectNothingToSave("a white picture pasted");
  NoModalWindows none;
  EXPECT_TRUE(form->close());
}

// Content without a tile or a picture: both paste items go off and their keys
// do nothing, even when the items were on before and the window did not hear
// of the change (as when another program takes the clipboard unnoticed).
TEST_F(ClipboardTest, WithoutATileThePasteItemsAreOffAndTheirKeysDoNothing) {
  struct Case {
    const char* what;
    std::function<void()> put;
  };
  const Case cases[] = {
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
      EXPECT_EQ(form->Tiles().Count(), 1u);
      EXPECT_EQ(form->Tiles().TileAt(0), first);
      EXPECT_TRUE(form->Tiles().Saved());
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
  EXPECT_EQ(form->Tiles().Count(), 2u);
  EXPECT_EQ(form->Tiles().TileAt(1), PatternTile(5));
}

// Blocks that other programs put under the tile format, and a block that is
// gone when the paste runs: fewer than 64 bytes are no tile, so the picture
// beside them is pasted, or nothing at all without one; more give their
// first 64.
TEST_F(ClipboardTest, BlocksOfOtherSizes) {
  const QByteArray longBlock = Bytes(PatternTile(6)) + QByteArray(4096, '\xff');
  struct Case {
    const char* what;
    std::optional<QByteArray> block;
    bool picture;
    std::optional<Tile> pasted;
  };
  const Case cases[] = {
      {"no block", std::nullopt, false, std::nullopt},
      {"empty block", QByteArray(""), false, std::nullopt},
      {"1 byte", QByteArray("\x55", 1), false, std::nullopt},
      {"63 bytes", longBlock.left(63), false, std::nullopt},
      {"63 bytes and a picture", longBlock.left(63), true, PatternTile(9)},
      {"64 bytes and a picture", longBlock.left(64), true, PatternTile(6)},
      {"65 bytes", longBlock.left(65), false, PatternTile(6)},
      {"4160 bytes and a picture", longBlock, true, PatternTile(6)},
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
      Offer(c.block, c.picture);
      NoModalWindows none;
      if (byKeys) {
        Key(Qt::Key_V);
      } else {
        form->PasteMenuClick();
      }
      EXPECT_EQ(form->Tiles().TileAt(0), c.pasted.value_or(first));
      EXPECT_EQ(form->Tiles().Saved(), !c.pasted);

      form->TileListClick(0);
      if (byKeys) {
        Key(Qt::Key_B);
      } else {
        form->PasteAsNewMenuClick();
      }
      ASSERT_EQ(form->Tiles().Count(), c.pasted ? 2u : 1u);
      EXPECT_EQ(form->Tiles().Saved(), !c.pasted);
      if (c.pasted) {
        EXPECT_EQ(form->Tiles().TileAt(1), *c.pasted);
        EXPECT_EQ(form->Tiles().Current(), 1u);
        ExpectViewsShow(*c.pasted);
      } else {
        EXPECT_EQ(form->Tiles().Current(), 0u);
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
  EXPECT_EQ(form->Tiles().Count(), TileSet::kMaxTiles);
  EXPECT_EQ(form->TileListItems->rowCount(), static_cast<int>(TileSet::kMaxTiles));
  EXPECT_EQ(form->Tiles().Current(), 3u);
  EXPECT_TRUE(form->Tiles().Saved());

  // A short block on a full set does nothing, without a word.
  Offer(QByteArray(10, '\x01'));
  {
    NoModalWindows none;
    Key(Qt::Key_B);
  }
  EXPECT_EQ(form->Tiles().Count(), TileSet::kMaxTiles);
  EXPECT_TRUE(form->Tiles().Saved());

  // Pasting into a tile of a full set still works.
  Offer(Bytes(last));
  Key(Qt::Key_V);
  EXPECT_EQ(form->Tiles().TileAt(3), last);
  EXPECT_FALSE(form->Tiles().Saved());
}

// A picture from another program pasted into the selected tile: its top left
// cell replaces the tile, as one step, and the window then says how many
// other tiles the picture holds; a picture lower than a tile fills the rest
// of it with white.
TEST_F(ClipboardTest, PasteIntoSelectedTileTakesThePicturesTopLeftCell) {
  const Tile first = PatternTile(1), second = PatternTile(2), third = PatternTile(3);
  OpenTiles({first, second, third});
  form->TileListClick(1);
  Clipboard()->setImage(TilesPicture(
      {PatternTile(11), PatternTile(12), PatternTile(13), PatternTile(14)}, 2, QSize(40, 40)));
  {
    test::ModalAnswers answers;
    const auto told = answers.AnswerBox(QMessageBox::Ok);
    Key(Qt::Key_V);
    answers.ExpectAllAnswered();
    EXPECT_EQ(told->icon, QMessageBox::Information);
    EXPECT_EQ(told->text.toStdString(),
              "Only the tile at the top left of the picture was pasted; the 3 other tiles it "
              "holds were left out. Paste as New Tile takes them all.");
  }
  EXPECT_EQ(form->Tiles().TileAt(1), PatternTile(11));
  EXPECT_EQ(form->Tiles().TileAt(0), first);
  EXPECT_EQ(form->Tiles().TileAt(2), third);
  EXPECT_EQ(form->Tiles().Count(), 3u);
  EXPECT_EQ(form->Tiles().Current(), 1u);
  EXPECT_FALSE(form->Tiles().Saved());
  EXPECT_EQ(form->UndoMenu->text().toStdString(), "&Undo Paste");
  ExpectViewsShow(PatternTile(11));

  form->UndoMenuClick();
  EXPECT_EQ(form->Tiles().TileAt(1), second);
  EXPECT_TRUE(form->Tiles().Saved());
  EXPECT_FALSE(form->UndoMenu->isEnabled());

  Tile top = PatternTile(15);
  for (int y = 10; y < kTileSide; ++y)
    for (int x = 0; x < kTileSide; ++x) SetPixel(top, x, y, 0);
  Clipboard()->setImage(TileImage(PatternTile(15)).copy(0, 0, 16, 10));
  Key(Qt::Key_V);
  EXPECT_EQ(form->Tiles().TileAt(1), top);
  ExpectViewsShow(top);
}

// How much of a picture a paste into the selected tile leaves out is told
// after the paste, in the plural form that goes with the number; a picture
// of one whole cell, or a tile, leaves nothing out and is pasted without a
// word.
TEST_F(ClipboardTest, PasteIntoSelectedTileTellsHowManyTilesWereLeftOut) {
  OpenTiles({PatternTile(1)});
  struct Case {
    QSize size;
    std::string told;  // empty: nothing
  };
  const Case cases[] = {
      {QSize(48, 32),
       "Only the tile at the top left of the picture was pasted; the 5 other tiles it holds were "
       "left out. Paste as New Tile takes them all."},
      {QSize(20, 40),
       "Only the tile at the top left of the picture was pasted; the other tile it holds was "
       "left out. Paste as New Tile takes them all."},
      {QSize(31, 31), ""},
  };
  std::vector<Tile> cells;
  for (unsigned i = 0; i < 6; ++i) cells.push_back(PatternTile(30 + i));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width()) + " x " + std::to_string(c.size.height()));
    const int columns = c.size.width() / kTileSide;
    Clipboard()->setImage(TilesPicture(cells, columns, c.size));
    test::ModalAnswers answers;
    std::shared_ptr<test::SeenBox> told;
    if (!c.told.empty()) told = answers.AnswerBox(QMessageBox::Ok);
    Key(Qt::Key_V);
    answers.ExpectAllAnswered();
    if (told) {
      EXPECT_EQ(told->icon, QMessageBox::Information);
      EXPECT_EQ(told->text.toStdString(), c.told);
    }
    EXPECT_EQ(form->Tiles().TileAt(0), cells[0]);
    EXPECT_EQ(form->Tiles().Count(), 1u);
    // One step, which takes the tile back whole.
    EXPECT_EQ(form->UndoMenu->text().toStdString(), "&Undo Paste");
    form->UndoMenuClick();
    EXPECT_EQ(form->Tiles().TileAt(0), PatternTile(1));
    EXPECT_FALSE(form->UndoMenu->isEnabled());
  }
  // A tile under the tile format is a whole paste.
  Offer(Bytes(PatternTile(40)));
  test::ModalAnswers answers;
  Key(Qt::Key_V);
  EXPECT_EQ(form->Tiles().TileAt(0), PatternTile(40));
}

// Paste as New takes every whole cell of the picture, in reading order, at
// the end of the set, as one step that Undo takes back whole.
TEST_F(ClipboardTest, PasteAsNewAppendsEveryWholeCellAsOneStep) {
  const Tile first = PatternTile(1);
  OpenTiles({first});
  std::vector<Tile> cells;
  for (unsigned i = 0; i < 6; ++i) cells.push_back(PatternTile(20 + i));
  Clipboard()->setImage(TilesPicture(cells, 3, QSize(50, 40)));
  Key(Qt::Key_B);
  ASSERT_EQ(form->Tiles().Count(), 7u);
  EXPECT_EQ(form->TileListItems->rowCount(), 7);
  EXPECT_EQ(form->Tiles().TileAt(0), first);
  for (std::size_t i = 0; i < cells.size(); ++i)
    EXPECT_EQ(form->Tiles().TileAt(i + 1), cells[i]) << "tile " << i + 1;
  EXPECT_EQ(form->Tiles().Current(), 1u);
  EXPECT_FALSE(form->Tiles().Saved());
  EXPECT_EQ(form->UndoMenu->text().toStdString(), "&Undo Paste as New Tile");
  ExpectViewsShow(cells[0]);

  form->UndoMenuClick();
  EXPECT_EQ(form->Tiles().Count(), 1u);
  EXPECT_EQ(form->TileListItems->rowCount(), 1);
  EXPECT_TRUE(form->Tiles().Saved());
  EXPECT_FALSE(form->UndoMenu->isEnabled());
  form->RedoMenuClick();
  EXPECT_EQ(form->Tiles().Count(), 7u);
  EXPECT_EQ(form->Tiles().TileAt(6), cells[5]);
}

// A picture over the limits, or one that cannot be read, turns the paste
// items on (it is a picture) but is refused by both pastes with a warning,
// the document unchanged. Encoded bytes are refused on their header, before
// Qt decodes them.
TEST_F(ClipboardTest, PicturesThatCannotBePastedAreRefusedWithAWarning) {
  const std::string limits =
      " pixels. Kestrova imports at most 16384 pixels on a side and 65535 tiles.";
  struct Case {
    const char* what;
    std::function<void()> put;
    std::string text;
  };
  const Case cases[] = {
      {"a decoded picture too wide",
       [] { Clipboard()->setImage(QImage(16385, 16, QImage::Format_Mono)); },
       "Could not paste the picture: The picture is too large: 16385 x 16" + limits},
      {"a BMP announcing too many cells",
       [] { OfferData(QStringLiteral("image/bmp"), BmpHeader(16384, 16384)); },
       "Could not paste the picture: The picture is too large: 16384 x 16384" + limits},
      {"garbage under image/png",
       [] { OfferData(QStringLiteral("image/png"), QByteArray("no picture at all")); },
       "Could not paste the picture: Not a picture Kestrova can read."},
  };
  const Tile first = PatternTile(1);
  OpenTiles({first});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.put();
    emit form->EditMenu->aboutToShow();
    EXPECT_TRUE(form->PasteMenu->isEnabled());
    EXPECT_TRUE(form->PasteAsNewMenu->isEnabled());
    for (Qt::Key key : {Qt::Key_V, Qt::Key_B}) {
      test::ModalAnswers answers;
      const auto box = answers.AnswerBox(QMessageBox::Ok);
      Key(key);
      ASSERT_TRUE(QTest::qWaitFor([&] { return box->shown; }, kWaitMs));
      EXPECT_EQ(box->title.toStdString(), "Error");
      EXPECT_EQ(box->icon, QMessageBox::Warning);
      EXPECT_EQ(box->text.toStdString(), c.text);
    }
    EXPECT_EQ(form->Tiles().Count(), 1u);
    EXPECT_EQ(form->Tiles().TileAt(0), first);
    EXPECT_TRUE(form->Tiles().Saved());
    EXPECT_FALSE(form->UndoMenu->isEnabled());
  }
}

// Paste as New is refused, like Add, when the set cannot take all the
// picture's tiles; it takes them while they fit.
TEST_F(ClipboardTest, PasteAsNewIsRefusedWhenThePictureOverfillsTheSet) {
  OpenTiles(std::vector<Tile>(TileSet::kMaxTiles - 1, Tile{}));
  const Tile a = PatternTile(30), b = PatternTile(31);
  Clipboard()->setImage(TilesPicture({a, b}, 1, QSize(16, 32)));
  {
    test::ModalAnswers answers;
    const auto box = answers.AnswerBox(QMessageBox::Ok);
    Key(Qt::Key_B);
    EXPECT_TRUE(box->shown);
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    EXPECT_EQ(box->text.toStdString(), "A tile set holds at most 65535 tiles.");
  }
  EXPECT_EQ(form->Tiles().Count(), TileSet::kMaxTiles - 1);
  EXPECT_TRUE(form->Tiles().Saved());

  Clipboard()->setImage(TileImage(b));
  {
    NoModalWindows none;
    Key(Qt::Key_B);
  }
  EXPECT_EQ(form->Tiles().Count(), TileSet::kMaxTiles);
  EXPECT_EQ(form->Tiles().TileAt(TileSet::kMaxTiles - 1), b);
}

// The Edit menu offers both pastes for a tile and for a picture in any form a
// program puts it: Qt's own image, or encoded bytes under an image type,
// which the paste then decodes.
TEST_F(ClipboardTest, EditMenuOffersPasteForATileOrAPicture) {
  struct Case {
    const char* what;
    std::function<void()> put;
    std::optional<Tile> pasted;
  };
  const Tile tile = PatternTile(40);
  const Case cases[] = {
      {"the tile format", [&] { OfferData(TileMimeFormat(), Bytes(tile)); }, tile},
      {"Qt's image", [&] { Clipboard()->setImage(TileImage(tile)); }, tile},
      {"PNG bytes",
       [&] { OfferData(QStringLiteral("image/png"), Encoded(TileImage(tile), "PNG")); }, tile},
      {"BMP bytes under an older name",
       [&] { OfferData(QStringLiteral("image/x-bmp"), Encoded(TileImage(tile), "BMP")); }, tile},
      {"text", [] { Clipboard()->setText(QStringLiteral("image/png")); }, std::nullopt},
      {"other data", [] { OfferData(QStringLiteral("application/octet-stream"), "\x89PNG"); },
       std::nullopt},
  };
  OpenTiles({PatternTile(1)});
  std::size_t count = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clipboard()->clear();
    form->EditMenu->popup(form->mapToGlobal(QPoint(0, 0)));
    form->EditMenu->hide();
    ASSERT_FALSE(form->PasteMenu->isEnabled());
    {
      const QSignalBlocker unnoticed(Clipboard());
      c.put();
    }
    form->EditMenu->popup(form->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(form->PasteMenu->isEnabled(), c.pasted.has_value());
    EXPECT_EQ(form->PasteAsNewMenu->isEnabled(), c.pasted.has_value());
    EXPECT_TRUE(form->CopyMenu->isEnabled());
    form->EditMenu->hide();

    NoModalWindows none;
    Key(Qt::Key_B);
    if (c.pasted) ++count;
    ASSERT_EQ(form->Tiles().Count(), count);
    if (c.pasted) {
      EXPECT_EQ(form->Tiles().TileAt(count - 1), *c.pasted);
    }
  }
}

}  // namespace
}  // namespace kestrova
