// The editor's interactive costs: one painting step, selecting and removing
// tiles in a 65,535-tile set with the repaints they cause, and the memory a
// large set takes in the window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "kestrova/main_form.h"
#include "kestrova/render.h"
#include "kestrova/tile_file.h"
#include "kestrova/tile_set.h"

namespace {

constexpr std::size_t kLargeSet = 65535;

// Resident memory of this process in bytes.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0;
}

QString LargeTileFile(QTemporaryDir& dir) {
  std::vector<kestrova::Tile> tiles(kLargeSet);
  for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i][i % 64] = static_cast<std::uint8_t>(i);
  const QString path = dir.filePath(QStringLiteral("large.t16"));
  kestrova::WriteTileFile(path.toStdString(), "large", tiles);
  return path;
}

void Repaint(kestrova::TMainForm& form) {
  form.TileList->viewport()->repaint();
  form.DrawBox->repaint();
}

void BM_PaintStep(benchmark::State& state) {
  kestrova::TileSet tiles;
  int i = 0;
  for (auto _ : state) {
    tiles.SetTilePixel(0, i % 16, (i / 16) % 16, i % 4);
    benchmark::DoNotOptimize(kestrova::DrawBoxPicture(tiles.CurrentTileData(), true));
    ++i;
  }
}
BENCHMARK(BM_PaintStep);

void BM_WindowPaintStep(benchmark::State& state) {
  kestrova::TMainForm form;
  form.show();
  QApplication::processEvents();
  form.Color4PanelClick();
  form.DrawBoxMouseDown(Qt::LeftButton, QPoint(4, 4));
  int i = 0;
  for (auto _ : state) {
    form.DrawBoxMouseMove(QPoint(8 * (i % 16) + 4, 8 * ((i / 16) % 16) + 4));
    form.DrawBox->repaint();
    ++i;
  }
  form.DrawBoxMouseUp(Qt::LeftButton, QPoint(4, 4));
  form.hide();
}
BENCHMARK(BM_WindowPaintStep);

void BM_SelectLastOfLargeSet(benchmark::State& state) {
  QTemporaryDir dir;
  kestrova::TMainForm form;
  form.show();
  form.OpenFile(LargeTileFile(dir));
  QApplication::processEvents();
  bool last = false;
  for (auto _ : state) {
    last = !last;
    form.TileListClick(last ? static_cast<int>(kLargeSet) - 1 : 0);
    Repaint(form);
  }
  form.hide();
}
BENCHMARK(BM_SelectLastOfLargeSet)->Unit(benchmark::kMicrosecond);

void BM_RemoveFirstOfLargeSet(benchmark::State& state) {
  QTemporaryDir dir;
  kestrova::TMainForm form;
  form.show();
  form.OpenFile(LargeTileFile(dir));
  QApplication::processEvents();
  for (auto _ : state) {
    form.TileListClick(0);
    Repaint(form);
    form.RemoveTileButtonClick();
    Repaint(form);
    state.PauseTiming();
    form.AddTileClick();  // back to 65,535 tiles
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["tiles"] = static_cast<double>(form.Document().Count());
  form.hide();
  // Leave without the unsaved-work question.
  form.OpenFile(LargeTileFile(dir));
}
BENCHMARK(BM_RemoveFirstOfLargeSet)->Unit(benchmark::kMicrosecond);

void BM_MemoryOfLargeSet(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = LargeTileFile(dir);
  for (auto _ : state) {
    auto form = std::make_unique<kestrova::TMainForm>();
    form->show();
    Repaint(*form);
    QApplication::processEvents();
    const double before = ResidentBytes();
    form->OpenFile(path);
    form->TileListClick(static_cast<int>(kLargeSet) - 1);
    Repaint(*form);
    QApplication::processEvents();
    const double after = ResidentBytes();
    state.counters["extra_MiB"] = (after - before) / (1024.0 * 1024.0);
  }
}
BENCHMARK(BM_MemoryOfLargeSet)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
