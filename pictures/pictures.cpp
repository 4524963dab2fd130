#include "kestrova/pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "jpeg.h"
#include "kestrova/file_io.h"
#include "kestrova/render.h"
#include "pnm.h"
#include "whole_picture.h"

#include <zlib.h>

namespace kestrova {

BadPicture::BadPicture(std::string path, const std::string& description)
    : FileError(std::move(path), description) {}

namespace {

// The most a decoded picture may take, in megabytes, for Qt to allocate it.
// The largest picture imported (about 17 million pixels) takes 68 MiB at 32
// bits a pixel and twice that at 64 (a 16-bit PNG), more than Qt's own
// default of 128. A header that announces more pixels is refused on the
// header anyway; this holds where the size is only known while decoding.
constexpr int kAllocationLimitMb = 256;

// Luminance times 1000, so that the weights 0.299, 0.587 and 0.114 are whole
// numbers and the comparisons exact.
constexpr int kWhiteFrom = 223500;  // halfway between 255 and 192
constexpr int kSilverFrom = 160000;
constexpr int kGrayFrom = 64000;

ColorIndex NearestGray(QRgb pixel) {
  if (qAlpha(pixel) < 128) return 0;
  const int luminance = 299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel);
  if (luminance >= kWhiteFrom) return 0;
  if (luminance >= kSilverFrom) return 1;
  if (luminance >= kGrayFrom) return 2;
  return 3;
}

// The same rule on channels of 16 bits, from their own values: a channel c of
// 0..65535 is c * 255 / 65535 on the scale above, so 255 times the luminance
// is set against 65535 times each threshold, exactly. An 8-bit channel v
// widened to 16 bits (v * 257) falls where v falls; of the 16-bit values in
// between, none is rounded across a threshold.
ColorIndex NearestGray16(std::uint64_t red, std::uint64_t green, std::uint64_t blue,
                         std::uint64_t alpha) {
  constexpr std::uint64_t kMax = 65535;
  if (alpha * 255 < 128 * kMax) return 0;
  const std::uint64_t luminance = (299 * red + 587 * green + 114 * blue) * 255;
  if (luminance >= kWhiteFrom * kMax) return 0;
  if (luminance >= kSilverFrom * kMax) return 1;
  if (luminance >= kGrayFrom * kMax) return 2;
  return 3;
}

struct TileHash {
  std::size_t operator()(const Tile& tile) const {
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(tile.data()), tile.size()));
  }
};

// What decides which cells are kept, in reading order.
class CellFilter {
 public:
  CellFilter(const ImportOptions& options, std::span<const Tile> existing, ImportResult& result)
      : options_(options), result_(result) {
    if (options_.skipDuplicates) seen_.insert(existing.begin(), existing.end());
  }

  // Cells after the first `limit` are left out, as the white cells after the
  // last tile of a sheet.
  void Limit(std::size_t limit) { limit_ = limit; }

  void Offer(const Tile& tile) {
    if (offered_++ >= limit_) return;
    if (options_.skipBlank && tile == BlankTile()) {
      ++result_.skippedBlank;
      return;
    }
    if (options_.skipDuplicates && !seen_.insert(tile).second) {
      ++result_.skippedDuplicates;
      return;
    }
    result_.tiles.push_back(tile);
  }

 private:
  const ImportOptions& options_;
  ImportResult& result_;
  std::size_t limit_ = SIZE_MAX;
  std::size_t offered_ = 0;
  std::unordered_set<Tile, TileHash> seen_;
};

// Formats with more than 8 bits a channel, read at 16 bits so that none of
// their values is rounded before its gray is chosen.
bool HasDeepChannels(QImage::Format format) {
  switch (format) {
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
      return true;
    default:
      return false;
  }
}

