// Reading and writing documents, next to copying the same file with cp, so the
// cost of the format code and the atomic write can be read off against what
// the system needs to move the bytes at all. Files go to a fresh folder under
// $TMPDIR (or /tmp).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

namespace kestrova {
namespace {

std::vector<Tile> Tiles(std::size_t count) {
  std::vector<Tile> tiles(count);
  for (std::size_t t = 0; t < count; ++t) {
    for (std::size_t i = 0; i < kTileBytes; ++i)
      tiles[t][i] = static_cast<std::uint8_t>(t * 31 + i);
  }
  return tiles;
}

// The folder and the 65,535-tile (4 MiB) tile file the benchmarks share.
class Files {
 public:
  Files() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrova-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    WriteTileFile(Source(), "bench", Tiles(65535));
  }
  ~Files() { std::filesystem::remove_all(dir_); }

  std::string Source() const { return dir_ + "/source.t16"; }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  std::size_t SourceSize() const { return std::filesystem::file_size(Source()); }

 private:
  std::string dir_;
};

Files& Shared() {
  static Files files;
  return files;
}

void Shell(const std::string& command, benchmark::State& state) {
  if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

void BM_ReadTileFile(benchmark::State& state) {
  const std::string source = Shared().Source();
  for (auto _ : state) {
    TileFileContents contents = ReadTileFile(source);
    benchmark::DoNotOptimize(contents.tiles.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Shared().SourceSize()));
}
BENCHMARK(BM_ReadTileFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteTileFile(benchmark::State& state) {
  const std::vector<Tile> tiles = Tiles(65535);
  const std::string target = Shared().Path("written.t16");
  for (auto _ : state) WriteTileFile(target, "bench", tiles);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Shared().SourceSize()));
}
BENCHMARK(BM_WriteTileFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of a write that is not the system's.
void BM_EncodeTileFile(benchmark::State& state) {
  const std::vector<Tile> tiles = Tiles(65535);
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = EncodeTileFile("bench", tiles);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_EncodeTileFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// cp as a build script would run it: through the shell, process start included.
void BM_CopyWithCp(benchmark::State& state) {
  const std::string command = "cp " + Shared().Source() + " " + Shared().Path("copy.t16");
  for (auto _ : state) Shell(command, state);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Shared().SourceSize()));
}
BENCHMARK(BM_CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime();

// cp followed by flushing the copy to disk, which is what the atomic write
// does before renaming.
void BM_CopyWithCpAndSync(benchmark::State& state) {
  const std::string copy = Shared().Path("copy.t16");
  const std::string command = "cp " + Shared().Source() + " " + copy + " && sync " + copy;
  for (auto _ : state) Shell(command, state);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Shared().SourceSize()));
}
BENCHMARK(BM_CopyWithCpAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same copy with read() and write() in this process: the floor without
// process start.
void BM_CopyWithSystemCalls(benchmark::State& state) {
  const std::string source = Shared().Source();
  const std::string copy = Shared().Path("copy.t16");
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    const int in = ::open(source.c_str(), O_RDONLY);
    const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ssize_t n;
    while ((n = ::read(in, buffer.data(), buffer.size())) > 0) {
      if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n) {
        state.SkipWithError("write failed");
        break;
      }
    }
    ::close(in);
    ::close(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Shared().SourceSize()));
}
BENCHMARK(BM_CopyWithSystemCalls)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeVariableFile(benchmark::State& state) {
  const std::vector<Tile> tiles = Tiles(kMaxVariableTiles);
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = EncodeVariableFile(kSignatureTI89, "bench", tiles);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_EncodeVariableFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WriteVariableFile(benchmark::State& state) {
  const std::vector<Tile> tiles = Tiles(kMaxVariableTiles);
  const std::string target = Shared().Path("written.89z");
  for (auto _ : state) WriteVariableFile(target, kSignatureTI89, "bench", tiles);
}
BENCHMARK(BM_WriteVariableFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace kestrova
