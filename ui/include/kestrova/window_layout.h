// Where every control of the main window goes, worked out from the cell size
// of the editing grid and the width the name box's label needs. At the
// actual size, with a label that fits in 185 pixels, the client area is
// 425 x 273; a larger cell or a longer label moves the controls and grows the
// client area so that nothing is cut.
#pragma once

#include <QRect>
#include <QSize>
#include <array>

namespace kestrova {

struct WindowLayout {
  // The tool buttons in the strip beside the grid, two columns of them.
  static constexpr int kToolButtons = 9;

  int cellSize = 0;
  int across = 1, down = 1;  // the tiles of the block the grid shows
  QSize client;
  // In the client area, except the grid, which is in the tile panel.
  QRect tilePanel;
  QRect grid;
  // In the tile panel, right of the grid, row by row.
  std::array<QRect, kToolButtons> tools;
  std::array<QRect, 4> swatches;  // white, light gray, dark gray, black
  // The frame that marks the chosen colour, around each swatch.
  std::array<QRect, 4> selections;
  QRect tileList;
  std::array<QRect, 4> buttons;  // add, remove, move up, move down
  QRect label;
  QRect nameBox;
};

// cellSize is a cell's side in the editing grid; labelWidth the width the
// label's text takes in its font; across and down the tiles of the block
// the grid shows.
WindowLayout LayOutWindow(int cellSize, int labelWidth, int across = 1, int down = 1);

// The largest cell size at which the window showing a block of across x down
// tiles fits in `area`, the available area of its screen, with `chrome`
// around its client area (the menu bar, the frame and the title bar): a zoom
// step of kGridCellSizes, or one of the smaller kSmallGridCellSizes where not
// even the actual size fits; the smallest of those where nothing fits.
int FittingCellSize(const QSize& area, const QSize& chrome, int labelWidth, int across, int down);

}  // namespace kestrova
