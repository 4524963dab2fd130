#include "kestrova/controls.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QIconEngine>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "kestrova/file_format.h"
#include "kestrova/render.h"

namespace kestrova {

QString ColorName(ColorIndex color) {
  static const char* const names[] = {
      QT_TRANSLATE_NOOP("Colour", "White"), QT_TRANSLATE_NOOP("Colour", "Light Gray"),
      QT_TRANSLATE_NOOP("Colour", "Dark Gray"), QT_TRANSLATE_NOOP("Colour", "Black")};
  return QCoreApplication::translate("Colour", names[color & 3u]);
}

namespace {

// Of the palette's white and black, the one that stands out more on color.
QColor ContrastingGray(const QColor& color) {
  return qGray(color.rgb()) >= 96 ? PaletteColor(3) : PaletteColor(0);
}

// The painter's device pixels that lie wholly inside rect, as whole pixels:
// left, top, right and bottom are the first and last columns and rows.
struct DevicePixels {
  int left, top, right, bottom;
  bool Empty() const { return right < left || bottom < top; }
};

DevicePixels WholeDevicePixels(const QTransform& toDevice, const QRectF& rect) {
  // Tolerates the rounding of scale factors such as 1.25 in floating point.
  constexpr double kSlack = 1e-6;
  const QRectF device = toDevice.mapRect(rect);
  return {static_cast<int>(std::ceil(device.left() - kSlack)),
          static_cast<int>(std::ceil(device.top() - kSlack)),
          static_cast<int>(std::floor(device.right() + kSlack)) - 1,
          static_cast<int>(std::floor(device.bottom() + kSlack)) - 1};
}

}  // namespace

void DrawOutline(QPainter& painter, const QRectF& rect, const QColor& color, bool dotted) {
  painter.save();
  const QTransform toDevice = painter.deviceTransform();
  const DevicePixels px = WholeDevicePixels(toDevice, rect);
  // Draws in device pixels: the transform that is left after resetting maps
  // the widget's origin to the device (its place and the scale factor).
  painter.resetTransform();
  const QTransform base = painter.deviceTransform();
  painter.setWorldTransform(base.inverted());
  painter.setRenderHint(QPainter::Antialiasing, false);
  const int width = std::max(1, static_cast<int>(std::floor(toDevice.m11() + 1e-6)));
  if (!px.Empty()) {
    const int w = std::min(width, (px.right - px.left + 1 + 1) / 2);
    const int h = std::min(width, (px.bottom - px.top + 1 + 1) / 2);
    // A dot and a gap of the line's width, along each side; the corners are
    // always drawn.
    const auto side = [&](int x, int y, int length, bool horizontal, int thickness) {
      for (int at = 0; at < length; at += dotted ? 2 * width : length) {
        const int run = dotted ? std::min(width, length - at) : length;
        painter.fillRect(
            horizontal ? QRect(x + at, y, run, thickness) : QRect(x, y + at, thickness, run),
            color);
      }
    };
    const int columns = px.right - px.left + 1, rows = px.bottom - px.top + 1;
    side(px.left, px.top, columns, true, h);
    side(px.left, px.bottom - h + 1, columns, true, h);
    side(px.left, px.top, rows, false, w);
    side(px.right - w + 1, px.top, rows, false, w);
    if (dotted) {
      // The far corners, whatever the length of the sides.
      painter.fillRect(QRect(px.right - w + 1, px.top, w, h), color);
      painter.fillRect(QRect(px.left, px.bottom - h + 1, w, h), color);
      painter.fillRect(QRect(px.right - w + 1, px.bottom - h + 1, w, h), color);
    }
  }
  painter.restore();
}

SwatchPanel::SwatchPanel(QWidget* parent, ColorIndex color)
    : QAbstractButton(parent), color_(static_cast<ColorIndex>(color & 3u)) {
  setText(ColorName(color_));
  setCheckable(true);
  // A click chooses a swatch without taking the keyboard focus from where it
  // is; its group makes the chosen one a stop of the Tab key.
  setFocusPolicy(Qt::NoFocus);
}

void SwatchPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), PaletteColor(color_));
  DrawOutline(painter, rect(), palette().color(QPalette::WindowText), false);
  if (hasFocus()) {
    DrawOutline(painter, QRectF(rect()).adjusted(3, 3, -3, -3),
                ContrastingGray(PaletteColor(color_)), true);
  }
}

// ---------------------------------------------------------------------------
// Groups of choices for assistive tools

namespace {

ChoiceGroup* GroupOf(const QAbstractButton* button) {
  return qobject_cast<ChoiceGroup*>(button->group());
}

// A choice: a radio button, checked when it is the one chosen.
class ChoiceAccessible final : public QAccessibleWidget {
 public:
  explicit ChoiceAccessible(QAbstractButton* button)
      : QAccessibleWidget(button, QAccessible::RadioButton) {}

  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

