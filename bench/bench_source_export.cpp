// Exporting 65,535 tiles as C and assembly source, next to the floor: writing
// the same number of bytes to a file with plain write() calls. The export is
// EncodeSource followed by the same writing, so the two differ only by the
// text's making; the goal is at most 3 times the floor. WriteSource (which
// also flushes the file to disk and renames it into place) is measured beside
// a floor that flushes as well. Files go to a fresh folder under $TMPDIR (or
// /tmp).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrova/source_export.h"

namespace kestrova {
namespace {

std::vector<Tile> Tiles() {
  std::vector<Tile> tiles(kMaxSourceTiles);
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    for (std::size_t i = 0; i < kTileBytes; ++i)
      tiles[t][i] = static_cast<std::uint8_t>(t * 31 + i * 7);
  }
  return tiles;
}

class Folder {
 public:
  Folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrova-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }
  ~Folder() { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

Folder& Shared() {
  static Folder folder;
  return folder;
}

const std::vector<Tile>& SharedTiles() {
  static const std::vector<Tile> tiles = Tiles();
  return tiles;
}

SourceKind KindOf(const benchmark::State& state) {
  return static_cast<SourceKind>(state.range(0));
}

const char* KindName(SourceKind kind) {
  switch (kind) {
    case SourceKind::GnuAssembly:
      return "GNU as";
    case SourceKind::A68kAssembly:
      return "A68k";
    case SourceKind::CHeader:
      break;
  }
  return "C header";
}

// Plain write() calls of up to 1 MiB into a truncated file; with sync, an
// fsync() before closing.
bool WriteWithSystemCalls(const std::string& path, const std::string& text, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < text.size();) {
    const std::size_t chunk = std::min<std::size_t>(text.size() - done, 1 << 20);
    const ssize_t n = ::write(fd, text.data() + done, chunk);
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  if (sync && ::fsync(fd) != 0) ok = false;
  return ::close(fd) == 0 && ok;
}

std::string Exported(SourceKind kind) {
  return EncodeSource(kind, "tiles", SharedTiles(), SourceLayout::Separate);
}

void BM_ExportSource(benchmark::State& state) {
  const SourceKind kind = KindOf(state);
  const std::string path = Shared().Path("export." + std::string(SourceExtension(kind)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = Exported(kind);
    if (!WriteWithSystemCalls(path, text, false)) state.SkipWithError("write failed");
    bytes = text.size();
  }
  state.SetLabel(KindName(kind));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ExportSource)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: as many bytes as the export of that kind, written the same way.
void BM_WriteFloor(benchmark::State& state) {
  const SourceKind kind = KindOf(state);
  const std::string text(Exported(kind).size(), 'x');
  const std::string path = Shared().Path("floor.txt");
  for (auto _ : state) {
    if (!WriteWithSystemCalls(path, text, false)) state.SkipWithError("write failed");
  }
  state.SetLabel(KindName(kind));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WriteFloor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text alone.
void BM_EncodeSource(benchmark::State& state) {
  const SourceKind kind = KindOf(state);
  for (auto _ : state) {
    std::string text = Exported(kind);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetLabel(KindName(kind));
}
BENCHMARK(BM_EncodeSource)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the program does: the atomic write, flushed to disk.
void BM_WriteSource(benchmark::State& state) {
  const SourceKind kind = KindOf(state);
  const std::string path = Shared().Path("written." + std::string(SourceExtension(kind)));
  for (auto _ : state) WriteSource(path, kind, "tiles", SharedTiles(), SourceLayout::Separate);
  state.SetLabel(KindName(kind));
}
BENCHMARK(BM_WriteSource)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteFloorSynced(benchmark::State& state) {
  const SourceKind kind = KindOf(state);
  const std::string text(Exported(kind).size(), 'x');
  const std::string path = Shared().Path("floor-synced.txt");
  for (auto _ : state) {
    if (!WriteWithSystemCalls(path, text, true)) state.SkipWithError("write failed");
  }
  state.SetLabel(KindName(kind));
}
BENCHMARK(BM_WriteFloorSynced)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kestrova
