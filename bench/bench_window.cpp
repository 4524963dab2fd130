// The editor's interactive costs: one painting step, at the actual size and
// at the largest zoom, selecting and removing tiles in a 65,535-tile set with
// the repaints they cause, a zoom change with that set, and the memory a large
// set takes in the window; on a 4 x 4 block at its largest zoom, a pencil
// step, a rectangle's drag step, and a fill and its undo. The last lines give
// the ratios of the largest zoom's paint step and of the block's steps to
// their floors, and the median zoom change against a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kestrova/main_form.h"
#include "kestrova/preview_window.h"
#include "kestrova/render.h"
#include "kestrova/tile_file.h"
#include "kestrova/tile_set.h"

namespace {

constexpr std::size_t kLargeSet = 65535;
// The largest cell size of the editing grid.
constexpr int kLargestCell = std::end(kestrova::kGridCellSizes)[-1];
// A frame at 60 Hz, in milliseconds.
constexpr double kFrameMs = 16.0;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The cell size below a cell size.
int ZoomedOut(int cellSize) {
  int below = cellSize;
  for (int size : kestrova::kGridCellSizes) {
    if (size < cellSize) below = size;
  }
  return below;
}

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

// Zooms the window in as far as its screen lets it.
void ZoomToLargest(kestrova::TMainForm& form) {
  for (int before = 0; before != form.CellSize();) {
    before = form.CellSize();
    form.ZoomInMenuClick();
  }
}

// One step of a stroke in the window at the largest zoom its screen allows
// (32 on the benchmarks' screen; the counter says which), the grid
// repainted. Compared with BM_PaintStepFloorLargest at the end.
void BM_WindowPaintStepLargest(benchmark::State& state) {
  kestrova::TMainForm form;
  form.show();
  ZoomToLargest(form);
  QApplication::processEvents();
  const int cell = form.CellSize();
  form.Color4PanelClick();
  form.DrawBoxMouseDown(Qt::LeftButton, QPoint(cell / 2, cell / 2));
  int i = 0;
  for (auto _ : state) {
    form.DrawBoxMouseMove(QPoint(cell * (i % 16) + cell / 2, cell * ((i / 16) % 16) + cell / 2));
    form.DrawBox->repaint();
    ++i;
  }
  form.DrawBoxMouseUp(Qt::LeftButton, QPoint(cell / 2, cell / 2));
  state.counters["cell"] = cell;
  form.hide();
  while (form.History().CanUndo()) form.UndoMenuClick();  // leave with nothing to save
  form.ActualSizeMenuClick();                             // and the next window at actual size
}
BENCHMARK(BM_WindowPaintStepLargest)->Repetitions(5)->ReportAggregatesOnly(true);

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

// The floor for one paint step: the grid's picture, GridSide(cellSize)
// square, written pixel by pixel into an image, without QPainter.
void PaintStepFloor(benchmark::State& state, int cellSize) {
  const int side = kestrova::GridSide(cellSize);
  const int tileSide = kestrova::kTileSide * cellSize;
  kestrova::Tile tile{};
  QImage picture(side, side, QImage::Format_RGB32);
  QRgb colors[4];
  for (kestrova::ColorIndex c = 0; c < 4; ++c) colors[c] = kestrova::PaletteColor(c).rgb();
  const QRgb line = kestrova::kGridLineColor.rgb();
  int i = 0;
  for (auto _ : state) {
    kestrova::SetPixel(tile, i % 16, (i / 16) % 16, static_cast<kestrova::ColorIndex>(i % 4));
    for (int y = 0; y < side; ++y) {
      auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
      if (y % cellSize == 0) {
        for (int x = 0; x < side; ++x) out[x] = line;
        continue;
      }
      for (int x = 0; x < side; ++x) {
        out[x] = x % cellSize == 0 ? line
                 : x < tileSide    ? colors[kestrova::GetPixel(tile, x / cellSize, y / cellSize)]
                                   : qRgb(255, 255, 255);
      }
    }
    benchmark::DoNotOptimize(picture.constBits());
    ++i;
  }
}

// At the actual size, 129 x 129.
void BM_PaintStepFloor(benchmark::State& state) {
  PaintStepFloor(state, kestrova::kGridCell);
}
BENCHMARK(BM_PaintStepFloor);

// At the largest zoom, 513 x 513.
void BM_PaintStepFloorLargest(benchmark::State& state) {
  PaintStepFloor(state, kLargestCell);
}
BENCHMARK(BM_PaintStepFloorLargest)->Repetitions(5)->ReportAggregatesOnly(true);

// A zoom change with 65,535 tiles loaded: the window laid out again at the
// next cell size, in and out in turn between the two largest its screen
// allows, and repainted whole, grid and list. The counters are the median
// of the single changes and its share of a 16 ms frame.
void BM_ZoomChangeLargeSet(benchmark::State& state) {
  QTemporaryDir dir;
  kestrova::TMainForm form;
  form.show();
  form.OpenFile(LargeTileFile(dir));
  ZoomToLargest(form);
  const int largest = form.CellSize();
  form.ZoomOutMenuClick();
  form.repaint();
  QApplication::processEvents();
  std::vector<double> steps;
  bool in = false;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    in = !in;
    if (in) {
      form.ZoomInMenuClick();
    } else {
      form.ZoomOutMenuClick();
    }
    form.repaint();
    QApplication::processEvents();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    steps.push_back(took.count() * 1e3);
  }
  if (form.CellSize() != (in ? largest : ZoomedOut(largest))) {
    state.SkipWithError("the zoom did not change");
  }
  const double median = Median(steps);
  state.counters["cell"] = largest;
  state.counters["median_ms"] = median;
  state.counters["frame_ratio"] = median / kFrameMs;
  form.ActualSizeMenuClick();
  form.hide();
}
BENCHMARK(BM_ZoomChangeLargeSet)->UseManualTime()->Unit(benchmark::kMillisecond);

