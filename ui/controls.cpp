#include "kestrova/controls.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <memory>

#include "kestrova/file_format.h"
#include "kestrova/render.h"

namespace kestrova {

SwatchPanel::SwatchPanel(QWidget* parent, const QColor& color) : QFrame(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);
}

void SwatchPanel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
}

void SwatchPanel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) emit clicked();
}

SelectionFrame::SelectionFrame(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(43, 43);
}

void SelectionFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, width() - 1, height() - 1);
}

TileListModel::TileListModel(TileSet& tiles, QObject* parent)
    : QAbstractListModel(parent), tiles_(tiles), rows_(static_cast<int>(tiles.Count())) {
  tiles_.AddObserver(this);
}

TileListModel::~TileListModel() {
  tiles_.RemoveObserver(this);
}

int TileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QModelIndex TileListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || row >= rows_ || column != 0 || parent.isValid()) return {};
  return createIndex(row, column);
}

QVariant TileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  // The label goes with the place, not with the tile: the delegate draws it,
  // and it is no item data that would have to travel with a moved row.
  if (role == Qt::AccessibleTextRole) return QStringLiteral("Tile %1").arg(index.row() + 1);
  return {};
}

void TileListModel::TilesAboutToChange(const Change& change) {
  ++changing_;
  const int row = static_cast<int>(change.row);
  const int last = static_cast<int>(change.row + change.count) - 1;
  switch (change.rows) {
    case Change::Rows::Inserted:
      beginInsertRows({}, row, last);
      break;
    case Change::Rows::Removed:
      beginRemoveRows({}, row, last);
      break;
    case Change::Rows::Moved: {
      // Qt names the place by the row it goes in front of, counted before
      // the move.
      const int to = static_cast<int>(change.to);
      beginMoveRows({}, row, row, {}, to > row ? to + 1 : to);
      break;
    }
    case Change::Rows::Reset:
      beginResetModel();
      break;
    case Change::Rows::Unchanged:
      break;
  }
}

void TileListModel::TilesChanged(const Change& change) {
  const struct Ended {
    int& changing;
    ~Ended() { --changing; }
  } ended{changing_};
  switch (change.rows) {
    case Change::Rows::Inserted:
      rows_ += static_cast<int>(change.count);
      endInsertRows();
      break;
    case Change::Rows::Removed:
      rows_ -= static_cast<int>(change.count);
      endRemoveRows();
      // The rows after those taken out have new labels.
      if (change.row < static_cast<std::size_t>(rows_)) {
        emit dataChanged(index(static_cast<int>(change.row)), index(rows_ - 1),
                         {Qt::AccessibleTextRole});
      }
      break;
    case Change::Rows::Moved:
      endMoveRows();
      break;
    case Change::Rows::Reset:
      rows_ = static_cast<int>(tiles_.Count());
      pending_ = false;
      endResetModel();
      return;
    case Change::Rows::Unchanged:
      if (change.tilesChanged) ContentChanged(change.firstTile, change.lastTile);
      break;
  }
}

void TileListModel::ContentChanged(std::size_t first, std::size_t last) {
  if (holding_) {
    pendingFirst_ = pending_ ? std::min(pendingFirst_, first) : first;
    pendingLast_ = pending_ ? std::max(pendingLast_, last) : last;
    pending_ = true;
    return;
  }
  if (first >= static_cast<std::size_t>(rows_)) return;
  last = std::min(last, static_cast<std::size_t>(rows_) - 1);
  emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(last)));
}

void TileListModel::HoldContentUpdates(bool hold) {
  holding_ = hold;
  if (!hold && pending_) {
    pending_ = false;
    ContentChanged(pendingFirst_, pendingLast_);
  }
}

void TileListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const auto* model = qobject_cast<const TileListModel*>(index.model());
  if (!model) return;
  const QPalette& palette = option.palette;
  const ListEntryColors colors{palette.color(QPalette::Active, QPalette::Base),
                               palette.color(QPalette::Active, QPalette::Text),
                               palette.color(QPalette::Active, QPalette::Highlight),
                               palette.color(QPalette::Active, QPalette::HighlightedText)};
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  PaintListEntry(*painter, option.rect, model->TileAt(index.row()),
                 static_cast<std::size_t>(index.row()), selected, colors, option.font);
  if (option.state.testFlag(QStyle::State_HasFocus)) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.backgroundColor = selected ? colors.highlight : colors.window;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    // Some styles fill the focus frame with a tint; the tile keeps its exact
    // grays.
    RenderTile(model->TileAt(index.row()), *painter, ListEntryTileRect(option.rect));
  }
}

QSize TileListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return QSize(option.rect.width() > 0 ? option.rect.width() : 100, kListEntryHeight);
}

VarNameEditBox::VarNameEditBox(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(8);
  setDragEnabled(false);
}

void VarNameEditBox::InsertFiltered(const QString& text) {
  for (const QChar c : text) {
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const bool ascii = c.unicode() < 0x80;
    if (!ascii || !IsAcceptedNameCharacter(static_cast<char>(c.unicode()), start == 0)) continue;
    if (!hasSelectedText() && this->text().size() >= maxLength()) break;
    insert(QString(c));
  }
}

void VarNameEditBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    InsertFiltered(QApplication::clipboard()->text());
    event->accept();
    return;
  }
  const QString text = event->text();
  const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
  if (typed) {
    InsertFiltered(text);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void VarNameEditBox::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  QInputMethodEvent rest(event->preeditString(), event->attributes());
  rest.setCommitString({}, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&rest);
  InsertFiltered(commit);
}

void VarNameEditBox::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    // Qt names the Paste item only from 6.5 on; before, its label (with the
    // shortcut after a tab) tells it apart, translated like Qt's own.
    if (action->objectName() == QLatin1String("edit-paste") ||
        action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
      action->disconnect();
      connect(action, &QAction::triggered, this,
              [this] { InsertFiltered(QApplication::clipboard()->text()); });
    }
  }
  menu->exec(event->globalPos());
}

void VarNameEditBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    InsertFiltered(QApplication::clipboard()->text(QClipboard::Selection));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void VarNameEditBox::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  deselect();
  setCursorPosition(cursorPositionAt(event->position().toPoint()));
  InsertFiltered(event->mimeData()->text());
  event->setDropAction(Qt::CopyAction);
  event->accept();
  setFocus(Qt::MouseFocusReason);
}

void VarNameEditBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  emit focusLost(event->reason());
}

}  // namespace kestrova
