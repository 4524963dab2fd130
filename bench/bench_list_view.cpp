// What taking the first entry out of the tile list costs the view, shown and
// repainted, with 1,000 and with 65,535 entries: QListView with uniform item
// sizes, as the window set it up, against TileListView, which computes rows
// from their numbers. Putting an entry back happens outside the timing.
//
// The second argument says whether the model also reports every row after the
// removed one as changed, as the window's tile list model does (the tiles
// behind it moved up one place).
//
// With a screen reader's bridge on, the views also report every change to
// assistive tools, and the reader has asked for the list and its current
// entry; the counter "accessible" says which. `./dev.sh bench` runs this
// program a second time so, on the X server in a D-Bus session of its own
// with the accessibility bus and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
#include <benchmark/benchmark.h>

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QListView>
#include <QScrollBar>
#include <cstdio>
#include <memory>

#include "kestrova/tile_list_view.h"

namespace {

// Numbered entries: just enough model to be removed from and added to.
class EntriesModel : public QAbstractListModel {
 public:
  explicit EntriesModel(int rows) : rows_(rows) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : rows_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return QStringLiteral("Tile %1").arg(index.row() + 1);
  }

  void RemoveFirst(bool reportRest) {
    beginRemoveRows({}, 0, 0);
    --rows_;
    endRemoveRows();
    if (reportRest && rows_ > 0) emit dataChanged(index(0), index(rows_ - 1));
  }
  void Append() {
    beginInsertRows({}, rows_, rows_);
    ++rows_;
    endInsertRows();
  }

 private:
  int rows_;
};

std::unique_ptr<QAbstractItemView> MakeListView() {
  auto view = std::make_unique<QListView>();
  view->setUniformItemSizes(true);
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  return view;
}

std::unique_ptr<QAbstractItemView> MakeTileListView() {
  return std::make_unique<kestrova::TileListView>();
}

void RemoveFirst(benchmark::State& state, std::unique_ptr<QAbstractItemView> view) {
  const int rows = static_cast<int>(state.range(0));
  const bool reportRest = state.range(1) != 0;
  EntriesModel model(rows);
  // Set up as the window sets up its list.
  view->setModel(&model);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->resize(185, 233);
  view->show();
  view->setCurrentIndex(model.index(0));
  QApplication::processEvents();
  QWidget* viewport = view->viewport();
  viewport->repaint();
  if (QAccessible::isActive()) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view.get());
    QAccessibleInterface* entry = list && list->childCount() > 0 ? list->child(0) : nullptr;
    if (!entry || entry->text(QAccessible::Name).isEmpty()) {
      state.SkipWithError("The list shows assistive tools no entries.");
      return;
    }
    entry->state();
  }

  for (auto _ : state) {
    model.RemoveFirst(reportRest);
    QApplication::processEvents();  // delayed layouts and updates
    viewport->repaint();
    state.PauseTiming();
    model.Append();
    QApplication::processEvents();
    viewport->repaint();
    state.ResumeTiming();
  }
  state.counters["rows"] = model.rowCount();
  state.counters["scroll_max"] = view->verticalScrollBar()->maximum();
  state.counters["accessible"] = QAccessible::isActive() ? 1 : 0;
  view->hide();
}

void BM_QListViewRemoveFirst(benchmark::State& state) {
  RemoveFirst(state, MakeListView());
}
void BM_TileListViewRemoveFirst(benchmark::State& state) {
  RemoveFirst(state, MakeTileListView());
}

void Sizes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"rows", "report_rest"});
  for (int reportRest : {0, 1}) {
    for (int rows : {1000, 65535}) bench->Args({rows, reportRest});
  }
  bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_QListViewRemoveFirst)->Apply(Sizes);
BENCHMARK(BM_TileListViewRemoveFirst)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // The accessibility bridge connects to its bus through the event loop.
  if (!qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
    QDeadlineTimer deadline(10000);
    while (!QAccessible::isActive() && !deadline.hasExpired()) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!QAccessible::isActive()) {
      std::fputs(
          "bench_list_view: accessibility was asked for, but no accessibility bus answers.\n",
          stderr);
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