// The block the tool benchmarks edit: 4 x 4 tiles, the largest View > Block
// offers.
constexpr int kBlockSide = 4;
constexpr int kBlockCells = kBlockSide * kestrova::kTileSide;  // cells across and down

// A file of 16 blank tiles, one 4 x 4 block.
QString BlockTileFile(QTemporaryDir& dir) {
  const std::vector<kestrova::Tile> tiles(kBlockSide * kBlockSide);
  const QString path = dir.filePath(QStringLiteral("block.t16"));
  kestrova::WriteTileFile(path.toStdString(), "block", tiles);
  return path;
}

// Opens the block's file in the window and shows its tiles as a 4 x 4 block
// (View > Block) at the largest zoom the screen allows; false when the window
// did not take the block.
bool ShowLargestBlock(kestrova::TMainForm& form, const QString& path) {
  form.show();
  if (!form.OpenFile(path)) return false;
  form.TileListClick(0);
  form.BlockSizeItems[kestrova::TMainForm::kBlockSizeCount - 1]->trigger();
  ZoomToLargest(form);
  Repaint(form);
  QApplication::processEvents();
  return form.BlockAcross() == kBlockSide && form.BlockDown() == kBlockSide;
}

// Leaves nothing to save, and the next window at the actual size with one
// tile shown.
void LeaveBlock(kestrova::TMainForm& form) {
  form.hide();
  while (form.History().CanUndo()) form.UndoMenuClick();
  form.ActualSizeMenuClick();
  form.BlockSizeItems[0]->trigger();
}

// The centre of the block's cell (column, row) at a cell size.
QPoint CellCentre(int column, int row, int cellSize) {
  return QPoint(cellSize * column + cellSize / 2, cellSize * row + cellSize / 2);
}