// A picture read a row of grays at a time, in the form its grays are decided
// on: an indexed picture through its colour table, one colour at a time; a
// 16-bit gray one from its values; one with more than 8 bits a channel as
// 16-bit colour, and any other as 32-bit colour, both with straight (not
// premultiplied) alpha.
class GrayRows {
 public:
  explicit GrayRows(const QImage& image) : image_(image) {
    const QImage::Format format = image.format();
    if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
      image_ = image.convertToFormat(QImage::Format_Indexed8);
    } else if (format == QImage::Format_Grayscale16) {
      form_ = Form::Gray16;
    } else if (HasDeepChannels(format)) {
      form_ = Form::Rgba64;
      if (format != QImage::Format_RGBA64) image_ = image.convertToFormat(QImage::Format_RGBA64);
    } else if (format != QImage::Format_Indexed8 && format != QImage::Format_RGB32 &&
               format != QImage::Format_ARGB32) {
      image_ = image.convertToFormat(QImage::Format_ARGB32);
    }
    if (image_.isNull()) throw std::bad_alloc();
    if (image_.format() == QImage::Format_Indexed8) {
      form_ = Form::Indexed;
      // An index past the colour table (which Qt would draw as transparent)
      // is white too.
      const QList<QRgb> table = image_.colorTable();
      for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i)
        colors_[static_cast<std::size_t>(i)] = NearestGray(table[i]);
    }
  }

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }

  // The grays of `count` pixels of row y: those at 0, step, 2 x step...
  void Row(int y, int step, int count, ColorIndex* out) {
    WithRow(y, step, [&](auto gray) {
      for (int i = 0; i < count; ++i) out[i] = gray(i);
    });
  }

  // Calls use(gray) once, where gray(i) is the gray of pixel i x step of row
  // y: each form's loop is compiled on its own.
  template <typename Use>
  void WithRow(int y, int step, Use use) {
    // Every pixel, the common case, without the multiplication.
    if (step == 1) {
      ReadRow(y, std::integral_constant<int, 1>(), use);
    } else {
      ReadRow(y, step, use);
    }
  }

 private:
  template <typename Step, typename Use>
  void ReadRow(int y, Step step, Use use) {
    const uchar* line = image_.constScanLine(y);
    switch (form_) {
      case Form::Indexed:
        use([&](int i) { return colors_[line[i * step]]; });
        break;
      case Form::Gray16: {
        const auto* values = reinterpret_cast<const quint16*>(line);
        use([&](int i) {
          const std::uint64_t v = values[i * step];
          return NearestGray16(v, v, v, 65535);
        });
        break;
      }
      case Form::Rgba64: {
        // Neighbouring pixels mostly share their colour.
        const auto* pixels = reinterpret_cast<const QRgba64*>(line);
        use([&](int i) {
          const QRgba64 pixel = pixels[i * step];
          if (pixel != last64_) {
            last64_ = pixel;
            lastColor64_ = NearestGray16(pixel.red(), pixel.green(), pixel.blue(), pixel.alpha());
          }
          return lastColor64_;
        });
        break;
      }
      case Form::Argb32: {
        const auto* pixels = reinterpret_cast<const QRgb*>(line);
        use([&](int i) {
          const QRgb pixel = pixels[i * step];
          if (pixel != last32_) {
            last32_ = pixel;
            lastColor32_ = NearestGray(pixel);
          }
          return lastColor32_;
        });
        break;
      }
    }
  }

 private:
  enum class Form { Indexed, Gray16, Rgba64, Argb32 };
  QImage image_;
  Form form_ = Form::Argb32;
  std::array<ColorIndex, 256> colors_{};
  QRgb last32_ = 0;
  ColorIndex lastColor32_ = NearestGray(0);
  QRgba64 last64_ = QRgba64::fromRgba64(0);
  ColorIndex lastColor64_ = NearestGray16(0, 0, 0, 0);
};

// Cuts whole cells of 16 x 16 tile pixels, each tile pixel the top left pixel
// of a square of scale x scale, one row of cells at a time, and offers them in
// reading order.
void CutCells(GrayRows& rows, const ImportResult& grid, int scale, CellFilter& filter) {
  const auto across = static_cast<std::size_t>(grid.cellsAcross);
  std::vector<Tile> row(across);
  for (int cy = 0; cy < grid.cellsDown; ++cy) {
    for (int y = 0; y < kTileSide; ++y) {
      const auto at = static_cast<std::size_t>(2 * y);
      rows.WithRow((cy * kTileSide + y) * scale, scale, [&](auto gray) {
        for (std::size_t cx = 0; cx < across; ++cx) {
          unsigned light = 0, dark = 0;
          const int left = static_cast<int>(cx) * kTileSide;
          for (int x = 0; x < kTileSide; ++x) {
            const ColorIndex color = gray(left + x);
            light = (light << 1) | (color & 1u);
            dark = (dark << 1) | (color >> 1);
          }
          Tile& tile = row[cx];
          tile[at] = static_cast<std::uint8_t>(light >> 8);
          tile[at + 1] = static_cast<std::uint8_t>(light);
          tile[kPlaneBytes + at] = static_cast<std::uint8_t>(dark >> 8);
          tile[kPlaneBytes + at + 1] = static_cast<std::uint8_t>(dark);
        }
      });
    }
    for (const Tile& tile : row) filter.Offer(tile);
  }
}

// What a sheet Kestrova wrote says of itself: its tile count and scale.
struct SheetRecord {
  std::size_t tiles = 0;
  int scale = 1;
};

std::optional<SheetRecord> RecordOf(const QImage& image) {
  bool tilesOk = false, scaleOk = false;
  const qulonglong tiles = image.text(QLatin1String(kSheetTilesKey)).toULongLong(&tilesOk);
  const int scale = image.text(QLatin1String(kSheetScaleKey)).toInt(&scaleOk);
  if (!tilesOk || !scaleOk || tiles == 0 || tiles > kMaxPictureTiles || scale < 1 ||
      scale > kMaxSheetScale) {
    return std::nullopt;
  }
  return SheetRecord{static_cast<std::size_t>(tiles), scale};
}

