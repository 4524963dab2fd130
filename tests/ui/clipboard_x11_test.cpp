// Tiles between two running editors through the X11 clipboard. This process
// is one editor; a second one runs in a process of its own (clipboard_peer)
// and is worked through its standard input. Whichever owns the clipboard must
// keep serving it while the other reads, so this side always waits for the
// other's answers inside its event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "clipboard_helpers.h"
#include "kestrova/main_form.h"
#include "kestrova/render.h"
#include "kestrova/tile_file.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

using test::Bytes;
using test::PatternTile;

constexpr int kWaitMs = 20000;
const QString kTileFormat = QStringLiteral("Grayscale 16x16 Tile");

QClipboard* Clipboard() {
  return QGuiApplication::clipboard();
}

// The 16 x 16 picture in exactly the palette colours of the tile's pixels.
void ExpectPictureOf(const QImage& picture, const Tile& tile) {
  ASSERT_EQ(picture.size(), QSize(16, 16));
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const QColor palette[] = {QColor(255, 255, 255), QColor(192, 192, 192), QColor(128, 128, 128),
                            QColor(0, 0, 0)};
  int wrong = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) wrong += rgb.pixelColor(x, y) != palette[GetPixel(tile, x, y)];
  }
  EXPECT_EQ(wrong, 0) << "pixels not in the colour of the tile";
}

// The other editor.
class Peer {
 public:
  Peer() {
    process_.setProgram(QStringLiteral(KESTROVA_CLIPBOARD_PEER));
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
  }
  ~Peer() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.write("quit\n");
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kWaitMs)) {
      ADD_FAILURE() << "the other editor did not end";
      process_.kill();
      process_.waitForFinished(kWaitMs);
    }
  }

  // Sends one command and waits for its answer, serving this process's
  // events (and so the clipboard) all the while.
  QByteArray Ask(const QByteArray& command) {
    process_.write(command + '\n');
    return Answer();
  }
  QByteArray Answer() {
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
    QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
    timeout.start(kWaitMs);
    while (!process_.canReadLine() && timeout.isActive() &&
           process_.state() != QProcess::NotRunning) {
      loop.exec();
    }
    if (!process_.canReadLine()) {
      ADD_FAILURE() << "no answer from the other editor";
      return {};
    }
    return process_.readLine().trimmed();
  }

  // The words of the answer after the expected first one.
  QByteArrayList Expect(const QByteArray& command, const QByteArray& answer) {
    QByteArrayList words = Ask(command).split(' ');
    EXPECT_EQ(words.value(0).toStdString(), answer.toStdString()) << words.join(' ').toStdString();
    words.removeFirst();
    return words;
  }

  struct State {
    std::size_t count = 0, current = 0;
    bool saved = false;
    QByteArray tile;
  };
  State GetState() {
    const QByteArrayList words = Expect("state", "state");
    return {words.value(0).toULongLong(), words.value(1).toULongLong(), words.value(2) == "1",
            QByteArray::fromHex(words.value(3))};
  }
  QStringList Formats() {
    QStringList formats;
    const QByteArrayList words = Expect("formats", "formats");
    for (const QByteArray& format : words.value(0).split(',')) {
      if (!format.isEmpty()) formats << QString::fromUtf8(QByteArray::fromBase64(format));
    }
    return formats;
  }
  std::optional<QByteArray> Data(const QString& format) {
    const QByteArrayList words = Expect("data " + format.toUtf8().toBase64(), "data");
    if (words.value(0) != "1") return std::nullopt;
    return QByteArray::fromBase64(words.value(1));
  }
  // Chooses an Edit menu item; false when it was disabled.
  bool Choose(const QByteArray& item) { return Expect(item, "done").value(0) == "1"; }
  // How many clipboard changes the other editor has heard of, once it has
  // heard of at least `wanted` and sees the format on the clipboard.
  int Heard(int wanted = 0, const QString& format = {}) {
    return Expect("await " + QByteArray::number(wanted) + ' ' + format.toUtf8().toBase64(),
                  "changes")
        .value(0)
        .toInt();
  }

  QProcess process_;
};

