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
#include "kestrova/preview_window.h"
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

// One step of a stroke in the window: the pixel set and the grid repainted,
// and with arg 1 the open preview too.
void BM_WindowPaintStep(benchmark::State& state) {
  const bool preview = state.range(0) != 0;
  kestrova::TMainForm form;
  form.show();
  if (preview) form.PreviewMenu->trigger();
  QApplication::processEvents();
  form.Color4PanelClick();
  form.DrawBoxMouseDown(Qt::LeftButton, QPoint(4, 4));
  int i = 0;
  for (auto _ : state) {
    form.DrawBoxMouseMove(QPoint(8 * (i % 16) + 4, 8 * ((i / 16) % 16) + 4));
    form.DrawBox->repaint();
    if (preview) form.Preview->repaint();
    ++i;
  }
  form.DrawBoxMouseUp(Qt::LeftButton, QPoint(4, 4));
  form.hide();
  while (form.History().CanUndo()) form.UndoMenuClick();  // leave with nothing to save
}
BENCHMARK(BM_WindowPaintStep)->Arg(0)->Arg(1);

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
  state.counters["tiles"] = static_cast<double>(form.Tiles().Count());
  form.hide();
  // Leave without the unsaved-work question.
  form.OpenFile(LargeTileFile(dir));
}
BENCHMARK(BM_RemoveFirstOfLargeSet)->Unit(benchmark::kMicrosecond);

// The floor for one paint step: the 129 x 129 grid picture written pixel by
// pixel into an image, without QPainter.
void BM_PaintStepFloor(benchmark::State& state) {
  kestrova::Tile tile{};
  QImage picture(kestrova::kGridSize, kestrova::kGridSize, QImage::Format_RGB32);
  QRgb colors[4];
  for (kestrova::ColorIndex c = 0; c < 4; ++c) colors[c] = kestrova::PaletteColor(c).rgb();
  const QRgb line = kestrova::kGridLineColor.rgb();
  int i = 0;
  for (auto _ : state) {
    kestrova::SetPixel(tile, i % 16, (i / 16) % 16, static_cast<kestrova::ColorIndex>(i % 4));
    for (int y = 0; y < kestrova::kGridSize; ++y) {
      auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
      if (y % kestrova::kGridCell == 0) {
        for (int x = 0; x < kestrova::kGridSize; ++x) out[x] = line;
        continue;
      }
      for (int x = 0; x < kestrova::kGridSize; ++x) {
        out[x] = x % kestrova::kGridCell == 0 ? line
                 : x < 128                    ? colors[kestrova::GetPixel(tile, x / 8, y / 8)]
                                              : qRgb(255, 255, 255);
      }
    }
    benchmark::DoNotOptimize(picture.constBits());
    ++i;
  }
}
BENCHMARK(BM_PaintStepFloor);

// Removing the first tile of a set of the given size, the list and the grid
// repainted; then (arg 1) undoing and redoing that remove instead.
void RemoveFirst(benchmark::State& state, bool undoRedo) {
  QTemporaryDir dir;
  std::vector<kestrova::Tile> tiles(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i][i % 64] = static_cast<std::uint8_t>(i);
  const QString path = dir.filePath(QStringLiteral("set.t16"));
  kestrova::WriteTileFile(path.toStdString(), "set", tiles);
  kestrova::TMainForm form;
  form.show();
  form.OpenFile(path);
  QApplication::processEvents();
  form.TileListClick(0);
  Repaint(form);
  if (undoRedo) {
    form.RemoveTileButtonClick();
    Repaint(form);
  }
  for (auto _ : state) {
    if (undoRedo) {
      form.UndoMenuClick();  // the tile comes back
      Repaint(form);
      state.PauseTiming();
      QApplication::processEvents();
      state.ResumeTiming();
      form.RedoMenuClick();  // and goes again
      Repaint(form);
    } else {
      form.RemoveTileButtonClick();
      Repaint(form);
      state.PauseTiming();
      form.UndoMenuClick();  // back to the same set
      Repaint(form);
      QApplication::processEvents();
      state.ResumeTiming();
    }
  }
  state.counters["tiles"] = static_cast<double>(form.Tiles().Count());
  form.hide();
  form.OpenFile(path);  // leave without the unsaved-work question
}

// Remove alone, per step.
void BM_RemoveFirst(benchmark::State& state) {
  RemoveFirst(state, false);
}
BENCHMARK(BM_RemoveFirst)->Arg(1000)->Arg(65535)->Unit(benchmark::kMicrosecond);

// Undo and redo of a remove: two steps per iteration, so compare half of it
// with one remove.
void BM_UndoRedoRemoveFirst(benchmark::State& state) {
  RemoveFirst(state, true);
}
BENCHMARK(BM_UndoRedoRemoveFirst)->Arg(65535)->Unit(benchmark::kMicrosecond);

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