// Whether the picture is still the sheet its record describes, as image
// editors keep the record whatever they do to the picture: exactly as many
// rows of cells as the count needs in as many columns as the width holds, at
// the scale; the cells after the last tile white; each square of
// scale x scale pixels one gray.
bool StillTheSheet(GrayRows& rows, const SheetRecord& record) {
  const int cell = kTileSide * record.scale;
  const int width = rows.Width(), height = rows.Height();
  if (width % cell != 0 || height % cell != 0) return false;
  const auto columns = static_cast<std::size_t>(width / cell);
  const auto cellRows = static_cast<std::size_t>(height / cell);
  if (columns == 0 || cellRows != (record.tiles + columns - 1) / columns) return false;
  // The white cells after the last tile, at the right of the last row.
  const int lastRowTop = height - cell;
  const int whiteFrom = static_cast<int>(record.tiles - (cellRows - 1) * columns) * cell;
  const int scale = record.scale;
  std::vector<ColorIndex> line(static_cast<std::size_t>(width));
  std::vector<ColorIndex> squareTop(line.size());
  for (int y = scale == 1 ? lastRowTop : 0; y < height; ++y) {
    rows.Row(y, 1, width, line.data());
    if (scale > 1) {
      for (int x = 0; x < width; ++x) {
        if (line[static_cast<std::size_t>(x)] != line[static_cast<std::size_t>(x - x % scale)])
          return false;
      }
      if (y % scale == 0) {
        squareTop = line;
      } else if (line != squareTop) {
        return false;
      }
    }
    if (y >= lastRowTop &&
        std::any_of(line.begin() + whiteFrom, line.end(), [](ColorIndex c) { return c != 0; }))
      return false;
  }
  return true;
}

// Refuses a picture of that size when it is too large to import.
void CheckNotTooLarge(const std::string& path, QSize size) {
  const int across = size.width() / kTileSide, down = size.height() / kTileSide;
  const auto cellsAboveTheLastRow =
      static_cast<std::size_t>(across) * static_cast<std::size_t>(std::max(down - 1, 0));
  if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
      cellsAboveTheLastRow >= kMaxPictureTiles) {
    throw BadPicture(path, "The picture is too large: " + std::to_string(size.width()) + " x " +
                               std::to_string(size.height()) +
                               " pixels. Kestrova imports at most " +
                               std::to_string(kMaxPictureSide) + " pixels on a side and " +
                               std::to_string(kMaxPictureTiles) + " tiles");
  }
}

// Refuses a picture of that size: too large to import, or smaller than a tile.
void CheckPictureSize(const std::string& path, QSize size) {
  CheckNotTooLarge(path, size);
  if (size.width() < kTileSide || size.height() < kTileSide) {
    throw BadPicture(path, "The picture is smaller than one tile (" + std::to_string(kTileSide) +
                               " x " + std::to_string(kTileSide) + " pixels)");
  }
}

void LimitAllocation() {
  // Once for the process: the limit is Qt's, shared by every reader.
  static const bool done = [] {
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    return true;
  }();
  (void)done;
}

// Formats drawn rather than decoded, whose plugins paint text through fonts
// and so need a QGuiApplication; a tile picture is no drawing anyway.
bool IsVectorFormat(const QByteArray& format) {
  return format == "svg" || format == "svgz" || format == "pdf";
}

// The formats read, each one whose damage is told: Qt's decoders refuse a
// PNG, an ICO or CUR and an XPM when they are cut short; BMP, GIF and XPM
// rows, which Qt decodes whole or not, are checked here before they are
// decoded; JPEG and the portable bitmaps are decoded here. Other formats a plugin may bring (XBM,
// TIFF, WebP, TGA...) are refused rather than taken on trust.
bool ReadsFormat(const QByteArray& format) {
  for (const char* known :
       {"png", "bmp", "gif", "jpeg", "pbm", "pgm", "ppm", "ico", "cur", "xpm"}) {
    if (format == known) return true;
  }
  return false;
}

// Refuses bytes in which some of the picture is missing, for the formats
// whose decoder in Qt would not.
void CheckWhole(const QByteArray& format, const QByteArray& bytes, const std::string& path) {
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size()));
  std::optional<std::string> missing;
  if (format == "bmp") {
    missing = detail::MissingBmpPart(data);
  } else if (format == "gif") {
    missing = detail::MissingGifPart(data);
  } else if (format == "jpeg") {
    missing = detail::MissingJpegPart(data);
  } else if (format == "xpm") {
    missing = detail::MissingXpmPart(data);
  }
  if (missing) {
    throw BadPicture(path,
                     "The " + format.toUpper().toStdString() + " picture is damaged: " + *missing);
  }
}

