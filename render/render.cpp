#include "kestrova/render.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>

namespace kestrova {

QColor PaletteColor(ColorIndex index) {
  const Rgb& rgb = Palette[index & 3u];
  return QColor(rgb.r, rgb.g, rgb.b);
}

QImage TileImage(const Tile& tile) {
  QImage image(kTileSide, kTileSide, QImage::Format_RGB32);
  QRgb colors[4];
  for (ColorIndex i = 0; i < 4; ++i) colors[i] = PaletteColor(i).rgb();
  for (int y = 0; y < kTileSide; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kTileSide; ++x) line[x] = colors[GetPixel(tile, x, y)];
  }
  return image;
}

void RenderTile(const Tile& tile, QPainter& painter, const QRect& rect) {
  const QImage image = TileImage(tile);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect, image);
  painter.restore();
}

QImage DrawBoxPicture(const Tile& tile, bool showGrid, int cellSize) {
  const int side = GridSide(cellSize);
  QImage picture(side, side, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  RenderTile(tile, painter, QRect(0, 0, kTileSide * cellSize, kTileSide * cellSize));
  if (showGrid) {
    for (int k = 0; k <= kTileSide; ++k) {
      painter.fillRect(0, k * cellSize, side, 1, kGridLineColor);
      painter.fillRect(k * cellSize, 0, 1, side, kGridLineColor);
    }
  }
  return picture;
}

QRect ListEntryTileRect(const QRect& rect) {
  return QRect(rect.left() + 4, rect.top() + 4, kTileSide, kTileSide);
}

void PaintListEntry(QPainter& painter, const QRect& rect, const Tile& tile, std::size_t index,
                    bool selected, const ListEntryColors& colors, const QFont& font) {
  painter.save();
  painter.fillRect(rect, selected ? colors.highlight : colors.window);
  RenderTile(tile, painter, ListEntryTileRect(rect));
  painter.setFont(font);
  painter.setPen(selected ? colors.highlightedText : colors.windowText);
  const QFontMetrics metrics(font);
  const int top = rect.top() + (rect.height() - metrics.height()) / 2;
  painter.drawText(QPoint(rect.left() + 24, top + metrics.ascent()),
                   QStringLiteral("Tile %1").arg(static_cast<qulonglong>(index) + 1));
  painter.restore();
}

}  // namespace kestrova

namespace kestrova {

namespace {

// Fills area with the tile at scale, repeating it as often as the area holds.
void PaintRepeated(QImage& image, const QRect& area, const Tile& tile, int scale) {
  QRgb colors[4];
  for (ColorIndex i = 0; i < 4; ++i) colors[i] = PaletteColor(i).rgb();
  // Each tile row is made once at its scale and copied to every place it
  // shows in the area.
  constexpr int kMaxScale = 8;
  scale = std::clamp(scale, 1, kMaxScale);
  const int span = kTileSide * scale;
  std::array<QRgb, kTileSide * kMaxScale> row{};
  for (int ty = 0; ty < kTileSide; ++ty) {
    for (int x = 0; x < span; ++x)
      row[static_cast<std::size_t>(x)] = colors[GetPixel(tile, x / scale, ty)];
    for (int y = ty * scale; y < area.height(); y += span) {
      for (int s = 0; s < scale && y + s < area.height(); ++s) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(area.top() + y + s)) + area.left();
        for (int x = 0; x < area.width(); x += span) {
          const int count = std::min(span, area.width() - x);
          std::memcpy(line + x, row.data(), static_cast<std::size_t>(count) * sizeof(QRgb));
        }
      }
    }
  }
}

}  // namespace

QImage PreviewPicture(const Tile& tile, const QColor& background) {
  QImage picture(PreviewSize(), QImage::Format_RGB32);
  picture.fill(background.rgb());
  PaintRepeated(picture, PreviewOneX(), tile, 1);
  PaintRepeated(picture, PreviewTwoX(), tile, kPreviewScale);
  PaintRepeated(picture, PreviewTiled(), tile, kPreviewScale);
  return picture;
}

}  // namespace kestrova
