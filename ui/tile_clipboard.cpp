#include "kestrova/tile_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "kestrova/pictures.h"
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

namespace {

// The encoded picture type a paste reads: the lossless types drawing programs
// and browsers offer first, then any other picture type, vector drawings
// (which are refused) last. Empty when there is none.
QString PictureType(const QMimeData& data) {
  static const char* const kPreferred[] = {"image/png",      "image/bmp", "image/x-bmp",
                                           "image/x-ms-bmp", "image/gif", "image/tiff"};
  const QStringList formats = data.formats();
  for (const char* type : kPreferred) {
    for (const QString& format : formats)
      if (format.compare(QLatin1String(type), Qt::CaseInsensitive) == 0) return format;
  }
  QString vector;
  for (const QString& format : formats) {
    if (!format.startsWith(QLatin1String("image/"), Qt::CaseInsensitive)) continue;
    if (!format.contains(QLatin1String("svg"), Qt::CaseInsensitive)) return format;
    if (vector.isEmpty()) vector = format;
  }
  return vector;
}

}  // namespace

bool ClipboardHasTileOrPicture() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data &&
         (data->hasFormat(TileMimeFormat()) || data->hasImage() || !PictureType(*data).isEmpty());
}

namespace {

// What the clipboard offers a paste now; with a whole tile under the tile
// format no picture is fetched.
ClipboardContent ClipboardNow() {
  ClipboardContent content;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return content;
  if (data->hasFormat(TileMimeFormat())) {
    content.tileBytes = data->data(TileMimeFormat());
    if (content.tileBytes->size() >= static_cast<qsizetype>(kTileBytes)) return content;
  }
  // Picture bytes that are gone by now, or Qt's image of nothing, are no
  // picture: the paste does nothing, as for a tile that is gone.
  if (const QString type = PictureType(*data); !type.isEmpty()) {
    QByteArray bytes = data->data(type);
    if (!bytes.isEmpty()) {
      content.pictureBytes = std::move(bytes);
      content.pictureType = type.toLower().toStdString();
    }
  }
  if (!content.pictureBytes && data->hasImage()) {
    QImage image = qvariant_cast<QImage>(data->imageData());
    if (!image.isNull()) content.image = std::move(image);
  }
  return content;
}

}  // namespace

std::vector<Tile> TilesFromClipboard() {
  return PastedTiles(ClipboardNow());
}

void CopyPixelsToClipboard(const Pixels& pixels) {
  QImage image(pixels.width, pixels.height, QImage::Format_Indexed8);
  if (image.isNull()) throw std::bad_alloc();
  QList<QRgb> table;
  for (ColorIndex i = 0; i < 4; ++i) table.push_back(PaletteColor(i).rgb());
  image.setColorTable(table);
  for (int y = 0; y < pixels.height; ++y) {
    uchar* row = image.scanLine(y);
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint8_t value = pixels.At(x, y);
      row[x] = value == kNoPixel ? 0 : value;
    }
  }
  auto* data = new QMimeData;
  data->setImageData(image);
  QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it now
}

std::optional<ClipboardPixels> PixelsFromClipboard(int maxWidth, int maxHeight) {
  const ClipboardContent content = ClipboardNow();
  ClipboardPixels taken;
  if (content.tileBytes && content.tileBytes->size() >= static_cast<qsizetype>(kTileBytes)) {
    const Tile tile = PastedTiles(content).front();
    Pixels& pixels = taken.pixels;
    pixels.width = std::clamp(maxWidth, 0, kTileSide);
    pixels.height = std::clamp(maxHeight, 0, kTileSide);
    for (int y = 0; y < pixels.height; ++y)
      for (int x = 0; x < pixels.width; ++x) pixels.values.push_back(GetPixel(tile, x, y));
    taken.wholeWidth = taken.wholeHeight = kTileSide;
    return taken;
  }
  const QImage picture = PastedPicture(content);
  if (picture.isNull()) return std::nullopt;
  taken.pixels = PictureGrays(picture, maxWidth, maxHeight);
  taken.wholeWidth = picture.width();
  taken.wholeHeight = picture.height();
  return taken;
}

}  // namespace kestrova