class ClipboardX11Test : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(folder.isValid());
    Clipboard()->clear();
    peer = std::make_unique<Peer>();
    ASSERT_EQ(peer->Answer().toStdString(), "ready");
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override {
    if (form && !form->Tiles().Saved()) {
      test::ModalAnswers answers;
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
    peer.reset();
  }

  QString WriteTiles(const QString& name, const std::vector<Tile>& tiles) {
    const QString path = folder.filePath(name);
    WriteTileFile(QFile::encodeName(path).toStdString(), "tiles", tiles);
    return path;
  }

  // Ctrl+key in this editor, once its window is the active one. Without a
  // window manager a request for the focus can go unheard (the X server
  // ignores one older than the last focus change, and the other editor's
  // dialogs change the focus), so the window asks until it has it.
  void Key(Qt::Key key) {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          if (QApplication::activeWindow() == form.get()) return true;
          form->activateWindow();
          return false;
        },
        kWaitMs))
        << "the window did not become active";
    QTest::keyClick(form.get(), key, Qt::ControlModifier);
  }

  // Runs something that makes the other editor change the clipboard, and
  // waits until this process has heard of the change and sees what it put
  // there. Only then may the test read: Qt stamps a request for data with
  // the last X server time the reader heard of, the owner refuses one stamped
  // before it took the clipboard, and keys sent by the test (unlike a
  // person's) do not bring that time forward.
  template <typename Change, typename Shown>
  void AfterChangeThere(Change change, Shown shown) {
    QSignalSpy changed(Clipboard(), &QClipboard::dataChanged);
    change();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          const QMimeData* data = Clipboard()->mimeData();
          return !changed.isEmpty() && data && shown(*data);
        },
        kWaitMs))
        << "the change did not arrive";
  }
  // The same the other way round: a copy made here, heard of there.
  template <typename Change>
  void AfterChangeHere(Change change) {
    const int heard = peer->Heard();
    change();
    EXPECT_GT(peer->Heard(heard + 1, kTileFormat), heard)
        << "the other editor did not hear of the change";
  }

  QTemporaryDir folder;
  std::unique_ptr<Peer> peer;
  std::unique_ptr<TMainForm> form;
};

TEST_F(ClipboardX11Test, ATileCopiedInTheOtherEditorPastesHere) {
  const Tile first = PatternTile(1), second = PatternTile(2);
  const QString path = WriteTiles("two.t16", {first, second});
  EXPECT_EQ(peer->Expect("open " + QFile::encodeName(path), "opened").value(0), "2");
  peer->Expect("select 1", "selected");
  AfterChangeThere([&] { EXPECT_TRUE(peer->Choose("copy")); },
                   [](const QMimeData& data) { return data.hasFormat(kTileFormat); });

  // What another X client sees: the tile format under its plain name with
  // the 64 bytes, and a PNG picture of the tile.
  const QMimeData* data = Clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->formats().contains(kTileFormat)) << data->formats().join(", ").toStdString();
  EXPECT_TRUE(data->formats().contains("image/png")) << data->formats().join(", ").toStdString();
  EXPECT_EQ(data->data(kTileFormat).toHex().toStdString(), Bytes(second).toHex().toStdString());
  ExpectPictureOf(QImage::fromData(data->data("image/png"), "PNG"), second);
  ExpectPictureOf(Clipboard()->image(), second);

  Key(Qt::Key_V);
  EXPECT_EQ(form->Tiles().TileAt(0), second);
  EXPECT_FALSE(form->Tiles().Saved());
  Key(Qt::Key_B);
  ASSERT_EQ(form->Tiles().Count(), 2u);
  EXPECT_EQ(form->Tiles().Current(), 1u);
  EXPECT_EQ(form->Tiles().TileAt(1), second);

  // The other editor is unchanged by all this.
  const Peer::State other = peer->GetState();
  EXPECT_EQ(other.count, 2u);
  EXPECT_TRUE(other.saved);
}