  QAccessibleInterface* parent() const override {
    if (ChoiceGroup* group = GroupOf(button())) return QAccessible::queryAccessibleInterface(group);
    return QAccessibleWidget::parent();
  }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Name) {
      const QString name = widget()->accessibleName();
      return name.isEmpty() ? button()->text() : name;
    }
    return QAccessibleWidget::text(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    state.pressed = button()->isDown();
    // Reached by the arrow keys, though only the chosen one by Tab.
    if (widget()->isEnabled()) state.focusable = true;
    return state;
  }

  QStringList actionNames() const override {
    if (!widget()->isEnabled()) return {};
    return {toggleAction(), pressAction(), setFocusAction()};
  }

  void doAction(const QString& action) override {
    if (!widget()->isEnabled()) return;
    if (action == toggleAction() || action == pressAction()) {
      button()->click();
    } else if (action == setFocusAction()) {
      widget()->setFocus(Qt::OtherFocusReason);
    }
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The group: a named grouping whose children are its buttons.
class ChoiceGroupAccessible final : public QAccessibleObject {
 public:
  explicit ChoiceGroupAccessible(ChoiceGroup* group) : QAccessibleObject(group) {}

  ChoiceGroup* group() const { return static_cast<ChoiceGroup*>(object()); }

  QWindow* window() const override {
    QWidget* parent = group()->ButtonParent();
    return parent ? parent->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(group()->ButtonParent());
  }
  int childCount() const override { return static_cast<int>(group()->buttons().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAbstractButton*> members = group()->buttons();
    return index >= 0 && index < members.size()
               ? QAccessible::queryAccessibleInterface(members[index])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    return static_cast<int>(
        group()->buttons().indexOf(qobject_cast<QAbstractButton*>(child->object())));
  }
  QAccessibleInterface* focusChild() const override {
    for (QAbstractButton* member : group()->buttons()) {
      if (member->hasFocus()) return QAccessible::queryAccessibleInterface(member);
    }
    return nullptr;
  }

  QString text(QAccessible::Text type) const override {
    return type == QAccessible::Name ? group()->Name() : QString();
  }
  QAccessible::Role role() const override { return QAccessible::Grouping; }
  QAccessible::State state() const override {
    QAccessible::State state;
    bool shown = false;
    for (QAbstractButton* member : group()->buttons()) shown = shown || member->isVisible();
    if (!shown) state.invisible = true;
    return state;
  }
  QRect rect() const override {
    QRect area;
    for (QAbstractButton* member : group()->buttons()) {
      if (member->isVisible()) area |= QRect(member->mapToGlobal(QPoint(0, 0)), member->size());
    }
    return area;
  }
};

// The widget that holds the buttons of a group: its children show the group
// in the place of the buttons.
class ChoiceParentAccessible final : public QAccessibleWidget {
 public:
  explicit ChoiceParentAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QAccessibleInterface*> children = Children();
    return index >= 0 && index < static_cast<int>(children.size()) ? children[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QAccessibleInterface*> children = Children();
    const auto at = std::find(children.begin(), children.end(), child);
    return at == children.end() ? -1 : static_cast<int>(at - children.begin());
  }

 private:
  std::vector<QAccessibleInterface*> Children() const {
    std::vector<QAccessibleInterface*> children;
    std::vector<const ChoiceGroup*> groups;
    const int count = QAccessibleWidget::childCount();
    children.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
      QAccessibleInterface* child = QAccessibleWidget::child(k);
      if (!child) continue;
      const auto* button = qobject_cast<QAbstractButton*>(child->object());
      ChoiceGroup* group = button ? GroupOf(button) : nullptr;
      if (!group || group->ButtonParent() != widget()) {
        children.push_back(child);
      } else if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
        groups.push_back(group);
        children.push_back(QAccessible::queryAccessibleInterface(group));
      }
    }
    return children;
  }
};

QAccessibleInterface* ChoiceAccessibleFactory(const QString&, QObject* object) {
  if (auto* button = qobject_cast<QAbstractButton*>(object); button && GroupOf(button)) {
    return new ChoiceAccessible(button);
  }
  if (auto* group = qobject_cast<ChoiceGroup*>(object)) return new ChoiceGroupAccessible(group);
  if (object && object->isWidgetType() &&
      object->findChild<ChoiceGroup*>(QString(), Qt::FindDirectChildrenOnly)) {
    return new ChoiceParentAccessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

// Drops an interface made for object before it took its part in a group;
// the next one asked for shows it.
template <typename Wanted>
void ForgetInterfaceUnless(QObject* object) {
  QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(object);
  if (existing && !dynamic_cast<Wanted*>(existing)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
  }
}

}  // namespace

ChoiceGroup::ChoiceGroup(QWidget* buttonParent, const QString& name)
    : QButtonGroup(buttonParent), name_(name) {
  static const bool installed = [] {
    QAccessible::installFactory(&ChoiceAccessibleFactory);
    return true;
  }();
  (void)installed;
  setExclusive(true);
  connect(this, &QButtonGroup::buttonToggled, this, &ChoiceGroup::CheckedChanged);
  ForgetInterfaceUnless<ChoiceParentAccessible>(buttonParent);
}

void ChoiceGroup::Add(QAbstractButton* button, int id) {
  addButton(button, id);
  button->installEventFilter(this);
  button->setFocusPolicy(button->isChecked() ? Qt::TabFocus : Qt::NoFocus);
  ForgetInterfaceUnless<ChoiceAccessible>(button);
}

void ChoiceGroup::SetTabOrder(QWidget* previous, QWidget* next) {
  // Qt leaves the order of a widget that takes no focus as it is.
  const QList<QAbstractButton*> members = buttons();
  for (QAbstractButton* member : members) member->setFocusPolicy(Qt::TabFocus);
  for (QAbstractButton* member : members) {
    QWidget::setTabOrder(previous, member);
    previous = member;
  }
  if (next) QWidget::setTabOrder(previous, next);
  for (QAbstractButton* member : members) {
    member->setFocusPolicy(member->isChecked() ? Qt::TabFocus : Qt::NoFocus);
  }
}

void ChoiceGroup::CheckedChanged(QAbstractButton* button, bool checked) {
  button->setFocusPolicy(checked ? Qt::TabFocus : Qt::NoFocus);
  if (!checked) return;
  // The focus goes with the choice, as in any group of radio buttons.
  for (QAbstractButton* member : buttons()) {
    if (member != button && member->hasFocus()) {
      button->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
}

bool ChoiceGroup::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QAbstractButton*>(watched);
  if (event->type() != QEvent::KeyPress || !button || button->group() != this) return false;
  const bool reversed = button->layoutDirection() == Qt::RightToLeft;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
      Step(button, -1);
      return true;
    case Qt::Key_Down:
      Step(button, 1);
      return true;
    case Qt::Key_Left:
      Step(button, reversed ? 1 : -1);
      return true;
    case Qt::Key_Right:
      Step(button, reversed ? -1 : 1);
      return true;
    default:
      return false;
  }
}

void ChoiceGroup::Step(QAbstractButton* from, int step) {
  const QList<QAbstractButton*> members = buttons();
  const auto count = members.size();
  const auto at = members.indexOf(from);
  if (at < 0) return;
  for (qsizetype k = 1; k < count; ++k) {
    QAbstractButton* next = members[(at + step * k + count * k) % count];
    if (next->isEnabled() && next->isVisibleTo(next->window())) {
      next->click();
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

SelectionFrame::SelectionFrame(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(43, 43);
}

void SelectionFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawOutline(painter, rect(), palette().color(QPalette::WindowText), true);
}

// ---------------------------------------------------------------------------
// The arrows of the move buttons

namespace {

constexpr int kGlyphSide = 9;

// The glyph at side x side pixels, with smoothed edges: each pixel's opacity
// is the part of it, sampled 4 x 4, that the triangle covers. Drawn without
// a painter, which start-up need not set up.
QImage TriangleImage(bool up, const QColor& color, int side) {
  constexpr int kSamples = 4;
  // In units of the 9 x 9 glyph: apex at the top centre for up, at the
  // bottom centre for down.
  const double baseY = up ? 7.5 : 1.5, apexY = up ? 1 : 8, half = kGlyphSide / 2.0;
  const double unit = static_cast<double>(kGlyphSide) / side;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  const QRgb rgb = color.rgb();
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = (x + (sx + 0.5) / kSamples) * unit;
          const double py = (y + (sy + 0.5) / kSamples) * unit;
          // How far from the base towards the apex; the width shrinks with it.
          const double t = (py - baseY) / (apexY - baseY);
          if (t >= 0 && t <= 1 && std::abs(px - half) <= half * (1 - t)) ++covered;
        }
      }
      const int alpha = color.alpha() * covered / (kSamples * kSamples);
      image.setPixel(x, y, qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha)));
    }
  }
  return image;
}