// Refuses a PNG with a chunk other than the pixel data that announces more
// bytes than follow it. libpng allocates such a chunk's announced length
// before it reads it, up to 2 GiB, which would be read from a few bytes; the
// pixel data it reads piece by piece, so a cut picture still says what is
// wrong with it when it is decoded.
void CheckPngChunks(const QByteArray& bytes, const std::string& path) {
  const auto size = static_cast<std::uint64_t>(bytes.size());
  auto byte = [&bytes](std::uint64_t at) {
    return static_cast<std::uint32_t>(
        static_cast<unsigned char>(bytes[static_cast<qsizetype>(at)]));
  };
  for (std::uint64_t at = 8; at + 8 <= size;) {
    const std::uint32_t length =
        byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    const QByteArray type = bytes.mid(static_cast<qsizetype>(at + 4), 4);
    if (type == "IEND") return;
    if (type != "IDAT" && length + std::uint64_t{12} > size - at) {
      throw BadPicture(path, "The PNG picture is damaged: a part of it runs past its end");
    }
    at += length + std::uint64_t{12};
  }
}

// Decodes picture bytes, deciding the format by the content; refuses what is
// too large on the header, before decoding. `path` only names the picture in
// the errors.
QImage DecodeBytes(const QByteArray& bytes, const std::string& path) {
  if (bytes.isEmpty()) throw BadPicture(path, "The picture is empty");
  if (static_cast<std::uint64_t>(bytes.size()) > kMaxPictureFileBytes) {
    throw BadPicture(path, "The picture is too large to read (more than " +
                               std::to_string(kMaxPictureFileBytes >> 20) + " MiB)");
  }
  LimitAllocation();
  // The portable bitmaps are read by Kestrova's own decoder, whole or not at
  // all, header included.
  const auto checkSize = [&path](QSize size) { CheckNotTooLarge(path, size); };
  if (std::optional<detail::Pnm> pnm =
          detail::DecodePnm(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())),
                            checkSize)) {
    if (pnm->image.isNull()) {
      throw BadPicture(path,
                       std::string("The ") + pnm->format + " picture is damaged: " + pnm->problem);
    }
    return pnm->image;
  }
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  // A reader on a device without a name decides the format by the content.
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  if (format.isEmpty() || IsVectorFormat(format))
    throw BadPicture(path, "Not a picture Kestrova can read");
  if (!ReadsFormat(format)) {
    const std::string name = format.toUpper().toStdString();
    throw BadPicture(path, "Kestrova does not read " + name +
                               " pictures, as it cannot tell a damaged one from a whole one");
  }
  if (format == "png") CheckPngChunks(bytes, path);
  // Too large by the size in the header, where the format tells it without
  // decoding; then by the size decoded, which may differ from what a header
  // announced.
  const QSize announced = reader.size();
  if (announced.isValid()) CheckNotTooLarge(path, announced);
  // Qt tells a GIF's size by its first frame, but decodes it onto the whole
  // screen the header declares, which may be far larger.
  if (format == "gif" && bytes.size() >= 10) {
    auto word = [&bytes](int at) {
      return static_cast<unsigned char>(bytes[at]) |
             (static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    CheckNotTooLarge(path, QSize(word(6), word(8)));
  }

  CheckWhole(format, bytes, path);

  if (format == "jpeg") {
    detail::Jpeg jpeg =
        detail::DecodeJpeg(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())),
                           checkSize);
    if (jpeg.image.isNull()) {
      throw BadPicture(path, std::string("The JPEG picture ") +
                                 (jpeg.unreadable ? "could not be read: " : "is damaged: ") +
                                 jpeg.problem);
    }
    return jpeg.image;
  }

  QImage image;
  if (!reader.read(&image)) {
    throw BadPicture(path, "The " + format.toUpper().toStdString() +
                               " picture could not be read: " + reader.errorString().toStdString());
  }
  CheckNotTooLarge(path, image.size());
  return image;
}

QImage ReadPictureFile(const std::string& path) {
  const InputFile file(path);
  const std::uint64_t fileSize = file.Size();
  if (fileSize == 0) throw BadPicture(path, "The file is empty");
  if (fileSize > kMaxPictureFileBytes) {
    throw BadPicture(path, "The file is too large for a picture (more than " +
                               std::to_string(kMaxPictureFileBytes >> 20) + " MiB)");
  }
  QByteArray bytes(static_cast<qsizetype>(fileSize), Qt::Uninitialized);
  file.ReadAt(0, static_cast<std::size_t>(fileSize), reinterpret_cast<std::uint8_t*>(bytes.data()));
  QImage image = DecodeBytes(bytes, path);
  CheckPictureSize(path, image.size());
  return image;
}