// The i-th cell of a path through the block row by row, every other row
// backwards, so that each step goes to a neighbouring cell.
QPoint SnakeCell(int i) {
  const int row = (i / kBlockCells) % kBlockCells;
  const int along = i % kBlockCells;
  return QPoint(row % 2 ? kBlockCells - 1 - along : along, row);
}

// The largest cell size of the 4 x 4 block in the window on this screen.
int LargestBlockCell() {
  static const int cell = [] {
    QTemporaryDir dir;
    kestrova::TMainForm form;
    const int size = ShowLargestBlock(form, BlockTileFile(dir)) ? form.CellSize() : 0;
    LeaveBlock(form);
    return size;
  }();
  return cell;
}

// A tool step on the 4 x 4 block at its largest zoom: the tool chosen in the
// Tools menu, pressed on the first cell, then each step one move of the
// pointer to the next cell of SnakeCell's path and the grid repainted. The
// pencil paints the cell; a shape tool shows the shape from the press to the
// pointer. The drag ends and its change is undone after the loop.
void BlockToolStep(benchmark::State& state, kestrova::TileCanvas::Tool tool) {
  QTemporaryDir dir;
  kestrova::TMainForm form;
  if (!ShowLargestBlock(form, BlockTileFile(dir))) {
    state.SkipWithError("the window did not show the 4 x 4 block");
    LeaveBlock(form);
    return;
  }
  const int cell = form.CellSize();
  form.ToolItems[static_cast<int>(tool)]->trigger();
  form.Color4PanelClick();
  form.DrawBoxMouseDown(Qt::LeftButton, CellCentre(0, 0, cell));
  int i = 1;
  for (auto _ : state) {
    const QPoint to = SnakeCell(i++);
    form.DrawBoxMouseMove(CellCentre(to.x(), to.y(), cell));
    form.DrawBox->repaint();
  }
  const QPoint last = SnakeCell(i - 1);
  form.DrawBoxMouseUp(Qt::LeftButton, CellCentre(last.x(), last.y(), cell));
  // The drag painted: the first cell is black.
  if (kestrova::GetPixel(form.Tiles().TileAt(0), 0, 0) != 3) {
    state.SkipWithError("the drag did not paint the block");
  }
  state.counters["cell"] = cell;
  LeaveBlock(form);
}

// One move of a pencil stroke on the 4 x 4 block at its largest zoom.
// Compared with BM_BlockPaintFloor at the end.
void BM_BlockStrokeStep(benchmark::State& state) {
  BlockToolStep(state, kestrova::TileCanvas::Tool::Pencil);
}
BENCHMARK(BM_BlockStrokeStep)->Repetitions(5)->ReportAggregatesOnly(true);

