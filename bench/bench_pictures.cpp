// Picture sheets and picture import at the largest size, next to Qt's own PNG
// encoding and decoding of the same picture, which is the floor: a set of
// 65,535 tiles in 256 columns is a 4096 x 4096 sheet.
//   EncodeSheetPng        tiles -> sheet -> PNG bytes
//   QtEncodeSheetPng      the ready sheet -> PNG bytes (the floor of the above)
//   ImportIndexedPng      our PNG -> decoded picture -> tiles
//   QtDecodeIndexedPng    our PNG -> decoded picture (its floor)
//   ImportRgbPng          the same picture as a 24-bit PNG -> tiles, the path
//                         a picture from a paint program takes
//   QtDecodeRgbPng        its floor
// Compare the medians of each pair.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "kestrova/pictures.h"

namespace kestrova {
namespace {

constexpr int kColumns = 256;

struct Pictures {
  std::vector<Tile> tiles;
  QImage sheet;
  QByteArray indexedPng, rgbPng;
};

QByteArray Encode(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) throw std::runtime_error("PNG encoding failed");
  return bytes;
}

QImage Decode(const QByteArray& png) {
  QByteArray bytes = png;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  QImage image;
  if (!reader.read(&image)) throw std::runtime_error("PNG decoding failed");
  return image;
}

const Pictures& Shared() {
  static const Pictures pictures = [] {
    Pictures made;
    made.tiles.resize(kMaxPictureTiles);
    for (std::size_t t = 0; t < made.tiles.size(); ++t) {
      for (std::size_t i = 0; i < kTileBytes; ++i)
        made.tiles[t][i] = static_cast<std::uint8_t>(t * 31 + i * 7 + (t >> 8));
    }
    made.sheet = SheetImage(made.tiles, kColumns, 1);
    const std::vector<std::uint8_t> png = EncodeSheetPng(made.tiles, kColumns, 1);
    made.indexedPng =
        QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()));
    made.rgbPng = Encode(made.sheet.convertToFormat(QImage::Format_RGB888));
    return made;
  }();
  return pictures;
}

void BM_EncodeSheetPng(benchmark::State& state) {
  const Pictures& p = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeSheetPng(p.tiles, kColumns, 1));
}

void BM_QtEncodeSheetPng(benchmark::State& state) {
  const Pictures& p = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(Encode(p.sheet));
}

void Import(benchmark::State& state, const QByteArray& png) {
  for (auto _ : state) {
    const ImportResult result = TilesFromImage(Decode(png), {}, {});
    // The sheet records its count: the white cell after the last tile is left out.
    if (result.tiles.size() != kMaxPictureTiles) state.SkipWithError("wrong number of tiles");
    benchmark::DoNotOptimize(result);
  }
}

void QtDecode(benchmark::State& state, const QByteArray& png) {
  for (auto _ : state) benchmark::DoNotOptimize(Decode(png));
}

void BM_ImportIndexedPng(benchmark::State& state) {
  Import(state, Shared().indexedPng);
}
void BM_QtDecodeIndexedPng(benchmark::State& state) {
  QtDecode(state, Shared().indexedPng);
}
void BM_ImportRgbPng(benchmark::State& state) {
  Import(state, Shared().rgbPng);
}
void BM_QtDecodeRgbPng(benchmark::State& state) {
  QtDecode(state, Shared().rgbPng);
}

#define KESTROVA_PICTURE_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)

KESTROVA_PICTURE_BENCHMARK(BM_EncodeSheetPng);
KESTROVA_PICTURE_BENCHMARK(BM_QtEncodeSheetPng);
KESTROVA_PICTURE_BENCHMARK(BM_ImportIndexedPng);
KESTROVA_PICTURE_BENCHMARK(BM_QtDecodeIndexedPng);
KESTROVA_PICTURE_BENCHMARK(BM_ImportRgbPng);
KESTROVA_PICTURE_BENCHMARK(BM_QtDecodeRgbPng);

}  // namespace
}  // namespace kestrova