class TriangleIconEngine final : public QIconEngine {
 public:
  TriangleIconEngine(bool up, const QColor& color, const QColor& disabledColor)
      : up_(up), color_(color), disabledColor_(disabledColor) {}

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return size.boundedTo(QSize(kGlyphSide, kGlyphSide));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }
  // Asked for a size already multiplied by the scale factor: the glyph is
  // drawn at that many device pixels.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    const int side =
        std::min({size.width(), size.height(), static_cast<int>(std::lround(kGlyphSide * scale))});
    if (side <= 0) return {};
    QImage image = TriangleImage(up_, mode == QIcon::Disabled ? disabledColor_ : color_, side);
    image.setDevicePixelRatio(scale);
    return QPixmap::fromImage(std::move(image));
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QSize device(static_cast<int>(std::lround(rect.width() * scale)),
                       static_cast<int>(std::lround(rect.height() * scale)));
    const QPixmap glyph = scaledPixmap(device, mode, state, scale);
    const QSizeF shown = QSizeF(glyph.size()) / scale;
    painter->drawPixmap(QRectF(QPointF(rect.x() + (rect.width() - shown.width()) / 2,
                                       rect.y() + (rect.height() - shown.height()) / 2),
                               shown),
                        glyph, QRectF(glyph.rect()));
  }
  QIconEngine* clone() const override {
    return new TriangleIconEngine(up_, color_, disabledColor_);
  }
  QString key() const override { return QStringLiteral("KestrovaTriangle"); }  // no-tr: style key

 private:
  bool up_;
  QColor color_, disabledColor_;
};

