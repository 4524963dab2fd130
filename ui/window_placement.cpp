#include "kestrova/window_placement.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>

#include "kestrova/private_lock.h"
#include "kestrova/render.h"

namespace kestrova {
namespace {

const char kCellSizeKey[] = "gridCellSize";

}  // namespace

QPoint FitInside(const QRect& frame, const QRect& area) {
  const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
  const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
  return QPoint(x, y);
}

QPoint PlaceBeside(const QRect& owner, const QSize& frame, const QRect& area, int gap) {
  // Each side in turn, kept in the area; then the area's corners.
  const QPoint tries[] = {
      {owner.right() + 1 + gap, owner.top()},
      {owner.left() - gap - frame.width(), owner.top()},
      {owner.left(), owner.bottom() + 1 + gap},
      {owner.left(), owner.top() - gap - frame.height()},
      area.topLeft(),
      {area.right() + 1 - frame.width(), area.top()},
      {area.left(), area.bottom() + 1 - frame.height()},
      {area.right() + 1 - frame.width(), area.bottom() + 1 - frame.height()},
  };
  const auto covered = [&](QPoint at) {
    const QRect common = QRect(at, frame).intersected(owner);
    return common.isEmpty() ? 0LL : static_cast<long long>(common.width()) * common.height();
  };
  QPoint best = FitInside(QRect(tries[0], frame), area);
  long long least = covered(best);
  for (const QPoint& at : tries) {
    if (least == 0) break;
    const QPoint inside = FitInside(QRect(at, frame), area);
    if (const long long c = covered(inside); c < least) {
      best = inside;
      least = c;
    }
  }
  return best;
}

WindowSlot::WindowSlot(const QString& folder) {
  QString dir = folder;
  if (dir.isEmpty()) {
    dir = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
              .filePath(QStringLiteral("windows"));
  }
  // The locks make the folder and check it: where it is not private no slot
  // is taken, which gives the first; a slot whose name holds something other
  // than a lock file (a link put there) is passed over.
  for (int slot = 0; slot < kSlots; ++slot) {
    auto lock =
        std::make_unique<PrivateLock>(QDir(dir).filePath(QStringLiteral("slot-%1.lock").arg(slot)));
    if (lock->TryLock()) {
      lock_ = std::move(lock);
      number_ = slot;
      return;
    }
  }
}

WindowSlot::~WindowSlot() = default;

int StoredCellSize() {
  const int stored = QSettings().value(QLatin1String(kCellSizeKey), kGridCell).toInt();
  const auto known = std::find(std::begin(kGridCellSizes), std::end(kGridCellSizes), stored);
  return known != std::end(kGridCellSizes) ? stored : kGridCell;
}

void StoreCellSize(int cellSize) {
  QSettings().setValue(QLatin1String(kCellSizeKey), cellSize);
}

}  // namespace kestrova
