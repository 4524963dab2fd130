// Changing a full tile set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "kestrova/edit_history.h"
#include "kestrova/tile_set.h"

namespace kestrova {
namespace {

TileSet FullSet() {
  std::vector<Tile> tiles(TileSet::kMaxTiles);
  for (std::size_t t = 0; t < tiles.size(); ++t) tiles[t].fill(static_cast<std::uint8_t>(t));
  TileSet set;
  set.Load(std::move(tiles));
  return set;
}

// Removing the first of 65,535 tiles, which moves every other one; a tile is
// added back outside the timing to keep the size.
void BM_RemoveFirstTile(benchmark::State& state) {
  TileSet set = FullSet();
  for (auto _ : state) {
    state.PauseTiming();
    set.Select(0);
    state.ResumeTiming();
    set.Remove();
    state.PauseTiming();
    set.AddTile();
    state.ResumeTiming();
  }
  if (set.Count() != TileSet::kMaxTiles) state.SkipWithError("the set changed size");
}
BENCHMARK(BM_RemoveFirstTile)->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// One paint step (a pixel painted and recorded as a stroke) on a set of
// 65,535 tiles, with the saved state following the tiles (the history keeps
// the saved tiles and compares with them) and, in turns within the same run,
// with a history that keeps none (restored work), which costs what a step cost
// when the saved state followed the history alone. Each step paints a pixel
// of another tile, as an artist's strokes leave the set different from the
// saved one; `ratio` is the median of the two costs' ratios, batch by batch.
// `back_to_saved_us` is the one step that compares the whole set: the last
// difference painted back, so that the set is the saved one again.
void BM_PaintStep(benchmark::State& state) {
  TileSet untracked = FullSet();
  TileSet tracked = FullSet();
  EditHistory untrackedHistory(untracked);
  EditHistory trackedHistory(tracked);
  untrackedHistory.Clear(/*saved=*/false);
  trackedHistory.Clear();
  constexpr int kBatch = 1000;
  std::size_t step = 0;
  const auto paintBatch = [&](TileSet& set, EditHistory& history, std::size_t first) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) {
      const std::size_t n = first + static_cast<std::size_t>(i);
      const std::size_t tile = n * 7919 % TileSet::kMaxTiles;
      const int x = static_cast<int>(n % 16), y = static_cast<int>(n / 16 % 16);
      const Tile before = set.TileAt(tile);
      set.SetTilePixel(tile, x, y, (GetPixel(before, x, y) + 1) % 4);
      history.RecordSetTile("Paint", tile, before, set.TileAt(tile));
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
               .count() /
           kBatch;
  };
  std::vector<double> untrackedNs, trackedNs, ratios;
  for (auto _ : state) {
    const double a = paintBatch(untracked, untrackedHistory, step);
    const double b = paintBatch(tracked, trackedHistory, step);
    step += kBatch;
    untrackedNs.push_back(a);
    trackedNs.push_back(b);
    ratios.push_back(b / a);
  }
  if (tracked.Saved() || !(tracked.Tiles() == untracked.Tiles())) {
    state.SkipWithError("the two sets should be equal and unsaved");
  }
  // The set differing from the saved one in one pixel, painted back.
  TileSet one = FullSet();
  EditHistory oneHistory(one);
  std::vector<double> backUs;
  for (int i = 0; i < 20; ++i) {
    const Tile saved = one.TileAt(1000);
    one.SetTilePixel(1000, 0, 0, (GetPixel(saved, 0, 0) + 1) % 4);
    oneHistory.RecordSetTile("Paint", 1000, saved, one.TileAt(1000));
    const Tile changed = one.TileAt(1000);
    const auto start = std::chrono::steady_clock::now();
    one.SetTilePixel(1000, 0, 0, GetPixel(saved, 0, 0));
    oneHistory.RecordSetTile("Paint", 1000, changed, one.TileAt(1000));
    backUs.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    if (!one.Saved()) state.SkipWithError("painting back did not make the set saved");
  }
  state.counters["untracked_ns"] = Median(untrackedNs);
  state.counters["tracked_ns"] = Median(trackedNs);
  state.counters["ratio"] = Median(ratios);
  state.counters["back_to_saved_us"] = Median(backUs);
}
BENCHMARK(BM_PaintStep)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace kestrova
