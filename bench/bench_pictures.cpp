// Picture sheets and picture import at the largest size, each next to its
// floor: a set of 65,535 tiles in 256 columns is a 4096 x 4096 sheet.
//   EncodeSheetPng        tiles -> 2-bit PNG bytes
//   ZlibSheetRows         the same PNG's rows (filter bytes and 2-bit pixels),
//                         ready made, compressed by zlib at the same level
//                         (the floor of the above)
//   QtEncodeSheetPng      the ready sheet -> PNG bytes through Qt's writer,
//                         which writes a byte a pixel (for comparison)
//   ImportIndexedPng      our PNG -> decoded picture -> tiles
//   QtDecodeIndexedPng    our PNG -> decoded picture (its floor)
//   ImportRgbPng          the same picture as a 24-bit PNG, without the
//                         sheet's record -> tiles, the path a picture from a
//                         paint program takes
//   QtDecodeRgbPng        its floor
// The last lines give the ratio of the medians of each pair.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kestrova/pictures.h"

#include <zlib.h>

namespace kestrova {
namespace {

constexpr int kColumns = 256;

struct Pictures {
  std::vector<Tile> tiles;
  QImage sheet;
  QByteArray indexedPng, rgbPng;
  std::vector<std::uint8_t> rows;  // the PNG's picture data, uncompressed
};

std::uint32_t Big32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) |
         at[3];
}

// The picture data of a PNG with one IDAT chunk, as it was before
// compression.
std::vector<std::uint8_t> PngRows(const std::vector<std::uint8_t>& png, std::size_t size) {
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = Big32(png.data() + at);
    if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
      std::vector<std::uint8_t> rows(size);
      uLongf got = rows.size();
      if (::uncompress(rows.data(), &got, png.data() + at + 8, length) != Z_OK || got != size)
        throw std::runtime_error("The sheet's rows do not decompress");
      return rows;
    }
    at += 12 + length;
  }
  throw std::runtime_error("The sheet has no picture data");
}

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
    made.rows =
        PngRows(png, (1 + made.sheet.width() / 4) * static_cast<std::size_t>(made.sheet.height()));
    // A picture from elsewhere has the pixels but not the sheet's record.
    const QImage rgb = made.sheet.convertToFormat(QImage::Format_RGB888);
    QImage bare(rgb.size(), rgb.format());
    for (int y = 0; y < rgb.height(); ++y)
      std::memcpy(bare.scanLine(y), rgb.constScanLine(y),
                  static_cast<std::size_t>(rgb.width()) * 3);
    made.rgbPng = Encode(bare);
    return made;
  }();
  return pictures;
}

void BM_EncodeSheetPng(benchmark::State& state) {
  const Pictures& p = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeSheetPng(p.tiles, kColumns, 1));
}

void BM_ZlibSheetRows(benchmark::State& state) {
  const Pictures& p = Shared();
  std::vector<std::uint8_t> out(::compressBound(p.rows.size()));
  for (auto _ : state) {
    uLongf size = out.size();
    if (::compress2(out.data(), &size, p.rows.data(), p.rows.size(), kSheetPngCompression) != Z_OK)
      state.SkipWithError("zlib failed");
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_QtEncodeSheetPng(benchmark::State& state) {
  const Pictures& p = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(Encode(p.sheet));
}

// The sheet gives back its tiles; a picture without its record, every cell.
void Import(benchmark::State& state, const QByteArray& png, std::size_t tiles) {
  for (auto _ : state) {
    const ImportResult result = TilesFromImage(Decode(png), {}, {});
    if (result.tiles.size() != tiles) state.SkipWithError("wrong number of tiles");
    benchmark::DoNotOptimize(result);
  }
}

void QtDecode(benchmark::State& state, const QByteArray& png) {
  for (auto _ : state) benchmark::DoNotOptimize(Decode(png));
}

void BM_ImportIndexedPng(benchmark::State& state) {
  Import(state, Shared().indexedPng, kMaxPictureTiles);
}
void BM_QtDecodeIndexedPng(benchmark::State& state) {
  QtDecode(state, Shared().indexedPng);
}
void BM_ImportRgbPng(benchmark::State& state) {
  Import(state, Shared().rgbPng, 256 * 256);
}
void BM_QtDecodeRgbPng(benchmark::State& state) {
  QtDecode(state, Shared().rgbPng);
}

#define KESTROVA_PICTURE_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)

KESTROVA_PICTURE_BENCHMARK(BM_EncodeSheetPng);
KESTROVA_PICTURE_BENCHMARK(BM_ZlibSheetRows);
KESTROVA_PICTURE_BENCHMARK(BM_QtEncodeSheetPng);
KESTROVA_PICTURE_BENCHMARK(BM_ImportIndexedPng);
KESTROVA_PICTURE_BENCHMARK(BM_QtDecodeIndexedPng);
KESTROVA_PICTURE_BENCHMARK(BM_ImportRgbPng);
KESTROVA_PICTURE_BENCHMARK(BM_QtDecodeRgbPng);

// Shows the runs as usual (in colour on a terminal) and keeps the median
// real and CPU times of each benchmark.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred && run.aggregate_name == "median") {
        medians[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::pair<double, double>> medians;  // real, CPU
};

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kestrova::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const char* const pairs[][2] = {{"BM_EncodeSheetPng", "BM_ZlibSheetRows"},
                                  {"BM_ImportIndexedPng", "BM_QtDecodeIndexedPng"},
                                  {"BM_ImportRgbPng", "BM_QtDecodeRgbPng"}};
  for (const auto& [ours, floor] : pairs) {
    const auto a = reporter.medians.find(ours), b = reporter.medians.find(floor);
    if (a == reporter.medians.end() || b == reporter.medians.end()) continue;
    if (b->second.first <= 0 || b->second.second <= 0) continue;
    std::printf("%s / %s, ratio of medians: %.2f in real time, %.2f in CPU time\n", ours, floor,
                a->second.first / b->second.first, a->second.second / b->second.second);
  }
  return 0;
}
