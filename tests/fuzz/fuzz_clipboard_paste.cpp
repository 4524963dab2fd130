// Feeds arbitrary clipboard content to what a paste takes from it. The first
// byte says which parts are there (a block under the tile format, picture
// bytes, a decoded picture) and the MIME type of the picture bytes; the
// second how many of the remaining bytes are the block, the rest being the
// picture's bytes. A decoded picture is made from the picture's bytes too:
// its format and size from their first five, its pixels from the others.
//
// What comes back must be one tile, the block's first 64 bytes, when the
// block holds 64 or more; else at least one tile and no more than a picture
// within the limits holds when there is a picture, exactly its cells (after
// putting it on white) for a decoded one; else nothing. Anything refused is
// refused with BadPicture naming the picture's type, or nothing for a decoded
// picture. Qt decodes uninstrumented, as in fuzz_picture_import.
#include <QImage>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kestrova/errors.h"
#include "kestrova/pictures.h"

#include "fuzz_support.h"

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

using kestrova::fuzz::Check;

constexpr const char* kTypes[] = {"image/png",      "image/bmp",     "image/gif",  "image/jpeg",
                                  "image/x-ms-bmp", "image/svg+xml", "text/plain", ""};

constexpr QImage::Format kFormats[] = {QImage::Format_Mono,
                                       QImage::Format_Indexed8,
                                       QImage::Format_RGB32,
                                       QImage::Format_ARGB32,
                                       QImage::Format_ARGB32_Premultiplied,
                                       QImage::Format_RGB16,
                                       QImage::Format_Grayscale8,
                                       QImage::Format_RGBA64};

// The largest decoded picture made, in pixels: enough to pass the limit on a
// side (16385 x 64), not so many that making and cutting it is slow.
constexpr std::size_t kMaxMadePixels = std::size_t{1} << 20;

// A picture whose format and size the first five bytes give (nothing for a
// ninth format), and whose pixels and colour table repeat the others.
QImage MadeImage(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return {};
  const std::size_t which = data[0] % (std::size(kFormats) + 1);
  if (which == std::size(kFormats)) return {};
  const int width = 1 + ((data[1] | (data[2] << 8)) % 20000);
  int height = 1 + ((data[3] | (data[4] << 8)) % 20000);
  height = std::min<int>(height, static_cast<int>(std::max<std::size_t>(
                                     1, kMaxMadePixels / static_cast<std::size_t>(width))));
  QImage image(width, height, kFormats[which]);
  Check(!image.isNull());
  const std::uint8_t* pixels = data + 5;
  const std::size_t count = size - 5;
  if (count == 0) {
    image.fill(0);
    return image;
  }
  if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_Indexed8) {
    QList<QRgb> table;
    const int colours = image.format() == QImage::Format_Mono ? 2 : 1 + pixels[0] % 256;
    for (int i = 0; i < colours; ++i) {
      std::uint32_t rgba = 0;
      for (int k = 0; k < 4; ++k)
        rgba = (rgba << 8) | pixels[(static_cast<std::size_t>(i) * 4 + k) % count];
      table.push_back(rgba);
    }
    image.setColorTable(table);
  }
  // Each row the pixels' bytes again from where the last row left off.
  const auto rowBytes = static_cast<std::size_t>(image.bytesPerLine());
  std::vector<std::uint8_t> cycle(rowBytes + count);
  for (std::size_t i = 0; i < cycle.size(); ++i) cycle[i] = pixels[i % count];
  for (int y = 0; y < image.height(); ++y) {
    const std::size_t from = static_cast<std::size_t>(y) * rowBytes % count;
    std::memcpy(image.scanLine(y), cycle.data() + from, rowBytes);
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(Quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  if (size < 2) return 0;
  const std::uint8_t parts = data[0];
  const bool hasBlock = parts & 1u, hasBytes = parts & 2u, hasImage = parts & 4u;
  const std::string type = kTypes[(parts >> 3) & 7u];
  const std::uint8_t* rest = data + 2;
  const std::size_t restSize = size - 2;
  const std::size_t blockSize = hasBlock ? std::min<std::size_t>(data[1], restSize) : 0;
  const std::uint8_t* picture = rest + blockSize;
  const std::size_t pictureSize = restSize - blockSize;

  ClipboardContent content;
  if (hasBlock) {
    content.tileBytes =
        QByteArray(reinterpret_cast<const char*>(rest), static_cast<qsizetype>(blockSize));
  }
  if (hasBytes) {
    content.pictureBytes =
        QByteArray(reinterpret_cast<const char*>(picture), static_cast<qsizetype>(pictureSize));
    content.pictureType = type;
  }
  if (hasImage) content.image = MadeImage(picture, pictureSize);

  std::vector<Tile> tiles;
  try {
    tiles = PastedTiles(content);
  } catch (const BadPicture& error) {
    Check(!(hasBlock && blockSize >= kTileBytes));
    Check(hasBytes || hasImage);
    Check(*error.what() != '\0');
    Check(error.Path() == (hasBytes ? type : std::string()));
    return 0;
  }

  if (hasBlock && blockSize >= kTileBytes) {
    Check(tiles.size() == 1);
    Check(std::memcmp(tiles[0].data(), rest, kTileBytes) == 0);
    return 0;
  }
  if (!hasBytes && !hasImage) {
    Check(tiles.empty());
    return 0;
  }
  // At most a sheet of the largest set with its last row of 1024 cells.
  Check(!tiles.empty());
  Check(tiles.size() < kMaxPictureTiles + kMaxPictureSide / 16);
  if (hasBytes) {
    Check(type.starts_with("image/"));
    return 0;
  }
  const QImage& image = *content.image;
  Check(!image.isNull() && image.width() <= kMaxPictureSide && image.height() <= kMaxPictureSide);
  const auto across = static_cast<std::size_t>(std::max(image.width(), 16) / 16);
  const auto down = static_cast<std::size_t>(std::max(image.height(), 16) / 16);
  Check(across * (down - 1) < kMaxPictureTiles);
  Check(tiles.size() == across * down);
  return 0;
}