void CheckSheet(std::size_t tileCount, int columns, int scale) {
  if (tileCount == 0) throw std::invalid_argument("There are no tiles to put in a picture");
  if (tileCount > kMaxPictureTiles)
    throw TooManyTiles(tileCount, kMaxPictureTiles, "A picture sheet");
  if (columns < 1)
    throw std::invalid_argument("A picture sheet needs at least one column, not " +
                                std::to_string(columns));
  if (scale < 1 || scale > kMaxSheetScale) {
    throw std::invalid_argument("The scale of a picture sheet is 1 to " +
                                std::to_string(kMaxSheetScale) + ", not " + std::to_string(scale));
  }
  const std::size_t rows =
      (tileCount + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
  const auto cellSide = static_cast<std::size_t>(kTileSide * scale);
  const std::size_t width = static_cast<std::size_t>(columns) * cellSide;
  const std::size_t height = rows * cellSide;
  if (width > static_cast<std::size_t>(kMaxPictureSide) ||
      height > static_cast<std::size_t>(kMaxPictureSide)) {
    throw std::invalid_argument(std::to_string(tileCount) + " tiles in " + std::to_string(columns) +
                                (columns == 1 ? " column" : " columns") + " at scale " +
                                std::to_string(scale) + " make a picture of " +
                                std::to_string(width) + " x " + std::to_string(height) +
                                " pixels; a picture sheet is at most " +
                                std::to_string(kMaxPictureSide) + " pixels on a side");
  }
}

// Appends text to out escaped for an XML attribute value in double quotes.
// Refuses what XML 1.0 cannot hold at all: bytes that are not UTF-8, and
// control characters other than tab, line feed and carriage return (which
// are written as references, so that reading the attribute keeps them).
void AppendXmlAttribute(std::string& out, std::string_view text, std::string_view what) {
  auto refuse = [&] {
    throw std::invalid_argument("The " + std::string(what) + " cannot be written in XML");
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&apos;";
          break;
        case '\t':
          out += "&#9;";
          break;
        case '\n':
          out += "&#10;";
          break;
        case '\r':
          out += "&#13;";
          break;
        default:
          if (c < 0x20) refuse();
          out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // A multi-byte sequence: its length, the smallest code point it may
    // encode, then the continuation bytes.
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2, code = c & 0x1Fu, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, code = c & 0x0Fu, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, code = c & 0x07u, least = 0x10000;
    } else {
      refuse();
    }
    if (i + length > text.size()) refuse();
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) refuse();
      code = (code << 6) | (next & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < least || code > 0x10FFFF || surrogate || code == 0xFFFE || code == 0xFFFF) refuse();
    out.append(text.substr(i, length));
    i += length;
  }
}

// A sheet's PNG, written here rather than by Qt, whose writer cannot make the
// 2-bit indexed picture four colours need (it writes a byte a pixel).
class SheetPng {
 public:
  SheetPng() {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bytes_.assign(std::begin(kSignature), std::end(kSignature));
  }

  // A chunk whose data is already at the end of the bytes, after the room
  // left for its length and type by Begin().
  std::size_t Begin(const char (&type)[5]) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + 8);
    std::memcpy(bytes_.data() + at + 4, type, 4);
    return at;
  }
  void End(std::size_t at) {
    const std::size_t length = bytes_.size() - at - 8;
    if (length > 0x7FFFFFFFu) throw std::length_error("A PNG chunk cannot be that long");
    PutBig32(at, static_cast<std::uint32_t>(length));
    const uLong crc = ::crc32_z(::crc32_z(0, nullptr, 0), bytes_.data() + at + 4, length + 4);
    bytes_.resize(bytes_.size() + 4);
    PutBig32(bytes_.size() - 4, static_cast<std::uint32_t>(crc));
  }
  void Chunk(const char (&type)[5], std::span<const std::uint8_t> data) {
    const std::size_t at = Begin(type);
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    End(at);
  }
  // A tEXt chunk: Latin-1 keyword and text.
  void Text(std::string_view key, std::string_view text) {
    const std::size_t at = Begin("tEXt");
    bytes_.insert(bytes_.end(), key.begin(), key.end());
    bytes_.push_back(0);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    End(at);
  }

  std::vector<std::uint8_t>& Bytes() { return bytes_; }

  static void Big32(std::uint8_t* out, std::uint32_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
  }

 private:
  void PutBig32(std::size_t at, std::uint32_t value) { Big32(bytes_.data() + at, value); }

  std::vector<std::uint8_t> bytes_;
};

