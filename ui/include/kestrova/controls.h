// The small controls of the main window: the colour swatches and their
// frame, the tile list's model and delegate, and the variable name box.
#pragma once

#include <QAbstractListModel>
#include <QFrame>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QWidget>

#include "kestrova/tile_set.h"

namespace kestrova {

// A colour swatch: a bordered panel that reports clicks.
class SwatchPanel : public QFrame {
  Q_OBJECT
 public:
  SwatchPanel(QWidget* parent, const QColor& color);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

// The dotted outline around the current colour's swatch.
class SelectionFrame : public QWidget {
  Q_OBJECT
 public:
  explicit SelectionFrame(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// One row per tile. It hears of the document's changes itself: a change of
// the list's shape is begun before the document changes and ended after,
// so views always see a consistent model. It must not outlive the document.
class TileListModel : public QAbstractListModel, public TileSetObserver {
  Q_OBJECT
 public:
  TileListModel(TileSet& tiles, QObject* parent);
  ~TileListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  // The list view asks for every row's index when it lays out its rows; this
  // answers without the generic checks.
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const Tile& TileAt(int row) const { return tiles_.TileAt(static_cast<std::size_t>(row)); }
  void TilesAboutToChange(const Change& change) override;
  void TilesChanged(const Change& change) override;
  // Whether the document is telling of a change: a view's current row that
  // moves now moves with the rows, not by anybody's choice.
  bool Changing() const { return changing_ > 0; }
  // While held, new contents of tiles are not shown; releasing shows them
  // all at once (a stroke repaints its entry once, when it ends).
  void HoldContentUpdates(bool hold);

 private:
  void ContentChanged(std::size_t first, std::size_t last);

  TileSet& tiles_;
  int rows_;
  int changing_ = 0;  // changes told of and not ended yet
  bool holding_ = false;
  bool pending_ = false;
  std::size_t pendingFirst_ = 0, pendingLast_ = 0;
};

// Draws an entry: the fill, the tile at its own size and "Tile N".
class TileListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The variable name box. Typed, pasted and dropped text all pass the same
// rule as typing: letters anywhere, digits anywhere but the first place,
// at most 8 characters. setText is not filtered.
class VarNameEditBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit VarNameEditBox(QWidget* parent);

  // Inserts text as if typed one character at a time.
  void InsertFiltered(const QString& text);

 signals:
  void focusLost(Qt::FocusReason reason);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace kestrova
