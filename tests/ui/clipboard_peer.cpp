// A second editor for the X11 clipboard test: the real main window in a
// process of its own, worked through its Edit menu on commands read from
// standard input, one a line. It answers each command with one line on
// standard output once the command is done, and keeps running its event loop
// in between, so that it serves the clipboard whenever it owns it.
//
//   open PATH            File > Open of a tile file      -> "opened N"
//   select N             click list entry N              -> "selected"
//   copy | paste | pasteasnew
//                        open the Edit menu, choose the item if it is enabled
//                                                        -> "done ENABLED"
//   state                the document: count, selected tile, saved flag and
//                        the selected tile's bytes in hex -> "state C N S HEX"
//   formats              what the clipboard offers       -> "formats B64,B64..."
//   data B64FORMAT       the bytes under a format        -> "data PRESENT B64"
//   offer B64FORMAT B64  puts bytes (and nothing else) under a format, as
//                        another program does            -> "offered"
//   picture              puts only a picture on the clipboard -> "offered"
//   await N [B64FORMAT]  waits until this process has heard of N clipboard
//                        changes since it started (and the clipboard offers
//                        the format)                     -> "changes N"
//   quit
//
// A process must hear of a change before it reads the clipboard: Qt stamps
// a request for data with the last X server time the reader heard of, and
// the owner refuses a request stamped before it took the clipboard. A
// person's key press or click brings that time up to date; the commands here
// do not, and the notice of the change is what does.
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSocketNotifier>
#include <QStringList>
#include <cstdio>

#include "clipboard_helpers.h"
#include "kestrova/main_form.h"
#include "kestrova/render.h"

namespace {

using kestrova::TMainForm;

void Reply(const QByteArray& line) {
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

QString Unbase64(const QByteArray& text) {
  return QString::fromUtf8(QByteArray::fromBase64(text));
}

// Opens the Edit menu (which brings its items up to date) and chooses the
// item when it is enabled, as the user does with the mouse.
bool Choose(TMainForm& form, QAction* item) {
  emit form.EditMenu->aboutToShow();
  const bool enabled = item->isEnabled();
  item->trigger();
  return enabled;
}

int changes = 0;

QByteArray Run(TMainForm& form, const QByteArray& line) {
  const QList<QByteArray> words = line.split(' ');
  const QByteArray& command = words.value(0);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (command == "open") {
    const QString path = QString::fromLocal8Bit(line.mid(5));
    if (!kestrova::test::OpenThroughDialog(form, path)) return "error the dialog did not open it";
    return "opened " + QByteArray::number(qulonglong{form.Tiles().Count()});
  }
  if (command == "select") {
    form.TileListClick(words.value(1).toInt());
    return "selected";
  }
  QAction* const items[] = {form.CopyMenu, form.PasteMenu, form.PasteAsNewMenu};
  const QByteArray names[] = {"copy", "paste", "pasteasnew"};
  for (int i = 0; i < 3; ++i) {
    if (command == names[i]) return "done " + QByteArray::number(Choose(form, items[i]));
  }
  if (command == "state") {
    const kestrova::TileSet& tiles = form.Tiles();
    return "state " + QByteArray::number(qulonglong{tiles.Count()}) + ' ' +
           QByteArray::number(qulonglong{tiles.Current()}) + ' ' +
           QByteArray::number(tiles.Saved()) + ' ' +
           kestrova::test::Bytes(tiles.CurrentTileData()).toHex();
  }
  if (command == "formats") {
    QByteArrayList encoded;
    if (const QMimeData* data = clipboard->mimeData()) {
      for (const QString& format : data->formats()) encoded << format.toUtf8().toBase64();
    }
    return "formats " + encoded.join(',');
  }
  if (command == "data") {
    const QString format = Unbase64(words.value(1));
    const QMimeData* data = clipboard->mimeData();
    const bool present = data && data->hasFormat(format);
    return "data " + QByteArray::number(present) + ' ' +
           (present ? data->data(format).toBase64() : QByteArray());
  }
  if (command == "offer") {
    auto* data = new QMimeData;
    data->setData(Unbase64(words.value(1)), QByteArray::fromBase64(words.value(2)));
    clipboard->setMimeData(data);
    return "offered";
  }
  if (command == "await") {
    const int wanted = words.value(1).toInt();
    const QString format = Unbase64(words.value(2));
    (void)QTest::qWaitFor(
        [&] {
          const QMimeData* data = clipboard->mimeData();
          return changes >= wanted && (format.isEmpty() || (data && data->hasFormat(format)));
        },
        20000);
    return "changes " + QByteArray::number(changes);
  }
  if (command == "picture") {
    clipboard->setImage(kestrova::TileImage(kestrova::test::PatternTile(4)));
    return "offered";
  }
  return "error unknown command " + command;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] { ++changes; });
  TMainForm form;
  // The test's own window keeps the keyboard.
  form.setAttribute(Qt::WA_ShowWithoutActivating);
  form.show();

  QByteArray pending;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      input.setEnabled(false);
      QApplication::exit(0);
      return;
    }
    pending.append(buffer, got);
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
      const QByteArray line = pending.left(end).trimmed();
      pending.remove(0, end + 1);
      if (line == "quit") {
        input.setEnabled(false);
        QApplication::exit(0);
        return;
      }
      QByteArray reply;
      form.Run([&] { reply = Run(form, line); });
      Reply(reply.isEmpty() ? QByteArray("error the command failed") : reply);
    }
  });
  Reply("ready");
  return QApplication::exec();
}