// The deflate stream of a PNG's picture data, freed whatever happens.
class Deflater {
 public:
  explicit Deflater(int level) {
    if (::deflateInit(&stream_, level) != Z_OK) throw std::bad_alloc();
  }
  ~Deflater() { ::deflateEnd(&stream_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  std::size_t Bound(std::size_t input) { return ::deflateBound(&stream_, input); }

  // Compresses input onto out from `used` on, making room as it needs it.
  void Run(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& out, std::size_t& used,
           int flush) {
    stream_.next_in = const_cast<Bytef*>(input.data());
    stream_.avail_in = static_cast<uInt>(input.size());
    for (;;) {
      if (out.size() - used < kMinRoom) out.resize(std::max(out.size() * 2, used + kMinRoom));
      const std::size_t room =
          std::min<std::size_t>(out.size() - used, std::numeric_limits<uInt>::max());
      stream_.next_out = out.data() + used;
      stream_.avail_out = static_cast<uInt>(room);
      const int result = ::deflate(&stream_, flush);
      used += room - stream_.avail_out;
      if (result == Z_STREAM_END) return;
      if (result != Z_OK && result != Z_BUF_ERROR)
        throw std::runtime_error("Could not compress the picture");
      if (flush != Z_FINISH && stream_.avail_in == 0 && stream_.avail_out != 0) return;
    }
  }

 private:
  static constexpr std::size_t kMinRoom = 1 << 16;
  z_stream stream_{};
};

// Each byte's bits spread to every other bit: bit i to bit 2i.
constexpr std::array<std::uint16_t, 256> kSpreadBits = [] {
  std::array<std::uint16_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    for (unsigned i = 0; i < 8; ++i)
      table[b] |= static_cast<std::uint16_t>(((b >> i) & 1u) << (2 * i));
  }
  return table;
}();

// One row of a tile at `scale` as 2-bit pixels, leftmost in the high bits:
// 4 * scale bytes at out.
void PackTileRow(unsigned light, unsigned dark, int scale, std::uint8_t* out) {
  // Both planes' bits of a pixel side by side, the dark bit high.
  const std::uint32_t pixels = (std::uint32_t{kSpreadBits[dark >> 8]} << 17) |
                               (std::uint32_t{kSpreadBits[light >> 8]} << 16) |
                               (std::uint32_t{kSpreadBits[dark & 0xFFu]} << 1) |
                               kSpreadBits[light & 0xFFu];
  if (scale == 1) {
    SheetPng::Big32(out, pixels);
    return;
  }
  const int width = kTileSide * scale;
  std::memset(out, 0, static_cast<std::size_t>(width / 4));
  for (int x = 0; x < width; ++x) {
    const unsigned color = (pixels >> (2 * (kTileSide - 1 - x / scale))) & 3u;
    out[x / 4] = static_cast<std::uint8_t>(out[x / 4] | (color << (6 - 2 * (x % 4))));
  }
}

}  // namespace

ImportResult TilesFromImage(const QImage& image, const ImportOptions& options,
                            std::span<const Tile> existing) {
  ImportResult result;
  if (image.isNull()) return result;
  GrayRows rows(image);
  // A sheet Kestrova wrote comes back as its tiles, without the white cells
  // after the last, while it is still the sheet its record describes.
  int scale = 1;
  std::size_t limit = SIZE_MAX;
  if (const std::optional<SheetRecord> record = RecordOf(image)) {
    if (StillTheSheet(rows, *record)) {
      scale = record->scale;
      limit = record->tiles;
    }
  }
  const int width = image.width() / scale, height = image.height() / scale;
  result.cellsAcross = width / kTileSide;
  result.cellsDown = height / kTileSide;
  result.droppedColumns = width % kTileSide;
  result.droppedRows = height % kTileSide;
  CellFilter filter(options, existing, result);
  filter.Limit(limit);
  if (result.cellsAcross == 0 || result.cellsDown == 0) return result;
  CutCells(rows, result, scale, filter);
  return result;
}

ImportResult ImportPicture(const std::string& path, const ImportOptions& options,
                           std::span<const Tile> existing) {
  return TilesFromImage(ReadPictureFile(path), options, existing);
}

QImage DecodePictureBytes(const QByteArray& bytes, const std::string& path) {
  return DecodeBytes(bytes, path);
}

QImage PastedPicture(const ClipboardContent& content) {
  if (content.pictureBytes) {
    const std::string& type = content.pictureType;
    if (!type.starts_with("image/")) {
      throw BadPicture(
          type, "The clipboard holds " + (type.empty() ? "data" : type) + " data, not a picture");
    }
    return DecodePictureBytes(*content.pictureBytes, type);
  }
  if (content.image) {
    if (content.image->isNull()) throw BadPicture({}, "The picture is empty");
    CheckNotTooLarge({}, content.image->size());
    return *content.image;
  }
  return {};
}

Pixels PictureGrays(const QImage& image, int maxWidth, int maxHeight) {
  Pixels pixels;
  if (image.isNull()) return pixels;
  pixels.width = std::clamp(image.width(), 0, std::max(maxWidth, 0));
  pixels.height = std::clamp(image.height(), 0, std::max(maxHeight, 0));
  if (pixels.width == 0 || pixels.height == 0) return {};
  pixels.values.resize(static_cast<std::size_t>(pixels.width) *
                       static_cast<std::size_t>(pixels.height));
  GrayRows rows(image);
  for (int y = 0; y < pixels.height; ++y)
    rows.Row(y, 1, pixels.width,
             pixels.values.data() +
                 static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width));
  return pixels;
}