// Keeps a button's arrow in the button text colour of its palette.
class ArrowGlyph final : public QObject {
 public:
  ArrowGlyph(QAbstractButton* button, bool up) : QObject(button), up_(up) {
    button->setIconSize(QSize(kGlyphSide, kGlyphSide));
    Show(button);
    button->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange) Show(static_cast<QAbstractButton*>(watched));
    return false;
  }

 private:
  void Show(QAbstractButton* button) const {
    const QPalette& palette = button->palette();
    button->setIcon(TriangleIcon(up_, palette.color(QPalette::Active, QPalette::ButtonText),
                                 palette.color(QPalette::Disabled, QPalette::ButtonText)));
  }

  bool up_;
};

}  // namespace

QIcon TriangleIcon(bool up, const QColor& color, const QColor& disabledColor) {
  return QIcon(new TriangleIconEngine(up, color, disabledColor));
}

void ShowArrowGlyph(QAbstractButton* button, bool up) {
  new ArrowGlyph(button, up);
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
  if (role == Qt::AccessibleTextRole) {
    //: A tile's entry in the list, for screen readers: its number
    return tr("Tile %L1").arg(index.row() + 1);
  }
  if (role == InBlockRole) return InBlock(index.row());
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
      break;
    case Change::Rows::Unchanged:
      if (change.tilesChanged) ContentChanged(change.firstTile, change.lastTile);
      break;
  }
  MarkBlock();
}

void TileListModel::SetBlockTiles(int count) {
  blockTiles_ = std::max(count, 1);
  MarkBlock();
}

void TileListModel::MarkBlock() {
  // At most two blocks' worth of rows, of which the view repaints only those
  // it shows.
  const int first = static_cast<int>(tiles_.Current());
  const int last = std::min(first + blockTiles_, rows_) - 1;
  if (first == markedFirst_ && last == markedLast_) return;
  const int top = std::min(first, markedFirst_);
  const int bottom = std::min(std::max(last, markedLast_), rows_ - 1);
  markedFirst_ = first;
  markedLast_ = last;
  if (top <= bottom) emit dataChanged(index(top), index(bottom), {InBlockRole});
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
                 index.data(Qt::AccessibleTextRole).toString(), selected, colors, option.font);
  if (!selected && model->InBlock(index.row())) {
    // Left of the tile's picture, in its margin.
    constexpr int kBarWidth = 3;
    painter->fillRect(QRect(option.rect.left(), option.rect.top(), kBarWidth, option.rect.height()),
                      colors.highlight);
  }
  if (option.state.testFlag(QStyle::State_HasFocus)) {
    // A dotted frame in the entry's own text colour, which stands out on its
    // fill in every palette; styles draw theirs in tints that may not.
    DrawOutline(*painter, option.rect, selected ? colors.highlightedText : colors.windowText, true);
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
  // Qt's own text in Qt's own translation, which Kestrova's leaves alone.
  static const char* const kQtContext = "QLineEdit";  // no-tr: Qt's context
  static const char* const kQtPaste = "&Paste";       // no-tr: Qt's text
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    // Qt names the Paste item only from 6.5 on; before, its label (with the
    // shortcut after a tab) tells it apart, translated like Qt's own.
    if (action->objectName() == QLatin1String("edit-paste") ||
        action->text().section(QLatin1Char('\t'), 0, 0) ==
            QCoreApplication::translate(kQtContext, kQtPaste)) {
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
