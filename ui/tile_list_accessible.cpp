#include "kestrova/tile_list_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelection>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "kestrova/tile_list_atspi_selection.h"
#include "kestrova/tile_list_view.h"

namespace kestrova {

namespace {

// Entries kept beyond the shown ones and the current one before those that
// are neither are let go.
constexpr std::size_t kKeptEntries = 256;

// Selection changes of up to this many entries are reported entry by entry;
// a larger one is reported once, for the whole list.
constexpr std::size_t kEntryEventsAtMost = 16;

int RowCount(const QAbstractItemView& view) {
  const QAbstractItemModel* model = view.model();
  return model ? model->rowCount(view.rootIndex()) : 0;
}

QModelIndex RowIndex(const QAbstractItemView& view, int row) {
  const QAbstractItemModel* model = view.model();
  return model ? model->index(row, 0, view.rootIndex()) : QModelIndex();
}

// The row of the view's current entry, or -1.
int CurrentRow(const QAbstractItemView& view) {
  const QModelIndex current = view.currentIndex();
  return current.isValid() && current.parent() == view.rootIndex() && current.column() == 0
             ? current.row()
             : -1;
}

bool HasFocus(const QAbstractItemView& view) {
  return view.hasFocus() || view.viewport()->hasFocus();
}

// Whether any part of the row is inside the viewport.
bool IsShown(const QAbstractItemView& view, const QModelIndex& index) {
  return view.visualRect(index).intersects(view.viewport()->rect());
}

// One entry of the list. It follows its row when rows before it come, go or
// move, as the entries of Qt's own lists do, and ends when its row does.
// The model names it, so its name may change with its place ("Tile N").
class EntryAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  EntryAccessible(TileListView* view, const QPersistentModelIndex& index)
      : view_(view), index_(index) {}

  int row() const { return isValid() ? index_.row() : -1; }
  const TileListView* view() const { return view_.data(); }