std::vector<Tile> PastedTiles(const ClipboardContent& content) {
  if (content.tileBytes && content.tileBytes->size() >= static_cast<qsizetype>(kTileBytes)) {
    Tile tile;
    std::memcpy(tile.data(), content.tileBytes->constData(), kTileBytes);
    return {tile};
  }
  QImage picture = PastedPicture(content);
  if (picture.isNull()) return {};
  // A picture narrower or lower than a tile goes on white at the top left,
  // where a tile's worth of it is; its pixels are copied, not blended, so that
  // they map to grays as they would in a picture of a tile's size.
  if (picture.width() < kTileSide || picture.height() < kTileSide) {
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    QImage padded(std::max(picture.width(), kTileSide), std::max(picture.height(), kTileSide),
                  QImage::Format_ARGB32);
    if (pixels.isNull() || padded.isNull()) throw std::bad_alloc();
    padded.fill(Qt::white);
    const auto rowBytes = static_cast<std::size_t>(pixels.width()) * sizeof(QRgb);
    for (int y = 0; y < pixels.height(); ++y)
      std::memcpy(padded.scanLine(y), pixels.constScanLine(y), rowBytes);
    picture = padded;
  }
  return TilesFromImage(picture, {}, {}).tiles;
}

QImage SheetImage(std::span<const Tile> tiles, int columns, int scale) {
  CheckSheet(tiles.size(), columns, scale);
  const auto across = static_cast<std::size_t>(columns);
  const int rows = static_cast<int>((tiles.size() + across - 1) / across);
  const int cellSide = kTileSide * scale;
  QImage sheet(columns * cellSide, rows * cellSide, QImage::Format_Indexed8);
  if (sheet.isNull()) throw std::bad_alloc();
  QList<QRgb> table;
  for (ColorIndex i = 0; i < 4; ++i) table.push_back(PaletteColor(i).rgb());
  sheet.setColorTable(table);
  sheet.fill(0);  // white, for the cells after the last tile
  sheet.setText(QLatin1String(kSheetTilesKey), QString::number(tiles.size()));
  sheet.setText(QLatin1String(kSheetScaleKey), QString::number(scale));
  uchar* const bits = sheet.bits();
  const auto stride = static_cast<std::size_t>(sheet.bytesPerLine());
  const auto side = static_cast<std::size_t>(cellSide);
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    const Tile& tile = tiles[t];
    uchar* cell = bits + (t / across) * side * stride + (t % across) * side;
    for (int y = 0; y < kTileSide; ++y) {
      // The row once at its scale, then copied to the scale's other rows.
      const auto at = static_cast<std::size_t>(2 * y);
      const unsigned light = (tile[at] << 8) | tile[at + 1];
      const unsigned dark = (tile[kPlaneBytes + at] << 8) | tile[kPlaneBytes + at + 1];
      uchar* const first = cell + static_cast<std::size_t>(y * scale) * stride;
      uchar* out = first;
      for (int bit = kTileSide - 1; bit >= 0; --bit) {
        const auto color = static_cast<uchar>(((light >> bit) & 1u) | (((dark >> bit) & 1u) << 1));
        for (int s = 0; s < scale; ++s) *out++ = color;
      }
      for (int s = 1; s < scale; ++s)
        std::memcpy(first + static_cast<std::size_t>(s) * stride, first, side);
    }
  }
  return sheet;
}

std::vector<std::uint8_t> EncodeSheetPng(std::span<const Tile> tiles, int columns, int scale) {
  CheckSheet(tiles.size(), columns, scale);
  const auto across = static_cast<std::size_t>(columns);
  const std::size_t cellRows = (tiles.size() + across - 1) / across;
  const int cellSide = kTileSide * scale;
  const auto width = static_cast<std::uint32_t>(columns * cellSide);
  const auto height = static_cast<std::uint32_t>(cellRows) * static_cast<std::uint32_t>(cellSide);

  SheetPng png;
  std::uint8_t header[13] = {};
  SheetPng::Big32(header, width);
  SheetPng::Big32(header + 4, height);
  header[8] = 2;  // bits a pixel
  header[9] = 3;  // indexed colour, then deflate, adaptive filters, no interlacing (0, 0, 0)
  png.Chunk("IHDR", header);
  std::array<std::uint8_t, 12> palette{};
  for (ColorIndex i = 0; i < 4; ++i) {
    const Rgb rgb = Palette[i];
    palette[3u * i] = rgb.r;
    palette[3u * i + 1] = rgb.g;
    palette[3u * i + 2] = rgb.b;
  }
  png.Chunk("PLTE", palette);
  png.Text(kSheetTilesKey, std::to_string(tiles.size()));
  png.Text(kSheetScaleKey, std::to_string(scale));

  // The picture's rows, each a filter byte (0: none) and its pixels, one row
  // of cells at a time; the cells after the last tile are white (0).
  const std::size_t rowBytes = 1 + width / 4;
  const auto bandRows = static_cast<std::size_t>(cellSide);
  std::vector<std::uint8_t> band(rowBytes * bandRows);
  Deflater deflater(kSheetPngCompression);
  std::vector<std::uint8_t>& bytes = png.Bytes();
  const std::size_t at = png.Begin("IDAT");
  std::size_t used = at + 8;
  bytes.resize(used + deflater.Bound(rowBytes * height));
  const auto cellBytes = static_cast<std::size_t>(4 * scale);
  for (std::size_t cy = 0; cy < cellRows; ++cy) {
    const std::size_t first = cy * across;
    const std::size_t count = std::min(across, tiles.size() - first);
    if (count < across) std::fill(band.begin(), band.end(), std::uint8_t{0});
    for (std::size_t cx = 0; cx < count; ++cx) {
      const Tile& tile = tiles[first + cx];
      for (int y = 0; y < kTileSide; ++y) {
        const auto row = static_cast<std::size_t>(2 * y);
        const unsigned light = (tile[row] << 8) | tile[row + 1];
        const unsigned dark = (tile[kPlaneBytes + row] << 8) | tile[kPlaneBytes + row + 1];
        std::uint8_t* const line = band.data() + static_cast<std::size_t>(y * scale) * rowBytes;
        PackTileRow(light, dark, scale, line + 1 + cx * cellBytes);
        for (int s = 1; s < scale; ++s)
          std::memcpy(line + static_cast<std::size_t>(s) * rowBytes + 1 + cx * cellBytes,
                      line + 1 + cx * cellBytes, cellBytes);
      }
    }
    deflater.Run(band, bytes, used, cy + 1 == cellRows ? Z_FINISH : Z_NO_FLUSH);
  }
  bytes.resize(used);
  png.End(at);
  png.Chunk("IEND", {});
  return std::move(bytes);
}

