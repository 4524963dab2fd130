// One step of each drawing tool on the largest block, 4 x 4 tiles (64 x 64
// pixels), as the window will run it on every move of the pointer: make the
// block from the set (or go back to the tiles it started from), paint the
// shape and list the changed tiles. Beside them the floor: reading the
// block's 4,096 pixels one by one into a picture, which every repaint of the
// canvas does at least; and the fill of the whole block beside sixteen fills
// of one tile each, the same pixels painted by the one-tile fill.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "kestrova/block.h"
#include "kestrova/shapes.h"
#include "kestrova/tile.h"
#include "kestrova/transforms.h"

namespace kestrova {
namespace {

constexpr std::size_t kFirst = 20;

// A set of 64 tiles of busy content.
std::vector<Tile> Tiles() {
  std::vector<Tile> tiles(64);
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    for (std::size_t i = 0; i < kTileBytes; ++i)
      tiles[t][i] = static_cast<std::uint8_t>(t * 31 + i * 7);
  }
  return tiles;
}

void BM_Floor_ReadPicture(benchmark::State& state) {
  const std::vector<Tile> tiles = Tiles();
  const Block block(tiles, kFirst, 4, 4);
  std::array<std::uint8_t, 64 * 64> picture{};
  for (auto _ : state) {
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) picture[static_cast<std::size_t>(y * 64 + x)] = block.Get(x, y);
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Floor_ReadPicture)->Unit(benchmark::kMicrosecond);

// A fast stroke from one corner to the other in one step.
void BM_LineStep(benchmark::State& state) {
  const std::vector<Tile> tiles = Tiles();
  for (auto _ : state) {
    Block block(tiles, kFirst, 4, 4);
    block.Paint(Line({0, 0}, {63, 50}), 3);
    std::vector<TileChange> changes = block.Changes();
    benchmark::DoNotOptimize(changes.data());
  }
}
BENCHMARK(BM_LineStep)->Unit(benchmark::kMicrosecond);

// The same with both mirrors on.
void BM_MirroredLineStep(benchmark::State& state) {
  const std::vector<Tile> tiles = Tiles();
  for (auto _ : state) {
    Block block(tiles, kFirst, 4, 4);
    block.Paint(Mirror(Line({0, 0}, {63, 50}), 64, 64, true, true), 3);
    std::vector<TileChange> changes = block.Changes();
    benchmark::DoNotOptimize(changes.data());
  }
}
BENCHMARK(BM_MirroredLineStep)->Unit(benchmark::kMicrosecond);

// A rectangle or an ellipse being dragged: back to the tiles the drag
// started from, then the shape over almost the whole block.
template <bool kEllipse, bool kFilled>
void BM_ShapeStep(benchmark::State& state) {
  const std::vector<Tile> tiles = Tiles();
  Block block(tiles, kFirst, 4, 4);
  for (auto _ : state) {
    block.Reset();
    const Cell a{2, 3}, b{61, 62};
    block.Paint(kEllipse ? Ellipse(a, b, kFilled) : Rectangle(a, b, kFilled), 1);
    std::vector<TileChange> changes = block.Changes();
    benchmark::DoNotOptimize(changes.data());
  }
}
BENCHMARK(BM_ShapeStep<false, false>)->Name("BM_RectangleStep")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShapeStep<false, true>)->Name("BM_FilledRectangleStep")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShapeStep<true, false>)->Name("BM_EllipseStep")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShapeStep<true, true>)->Name("BM_FilledEllipseStep")->Unit(benchmark::kMicrosecond);

// Filling a white 4 x 4 block, all 4,096 pixels.
void BM_BlockFill(benchmark::State& state) {
  const std::vector<Tile> tiles(16, BlankTile());
  for (auto _ : state) {
    Block block(tiles, 0, 4, 4);
    FloodFill(block, {30, 30}, 2);
    std::vector<TileChange> changes = block.Changes();
    benchmark::DoNotOptimize(changes.data());
  }
}
BENCHMARK(BM_BlockFill)->Unit(benchmark::kMicrosecond);

void BM_SixteenTileFills(benchmark::State& state) {
  const std::vector<Tile> tiles(16, BlankTile());
  for (auto _ : state) {
    std::vector<Tile> filled;
    filled.reserve(tiles.size());
    for (const Tile& tile : tiles) filled.push_back(FloodFill(tile, 7, 7, 2));
    benchmark::DoNotOptimize(filled.data());
  }
}
BENCHMARK(BM_SixteenTileFills)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrova
