// Where the editor's windows open, and the zoom it remembers between runs.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

namespace kestrova {

class PrivateLock;

// The top left of a window frame moved the least that puts it inside area;
// a frame larger than the area keeps its top left corner in it.
QPoint FitInside(const QRect& frame, const QRect& area);

// The top left of a window frame of the given size beside owner, `gap`
// pixels from it and wholly in area, where it covers no part of the owner:
// on its right, else on its left, else below it, else above it. Where the
// area has no such room, wherever in it the frame covers the least of the
// owner.
QPoint PlaceBeside(const QRect& owner, const QSize& frame, const QRect& area, int gap);

// Each running editor holds a numbered slot, the lowest free one, so that
// editors started together open cascaded instead of on top of each other. A
// slot is a PrivateLock in the editor's data folder; one left by an editor
// that is gone is free again.
class WindowSlot {
 public:
  // folder empty: the "windows" folder in QStandardPaths' AppLocalDataLocation.
  explicit WindowSlot(const QString& folder = {});
  ~WindowSlot();
  WindowSlot(const WindowSlot&) = delete;
  WindowSlot& operator=(const WindowSlot&) = delete;

  // 0 for the first editor; 0 too when no slot could be taken.
  int Number() const { return number_; }

  static constexpr int kSlots = 16;

 private:
  std::unique_ptr<PrivateLock> lock_;
  int number_ = 0;
};

// The cell size of the editing grid chosen last, one of kGridCellSizes;
// the actual size when none was chosen or the setting is not one of them.
int StoredCellSize();
void StoreCellSize(int cellSize);

}  // namespace kestrova
