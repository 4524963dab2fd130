// Changing a full tile set.
#include <benchmark/benchmark.h>

#include <vector>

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

}  // namespace
}  // namespace kestrova
