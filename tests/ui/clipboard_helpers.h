// Tiles and window steps shared by the clipboard tests and the second editor
// process that the X11 clipboard test talks to.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "kestrova/main_form.h"
#include "kestrova/tile.h"

namespace kestrova::test {

// An irregular tile with every colour in it; each seed gives another one, and
// neither plane is a copy of the other.
inline Tile PatternTile(unsigned seed) {
  Tile tile{};
  for (unsigned i = 0; i < kTileBytes; ++i) {
    tile[i] = static_cast<std::uint8_t>((i * 29u + seed * 71u + 5u) ^ (i * seed >> 1) ^ (i << 3));
  }
  return tile;
}

inline QByteArray Bytes(const Tile& tile) {
  return QByteArray(reinterpret_cast<const char*>(tile.data()), kTileBytes);
}

// Opens a tile file through File > Open with nothing unsaved, answering the
// dialog as a user does: its folder, the name typed, Return. Any other modal
// window is closed. False when the dialog did not take the file.
inline bool OpenThroughDialog(TMainForm& form, const QString& path) {
  bool taken = false;
  QTimer answer;
  answer.setInterval(5);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name) {
      modal->close();
      return;
    }
    const QFileInfo info(path);
    dialog->setDirectory(info.absolutePath());
    name->setFocus(Qt::TabFocusReason);
    name->setText(info.fileName());
    QTest::keyClick(name, Qt::Key_Return);
    taken = !dialog->isVisible();
    if (!taken) dialog->reject();
  });
  answer.start();
  form.OpenMenuClick();
  return taken;
}

}  // namespace kestrova::test
