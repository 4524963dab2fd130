#include "kestrova/tile_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

#include "kestrova/render.h"

namespace kestrova {

QString TileMimeFormat() {
#ifdef Q_OS_WIN
  return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(kTileFormatName);
#else
  return QString::fromLatin1(kTileFormatName);
#endif
}

void CopyTileToClipboard(const Tile& tile) {
  auto* data = new QMimeData;
  data->setData(TileMimeFormat(),
                QByteArray(reinterpret_cast<const char*>(tile.data()), kTileBytes));
  data->setImageData(TileImage(tile));
  QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it now
}

bool ClipboardHasTile() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasFormat(TileMimeFormat());
}

std::optional<Tile> TileFromClipboard() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasFormat(TileMimeFormat())) return std::nullopt;
  const QByteArray bytes = data->data(TileMimeFormat());
  if (bytes.size() < static_cast<qsizetype>(kTileBytes)) return std::nullopt;
  Tile tile;
  std::memcpy(tile.data(), bytes.constData(), kTileBytes);
  return tile;
}

}  // namespace kestrova