TEST_F(ClipboardX11Test, ATileCopiedHerePastesInTheOtherEditor) {
  const Tile first = PatternTile(1), second = PatternTile(2), third = PatternTile(3);
  ASSERT_TRUE(test::OpenThroughDialog(*form, WriteTiles("here.t16", {first, second})));
  const QString there = WriteTiles("there.t16", {third});
  EXPECT_EQ(peer->Expect("open " + QFile::encodeName(there), "opened").value(0), "1");
  form->TileListClick(1);
  AfterChangeHere([&] { Key(Qt::Key_C); });

  const QStringList formats = peer->Formats();
  EXPECT_TRUE(formats.contains(kTileFormat)) << formats.join(", ").toStdString();
  EXPECT_TRUE(formats.contains("image/png")) << formats.join(", ").toStdString();
  EXPECT_EQ(peer->Data(kTileFormat).value_or("none").toHex().toStdString(),
            Bytes(second).toHex().toStdString());
  ExpectPictureOf(QImage::fromData(peer->Data("image/png").value_or(""), "PNG"), second);

  EXPECT_TRUE(peer->Choose("paste"));
  Peer::State other = peer->GetState();
  EXPECT_EQ(other.count, 1u);
  EXPECT_EQ(other.tile.toHex().toStdString(), Bytes(second).toHex().toStdString());
  EXPECT_FALSE(other.saved);

  EXPECT_TRUE(peer->Choose("pasteasnew"));
  other = peer->GetState();
  EXPECT_EQ(other.count, 2u);
  EXPECT_EQ(other.current, 1u);
  EXPECT_EQ(other.tile.toHex().toStdString(), Bytes(second).toHex().toStdString());

  // Copying here changed nothing here.
  EXPECT_TRUE(form->Tiles().Saved());
  EXPECT_EQ(form->Tiles().TileAt(1), second);
}

// What other programs put on the clipboard: a picture alone is pasted, read
// from the PNG bytes the other program offers; blocks under the tile format
// paste only from 64 bytes on.
TEST_F(ClipboardX11Test, ContentFromAnotherProgram) {
  const Tile first = PatternTile(1);
  ASSERT_TRUE(test::OpenThroughDialog(*form, WriteTiles("here.t16", {first})));
  const QByteArray format64 = kTileFormat.toUtf8().toBase64();

  AfterChangeThere([&] { peer->Expect("picture", "offered"); },
                   [](const QMimeData& data) { return data.hasFormat("image/png"); });
  EXPECT_FALSE(Clipboard()->mimeData()->hasFormat(kTileFormat));
  emit form->EditMenu->aboutToShow();
  EXPECT_TRUE(form->PasteMenu->isEnabled());
  EXPECT_TRUE(form->PasteAsNewMenu->isEnabled());
  Key(Qt::Key_V);
  EXPECT_EQ(form->Tiles().TileAt(0), PatternTile(4));
  Key(Qt::Key_B);
  ASSERT_EQ(form->Tiles().Count(), 2u);
  EXPECT_EQ(form->Tiles().TileAt(1), PatternTile(4));
  EXPECT_FALSE(form->Tiles().Saved());

  AfterChangeThere(
      [&] {
        peer->Expect("offer " + format64 + ' ' + Bytes(PatternTile(5)).left(63).toBase64(),
                     "offered");
      },
      [](const QMimeData& data) { return data.data(kTileFormat).size() == 63; });
  form->TileListClick(0);
  Key(Qt::Key_V);
  Key(Qt::Key_B);
  EXPECT_EQ(form->Tiles().Count(), 2u);
  EXPECT_EQ(form->Tiles().TileAt(0), PatternTile(4));

  const QByteArray longer = Bytes(PatternTile(5)) + QByteArray(300, '\x7f');
  AfterChangeThere([&] { peer->Expect("offer " + format64 + ' ' + longer.toBase64(), "offered"); },
                   [&](const QMimeData& data) { return data.data(kTileFormat) == longer; });
  Key(Qt::Key_B);
  ASSERT_EQ(form->Tiles().Count(), 3u);
  EXPECT_EQ(form->Tiles().TileAt(2), PatternTile(5));
}

}  // namespace
}  // namespace kestrova