// One move of the end of a rectangle's drag on the 4 x 4 block at its
// largest zoom, the rectangle shown. Compared with BM_BlockPaintFloor.
void BM_BlockRectangleDragStep(benchmark::State& state) {
  BlockToolStep(state, kestrova::TileCanvas::Tool::Rectangle);
}
BENCHMARK(BM_BlockRectangleDragStep)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor for a step on the 4 x 4 block: its grid's picture at the largest
// cell size it has in the window, 64 * cell + 1 square, written pixel by pixel
// into an image, without QPainter; navy lines between cells and the clearer
// line where two tiles meet.
void BM_BlockPaintFloor(benchmark::State& state) {
  const int cell = LargestBlockCell();
  if (cell == 0) {
    state.SkipWithError("the window did not show the 4 x 4 block");
    return;
  }
  const QSize size = kestrova::BlockGridSize(kBlockSide, kBlockSide, cell);
  const int tileSide = kestrova::kTileSide * cell;
  std::vector<kestrova::Tile> tiles(kBlockSide * kBlockSide);
  QImage picture(size, QImage::Format_RGB32);
  QRgb colors[4];
  for (kestrova::ColorIndex c = 0; c < 4; ++c) colors[c] = kestrova::PaletteColor(c).rgb();
  const QRgb line = kestrova::kGridLineColor.rgb();
  const QRgb border = kestrova::kTileBorderColor.rgb();
  const auto lineAt = [&](int at, int side) {
    return at % tileSide == 0 && at > 0 && at < side - 1 ? border : line;
  };
  // Each column's tile of the row and column in that tile, or -1 on a line.
  std::vector<int> columnTile(size.width()), columnX(size.width());
  for (int x = 0; x < size.width(); ++x) {
    columnTile[x] = x % cell == 0 ? -1 : x / tileSide;
    columnX[x] = x % tileSide / cell;
  }
  int i = 0;
  for (auto _ : state) {
    const QPoint at = SnakeCell(i);
    kestrova::SetPixel(
        tiles[at.y() / kestrova::kTileSide * kBlockSide + at.x() / kestrova::kTileSide],
        at.x() % kestrova::kTileSide, at.y() % kestrova::kTileSide,
        static_cast<kestrova::ColorIndex>(i % 4));
    for (int y = 0; y < size.height(); ++y) {
      auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
      if (y % cell == 0) {
        const QRgb rowLine = lineAt(y, size.height());
        for (int x = 0; x < size.width(); ++x) out[x] = rowLine;
        continue;
      }
      const kestrova::Tile* row = &tiles[y / tileSide * kBlockSide];
      const int tileY = y % tileSide / cell;
      for (int x = 0; x < size.width(); ++x) {
        const int tile = columnTile[x];
        out[x] = tile < 0 ? lineAt(x, size.width())
                          : colors[kestrova::GetPixel(row[tile], columnX[x], tileY)];
      }
    }
    benchmark::DoNotOptimize(picture.constBits());
    ++i;
  }
  state.counters["cell"] = cell;
}
BENCHMARK(BM_BlockPaintFloor)->Repetitions(5)->ReportAggregatesOnly(true);

// A fill of the whole blank 4 x 4 block at its largest zoom (Shift + left
// click, in black), the grid and the list repainted; timed is the fill
// (arg 0) or its undo through Edit > Undo (arg 1), the other step untimed.
void FillBlock(benchmark::State& state, bool timeUndo) {
  QTemporaryDir dir;
  kestrova::TMainForm form;
  if (!ShowLargestBlock(form, BlockTileFile(dir))) {
    state.SkipWithError("the window did not show the 4 x 4 block");
    LeaveBlock(form);
    return;
  }
  const int cell = form.CellSize();
  form.Color4PanelClick();
  const QPoint middle = CellCentre(kBlockCells / 2, kBlockCells / 2, cell);
  const auto fill = [&] {
    form.DrawBoxMouseDown(Qt::LeftButton, middle, Qt::ShiftModifier);
    form.DrawBoxMouseUp(Qt::LeftButton, middle);
    Repaint(form);
  };
  const auto undo = [&] {
    form.UndoMenu->trigger();
    Repaint(form);
  };
  // The fill reaches the far corners of the block, and its undo clears them.
  const auto corners = [&] {
    return kestrova::GetPixel(form.Tiles().TileAt(0), 0, 0) +
           kestrova::GetPixel(form.Tiles().TileAt(kBlockSide * kBlockSide - 1), 15, 15);
  };
  fill();
  const bool filled = corners() == 6;
  undo();
  if (!filled || corners() != 0) {
    state.SkipWithError("the fill did not cover the block, or its undo did not clear it");
    LeaveBlock(form);
    return;
  }
  QApplication::processEvents();
  for (auto _ : state) {
    if (timeUndo) {
      state.PauseTiming();
      fill();
      QApplication::processEvents();
      state.ResumeTiming();
      undo();
    } else {
      fill();
      state.PauseTiming();
      undo();
      QApplication::processEvents();
      state.ResumeTiming();
    }
  }
  state.counters["cell"] = cell;
  LeaveBlock(form);
}

