// The small controls of the main window: the colour swatches, their
// group and their frame, the arrows of the move buttons, the
// tile list's model and delegate, and the variable name box.
#pragma once

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QButtonGroup>
#include <QFrame>
#include <QIcon>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QWidget>

#include "kestrova/tile_set.h"

namespace kestrova {

// The name of a drawing colour as the user reads it: "White", "Light Gray",
// "Dark Gray" or "Black".
QString ColorName(ColorIndex color);

// A colour swatch: a bordered panel of one of the four colours, named after
// its colour, with a dotted ring while it has the keyboard focus. A click
// chooses it. The swatches are the choices of a ChoiceGroup.
class SwatchPanel : public QAbstractButton {
  Q_OBJECT
 public:
  SwatchPanel(QWidget* parent, ColorIndex color);

  ColorIndex Color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorIndex color_;
};

// Checkable buttons that act as one control, as a group of radio buttons
// does: one of them is checked; only that one is a stop of the Tab key; the
// arrow keys check the one before or after it (round the group, passing
// over any that cannot be chosen) and take the focus there, Space checks
// the focused one, and the keyboard focus follows the choice within the
// group however it is made. For assistive tools the group is a named
// grouping whose children are the buttons, each a radio button named by its
// accessible name (or else its text), in the place of the buttons among the
// children of their parent widget. The buttons keep that parent (and so
// their geometry); the group is a child object of it.
class ChoiceGroup : public QButtonGroup {
  Q_OBJECT
 public:
  ChoiceGroup(QWidget* buttonParent, const QString& name);

  // Puts a button of buttonParent in the group; buttons join it this way.
  void Add(QAbstractButton* button, int id);
  // Places the buttons in the Tab key's order after `previous`, in their
  // order in the group, and `next` (when given) after them.
  void SetTabOrder(QWidget* previous, QWidget* next);

  const QString& Name() const { return name_; }
  QWidget* ButtonParent() const { return static_cast<QWidget*>(parent()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CheckedChanged(QAbstractButton* button, bool checked);
  // Checks the button `step` places on from `from`, round the group.
  void Step(QAbstractButton* from, int step);

  QString name_;
};

// The dotted outline around the current colour's swatch, in the palette's
// text colour.
class SelectionFrame : public QWidget {
  Q_OBJECT
 public:
  explicit SelectionFrame(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Draws an outline one device pixel wide (two from a scale of 2 on) along
// the inside of rect, given in the painter's coordinates. It lies on whole
// device pixels, so each of its four sides shows at any scale factor.
void DrawOutline(QPainter& painter, const QRectF& rect, const QColor& color, bool dotted);

// The up or down arrow of the move buttons: a glyph of 9 x 9 pixels in
// color (disabled: in disabledColor), drawn anew at every size and scale it
// is asked for.
QIcon TriangleIcon(bool up, const QColor& color, const QColor& disabledColor);

// Shows the arrow on button in the button text colour of its palette, also
// when the palette changes later.
void ShowArrowGlyph(QAbstractButton* button, bool up);

// One row per tile. It hears of the document's changes itself: a change of
// the list's shape is begun before the document changes and ended after,
// so views always see a consistent model. It must not outlive the document.
//
// The rows of the tiles in the block being edited, the selected tile and
// those after it, answer true for InBlockRole.
class TileListModel : public QAbstractListModel, public TileSetObserver {
  Q_OBJECT
 public:
  static constexpr int InBlockRole = Qt::UserRole + 1;

  TileListModel(TileSet& tiles, QObject* parent);
  ~TileListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  // The list view asks for every row's index when it lays out its rows; this
  // answers without the generic checks.
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const Tile& TileAt(int row) const { return tiles_.TileAt(static_cast<std::size_t>(row)); }
  // The block holds this many tiles (1 to 16) from the selected one on, as
  // far as the set goes.
  void SetBlockTiles(int count);
  int BlockTiles() const { return blockTiles_; }
  bool InBlock(int row) const {
    const auto first = static_cast<int>(tiles_.Current());
    return row >= first && row < first + blockTiles_ && row < rows_;
  }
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
  // Tells the views of the rows whose mark may have changed since the last
  // time.
  void MarkBlock();

  TileSet& tiles_;
  int rows_;
  int changing_ = 0;  // changes told of and not ended yet
  int blockTiles_ = 1;
  int markedFirst_ = 0, markedLast_ = 0;  // the rows marked when last told
  bool holding_ = false;
  bool pending_ = false;
  std::size_t pendingFirst_ = 0, pendingLast_ = 0;
};

// Draws an entry: the fill, the tile at its own size and "Tile N"; an entry
// of the block that is not the selected one has a bar at its left in the
// highlight colour.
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