void WriteSheet(const std::string& path, std::span<const Tile> tiles, int columns, int scale) {
  WriteFileAtomically(path, EncodeSheetPng(tiles, columns, scale));
}

std::string EncodeTiledTileset(std::string_view name, std::size_t tileCount, int columns,
                               std::string_view imageFile, int imageWidth, int imageHeight) {
  // Tiled cuts the picture into as many tiles as it holds, whatever tilecount
  // says: the tiles fill the picture's rows but the last, and at least part
  // of that.
  const auto across = static_cast<std::size_t>(std::max(columns, 0));
  const bool fits = columns >= 1 && imageHeight >= kTileSide && imageHeight % kTileSide == 0 &&
                    imageWidth == columns * kTileSide &&
                    tileCount > across * static_cast<std::size_t>(imageHeight / kTileSide - 1) &&
                    tileCount <= across * static_cast<std::size_t>(imageHeight / kTileSide);
  if (!fits) {
    throw std::invalid_argument("A tileset of " + std::to_string(tileCount) + " tiles in " +
                                std::to_string(columns) + " columns does not fit a picture of " +
                                std::to_string(imageWidth) + " x " + std::to_string(imageHeight) +
                                " pixels");
  }
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"";
  AppendXmlAttribute(xml, name, "tileset name");
  xml += "\" tilewidth=\"" + std::to_string(kTileSide) + "\" tileheight=\"" +
         std::to_string(kTileSide) + "\" tilecount=\"" + std::to_string(tileCount) +
         "\" columns=\"" + std::to_string(columns) + "\">\n <image source=\"";
  AppendXmlAttribute(xml, imageFile, "picture's file name");
  xml += "\" width=\"" + std::to_string(imageWidth) + "\" height=\"" + std::to_string(imageHeight) +
         "\"/>\n</tileset>\n";
  return xml;
}

std::string TiledSheetPath(const std::string& tsxPath) {
  // Beside the tileset a link names, where the tileset itself is written. A
  // loop of links, which the write refuses, leaves the name as it is.
  std::string tileset = tsxPath;
  try {
    tileset = WrittenPath(tsxPath);
  } catch (const IoError&) {
  }
  return std::filesystem::path(tileset).replace_extension(".png").string();
}

void WriteTiledTileset(const std::string& tsxPath, std::string_view name,
                       std::span<const Tile> tiles, int columns) {
  const std::string pngPath = TiledSheetPath(tsxPath);
  if (std::filesystem::path(tsxPath).filename().empty())
    throw std::invalid_argument("A tileset needs a file name");
  if (pngPath == tsxPath)
    throw std::invalid_argument("A tileset cannot have the name its picture would get");
  // Tiled offers every cell of the picture as a tile, so a set smaller than a
  // row gets a row of just its tiles.
  const int across = columns >= 1 && tiles.size() < static_cast<std::size_t>(columns)
                         ? static_cast<int>(tiles.size())
                         : columns;
  const std::vector<std::uint8_t> png = EncodeSheetPng(tiles, across, 1);
  const std::size_t rows =
      (tiles.size() + static_cast<std::size_t>(across) - 1) / static_cast<std::size_t>(across);
  const std::string xml = EncodeTiledTileset(
      name, tiles.size(), across, std::filesystem::path(pngPath).filename().string(),
      across * kTileSide, static_cast<int>(rows) * kTileSide);
  const FileToWrite files[] = {
      {pngPath, png},
      {tsxPath, std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size())}};
  WriteFilesAtomically(files);
}

}  // namespace kestrova