void BM_BlockFill(benchmark::State& state) {
  FillBlock(state, false);
}
BENCHMARK(BM_BlockFill)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_BlockFillUndo(benchmark::State& state) {
  FillBlock(state, true);
}
BENCHMARK(BM_BlockFillUndo)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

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

// Shows the runs as usual and keeps the median times (real, CPU) of the
// benchmarks that repeat, and the counters of every run.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.aggregate_name == "median") {
        medians[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
      }
      if (run.aggregate_name.empty() || run.aggregate_name == "median") {
        for (const auto& [name, counter] : run.counters)
          counters[run.run_name.function_name][name] = counter.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::pair<double, double>> medians;       // real, CPU
  std::map<std::string, std::map<std::string, double>> counters;  // by benchmark
};

// The settings and the recovery copies of this run go to a folder of its
// own; without a platform named, the window is offscreen on a 1280 x 1024
// screen, where the grid zooms to its largest cell.
class BenchEnvironment {
 public:
  BenchEnvironment() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath(QStringLiteral("data"))));
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    const QString config = home_.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1280,
                    "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
      file.close();
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    } else {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
  }

 private:
  QTemporaryDir home_;
};

}  // namespace

int main(int argc, char** argv) {
  BenchEnvironment environment;
  // The offscreen platform says at every zoom that it cannot pass a fixed
  // size on to a desktop; there is none.
  static const QtMessageHandler qtHandler = qInstallMessageHandler(nullptr);
  qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(QLatin1String("This plugin does not support")))
          qtHandler(type, context, text);
      });
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto paint = reporter.medians.find("BM_WindowPaintStepLargest");
  const auto floor = reporter.medians.find("BM_PaintStepFloorLargest");
  if (paint != reporter.medians.end() && floor != reporter.medians.end() &&
      floor->second.first > 0 && floor->second.second > 0) {
    std::printf(
        "BM_WindowPaintStepLargest (cell %d) / BM_PaintStepFloorLargest (cell %d), ratio of "
        "medians: %.2f in real time, %.2f in CPU time\n",
        static_cast<int>(reporter.counters[paint->first]["cell"]), kLargestCell,
        paint->second.first / floor->second.first, paint->second.second / floor->second.second);
  }
  // The steps on the 4 x 4 block against their floors, and the targets.
  struct Ratio {
    const char* step;
    const char* floor;
    double target;
  };
  for (const Ratio& ratio : {Ratio{"BM_BlockStrokeStep", "BM_BlockPaintFloor", 3},
                             Ratio{"BM_BlockRectangleDragStep", "BM_BlockPaintFloor", 3},
                             Ratio{"BM_BlockFillUndo", "BM_BlockFill", 2}}) {
    const auto step = reporter.medians.find(ratio.step);
    const auto base = reporter.medians.find(ratio.floor);
    if (step == reporter.medians.end() || base == reporter.medians.end() ||
        base->second.first <= 0 || base->second.second <= 0)
      continue;
    std::printf(
        "%s / %s (4 x 4 block, cell %d), ratio of medians: %.2f in real time, %.2f in CPU "
        "time (target at most %.0f)\n",
        ratio.step, ratio.floor, static_cast<int>(reporter.counters[ratio.step]["cell"]),
        step->second.first / base->second.first, step->second.second / base->second.second,
        ratio.target);
  }
  if (const auto zoom = reporter.counters.find("BM_ZoomChangeLargeSet");
      zoom != reporter.counters.end()) {
    std::printf(
        "BM_ZoomChangeLargeSet (cells %d and %d), median of the changes: %.2f ms, "
        "%.2f of a %.0f ms frame\n",
        ZoomedOut(static_cast<int>(zoom->second["cell"])), static_cast<int>(zoom->second["cell"]),
        zoom->second["median_ms"], zoom->second["frame_ratio"], kFrameMs);
  }
  return 0;
}