  bool isValid() const override {
    return view_ && index_.isValid() && index_.model() == view_->model();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text type) const override {
    const QModelIndex index = Index();
    if (!index.isValid()) return {};
    switch (type) {
      case QAccessible::Name: {
        const QString name = index.data(Qt::AccessibleTextRole).toString();
        return name.isEmpty() ? index.data(Qt::DisplayRole).toString() : name;
      }
      case QAccessible::Description:
        return index.data(Qt::AccessibleDescriptionRole).toString();
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    const QModelIndex index = Index();
    if (!index.isValid()) return {};
    QRect rect = view_->visualRect(index);
    rect.moveTopLeft(view_->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
  }

  QAccessible::Role role() const override { return QAccessible::ListItem; }

  QAccessible::State state() const override {
    QAccessible::State state;
    const QModelIndex index = Index();
    if (!index.isValid()) {
      state.invalid = true;
      return state;
    }
    const TileListView& view = *view_;
    if (!view.isVisible()) {
      state.invisible = true;
    } else if (!IsShown(view, index)) {
      state.offscreen = true;  // scrolled away
    }
    const Qt::ItemFlags flags = index.flags();
    if (!flags.testFlag(Qt::ItemIsEnabled)) state.disabled = true;
    if (flags.testFlag(Qt::ItemIsEnabled) && view.focusPolicy() != Qt::NoFocus) {
      state.focusable = true;
    }
    if (flags.testFlag(Qt::ItemIsSelectable)) {
      switch (view.selectionMode()) {
        case QAbstractItemView::NoSelection:
          break;
        case QAbstractItemView::MultiSelection:
          state.multiSelectable = true;
          state.selectable = true;
          break;
        case QAbstractItemView::ExtendedSelection:
        case QAbstractItemView::ContiguousSelection:
          state.extSelectable = true;
          state.selectable = true;
          break;
        case QAbstractItemView::SingleSelection:
          state.selectable = true;
          break;
      }
    }
    state.selected = isSelected();
    state.focused = index_.row() == CurrentRow(view) && HasFocus(view);
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) {
      return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
  }

  // As a cell of a one-column table.
  bool isSelected() const override {
    const QModelIndex index = Index();
    const QItemSelectionModel* selections = view_ ? view_->selectionModel() : nullptr;
    return index.isValid() && selections && selections->isSelected(index);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return 0; }
  int rowIndex() const override { return row(); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  QModelIndex Index() const { return isValid() ? QModelIndex(index_) : QModelIndex(); }

  QPointer<TileListView> view_;
  QPersistentModelIndex index_;
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
// How Qt's bridges ask a list for its selected children.
using SelectionInterface = QAccessibleSelectionInterface;
constexpr bool IsSelectionType(QAccessible::InterfaceType type) {
  return type == QAccessible::SelectionInterface;
}
#else
// The same functions where Qt has no such interface yet (the editor answers
// for the list on the accessibility bus itself: see
// tile_list_atspi_selection.h).
class SelectionInterface {
 public:
  virtual ~SelectionInterface() = default;
  virtual int selectedItemCount() const = 0;
  virtual QList<QAccessibleInterface*> selectedItems() const = 0;
  virtual bool select(QAccessibleInterface* child) = 0;
  virtual bool unselect(QAccessibleInterface* child) = 0;
  virtual bool selectAll() = 0;
  virtual bool clear() = 0;
};
constexpr bool IsSelectionType(QAccessible::InterfaceType) {
  return false;
}
#endif

// What a list of selectable rows answers besides being a widget.
class ListInterfaces : public QAccessibleTableInterface, public SelectionInterface {};

// The list: every row is a child, whether shown or scrolled away, so tools
// tell "Tile 40 of 65535" and move to any entry as the keyboard does.
class TileListAccessible final : public QAccessibleWidget, public ListInterfaces {
 public:
  explicit TileListAccessible(TileListView* view) : QAccessibleWidget(view, QAccessible::List) {}

  ~TileListAccessible() override {
    for (const QAccessible::Id id : std::as_const(entries_)) {
      QAccessible::deleteAccessibleInterface(id);
    }
  }

  TileListView& view() const { return *static_cast<TileListView*>(widget()); }

  int childCount() const override { return RowCount(view()); }
  QAccessibleInterface* child(int index) const override { return Entry(index); }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* entry = dynamic_cast<const EntryAccessible*>(child);
    return entry && entry->view() == &view() ? entry->row() : -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    const QWidget* viewport = view().viewport();
    const QPoint point = viewport->mapFromGlobal(QPoint(x, y));
    if (!viewport->rect().contains(point)) return nullptr;
    const QModelIndex index = view().indexAt(point);
    return index.isValid() ? Entry(index.row()) : nullptr;
  }

  QAccessibleInterface* focusChild() const override {
    return HasFocus(view()) ? Entry(CurrentRow(view())) : nullptr;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    if (IsSelectionType(type)) return static_cast<SelectionInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // As a list whose children are selected: the selected rows' entries.
  int selectedItemCount() const override { return selectedCellCount(); }
  QList<QAccessibleInterface*> selectedItems() const override { return selectedCells(); }
  bool select(QAccessibleInterface* child) override {
    const int row = indexOfChild(child);
    return row >= 0 && selectRow(row);
  }
  bool unselect(QAccessibleInterface* child) override {
    const int row = indexOfChild(child);
    return row >= 0 && unselectRow(row);
  }
  // One tile is always the selected one.
  bool selectAll() override { return false; }
  bool clear() override { return false; }

  // As a one-column table.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    return column == 0 ? Entry(row) : nullptr;
  }
  int selectedCellCount() const override { return selectedRowCount(); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows()) {
      if (QAccessibleInterface* cell = Entry(row)) cells.append(cell);
    }
    return cells;
  }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  int columnCount() const override { return 1; }
  int rowCount() const override { return RowCount(view()); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    QList<int> rows;
    const QItemSelectionModel* selections = view().selectionModel();
    if (!selections) return rows;
    for (const QModelIndex& index : selections->selectedRows()) {
      if (index.parent() == view().rootIndex()) rows.append(index.row());
    }
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override {
    const QModelIndex index = RowIndex(view(), row);
    const QItemSelectionModel* selections = view().selectionModel();
    return index.isValid() && selections && selections->isSelected(index);
  }

  // Selecting an entry with one-at-a-time selection makes it the current
  // entry, as a click does.
  bool selectRow(int row) override {
    const QModelIndex index = RowIndex(view(), row);
    QItemSelectionModel* selections = view().selectionModel();
    if (!index.isValid() || !selections || !index.flags().testFlag(Qt::ItemIsSelectable)) {
      return false;
    }
    switch (view().selectionMode()) {
      case QAbstractItemView::NoSelection:
        return false;
      case QAbstractItemView::SingleSelection:
        selections->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        return true;
      default:
        selections->select(index, QItemSelectionModel::Select);
        return true;
    }
  }
  bool selectColumn(int) override { return false; }
  // With one-at-a-time selection the selected entry stays selected until
  // another one is, as with the keyboard.
  bool unselectRow(int row) override {
    const QModelIndex index = RowIndex(view(), row);
    QItemSelectionModel* selections = view().selectionModel();
    if (!index.isValid() || !selections) return false;
    switch (view().selectionMode()) {
      case QAbstractItemView::NoSelection:
      case QAbstractItemView::SingleSelection:
        return false;
      default:
        selections->select(index, QItemSelectionModel::Deselect);
        return true;
    }
  }
  bool unselectColumn(int) override { return false; }

  // The view reports rows that came, went or moved, and resets: the entries
  // of rows that went end.
  void modelChange(QAccessibleTableModelChangeEvent* event) override {
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged) LetGo(false);
  }

 private:
  // The entry at `row`, made when first asked for.
  QAccessibleInterface* Entry(int row) const {
    const QModelIndex index = RowIndex(view(), row);
    if (!index.isValid()) return nullptr;
    const QPersistentModelIndex key(index);
    if (const auto found = entries_.constFind(key); found != entries_.constEnd()) {
      if (QAccessibleInterface* entry = QAccessible::accessibleInterface(found.value())) {
        return entry;
      }
      entries_.remove(key);
    }
    auto* entry = new EntryAccessible(&view(), key);
    entries_.insert(key, QAccessible::registerAccessibleInterface(entry));
    if (static_cast<std::size_t>(entries_.size()) > kKeptEntries && !letGoPending_) {
      // Not at once: whoever asked for entries holds them until it returns
      // to the event loop.
      letGoPending_ = true;
      const QAccessible::Id self = QAccessible::uniqueId(const_cast<TileListAccessible*>(this));
      QTimer::singleShot(0, &view(), [self] {
        if (auto* list =
                dynamic_cast<TileListAccessible*>(QAccessible::accessibleInterface(self))) {
          list->LetGo(true);
        }
      });
    }
    return entry;
  }

  // Ends the entries whose rows went and, if `hidden`, also those neither
  // shown nor current.
  void LetGo(bool hidden) {
    if (hidden) letGoPending_ = false;
    const TileListView& list = view();
    const int current = CurrentRow(list);
    for (auto entry = entries_.begin(); entry != entries_.end();) {
      const QPersistentModelIndex& index = entry.key();
      const bool keep = index.isValid() && index.model() == list.model() &&
                        (!hidden || index.row() == current || IsShown(list, index));
      if (keep) {
        ++entry;
      } else {
        QAccessible::deleteAccessibleInterface(entry.value());
        entry = entries_.erase(entry);
      }
    }
  }

  mutable QHash<QPersistentModelIndex, QAccessible::Id> entries_;
  mutable bool letGoPending_ = false;
};

QAccessibleInterface* TileListAccessibleFactory(const QString&, QObject* object) {
  auto* view = qobject_cast<TileListView*>(object);
  return view ? new TileListAccessible(view) : nullptr;
}

void SendEntryEvent(TileListView* view, int row, QAccessible::Event type) {
  QAccessibleEvent event(view, type);
  event.setChild(row);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void InstallTileListAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&TileListAccessibleFactory);
    InstallTileListAtSpiSelection();
    return true;
  }();
  (void)installed;
}

void ReportTileListFocus(TileListView* view, int row) {
  if (!QAccessible::isActive() || row < 0 || row >= RowCount(*view)) return;
  SendEntryEvent(view, row, QAccessible::Focus);
}

void ReportTileListSelection(TileListView* view, const QItemSelection& selected,
                             const QItemSelection& deselected) {
  if (!QAccessible::isActive()) return;
  const int rows = RowCount(*view);
  std::vector<std::pair<int, QAccessible::Event>> changes;
  // False when there are more changes than are reported one by one.
  const auto collect = [&](const QItemSelection& ranges, QAccessible::Event type) {
    for (const QItemSelectionRange& range : ranges) {
      if (!range.isValid() || range.parent() != view->rootIndex() || range.left() > 0) continue;
      for (int row = range.top(); row <= std::min(range.bottom(), rows - 1); ++row) {
        if (changes.size() == kEntryEventsAtMost) return false;
        changes.emplace_back(row, type);
      }
    }
    return true;
  };
  if (collect(deselected, QAccessible::SelectionRemove) &&
      collect(selected, QAccessible::SelectionAdd)) {
    for (const auto& [row, type] : changes) SendEntryEvent(view, row, type);
  } else {
    QAccessibleEvent event(view, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace kestrova
