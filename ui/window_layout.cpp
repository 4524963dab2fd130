#include "kestrova/window_layout.h"

#include <algorithm>

#include "kestrova/render.h"

namespace kestrova {
namespace {

constexpr int kMargin = 8;       // around the controls
constexpr int kSpacing = 7;      // between them
constexpr int kPanelBorder = 1;  // of the tile panel and the swatches
constexpr int kMinColumn = 185;  // the tile panel, the list and the name box at least
constexpr int kSwatchSide = 41;
constexpr int kButtonSide = 25;
constexpr int kButtonStep = 32;  // from one button's top to the next
constexpr int kLabelHeight = 13;
constexpr int kNameBoxHeight = 21;
constexpr int kBottomMargin = 4;  // below the name box
constexpr int kToolSide = 22;     // a tool button
constexpr int kToolStep = 24;     // from one tool button to the next
constexpr int kToolGap = 3;       // between the grid, the tools and the panel's edge

// The height of a column of `rows` tool buttons with its gaps.
constexpr int ToolColumnHeight(int rows) {
  return 2 * kToolGap + (rows - 1) * kToolStep + kToolSide;
}

}  // namespace

WindowLayout LayOutWindow(int cellSize, int labelWidth, int across, int down) {
  WindowLayout layout;
  layout.cellSize = cellSize;
  layout.across = across;
  layout.down = down;

  // The left column: the tile panel holding the grid and the strip of tool
  // buttons right of it, the swatches below it and the label below them.
  // The panel is never narrower or lower than the row of swatches is wide;
  // the column widens for a long label.
  // The tools stand in one column beside a grid high enough for them, in
  // two beside a lower one.
  const QSize grid = BlockGridSize(across, down, cellSize);
  const int columns = grid.height() >= ToolColumnHeight(WindowLayout::kToolButtons) ? 1 : 2;
  const int rows = (WindowLayout::kToolButtons + columns - 1) / columns;
  const int strip = kToolGap + (columns - 1) * kToolStep + kToolSide + kToolGap;
  const int panel = std::max(kMinColumn, grid.width() + 2 * kPanelBorder + strip);
  const int panelHeight = std::max(
      {kMinColumn, grid.height() + 2 * kPanelBorder, ToolColumnHeight(rows) + 2 * kPanelBorder});
  const int column = std::max(panel, labelWidth);
  layout.tilePanel = QRect(kMargin, kMargin, panel, panelHeight);
  layout.grid = QRect(QPoint(kPanelBorder, kPanelBorder), grid);
  const int toolsLeft = kPanelBorder + grid.width() + kToolGap;
  for (int k = 0; k < WindowLayout::kToolButtons; ++k) {
    layout.tools[k] =
        QRect(toolsLeft + (k % columns) * kToolStep,
              kPanelBorder + kToolGap + (k / columns) * kToolStep, kToolSide, kToolSide);
  }

  // The swatches span the panel's width: the first under its left edge, the
  // last under its right edge.
  const int swatchTop = layout.tilePanel.bottom() + 1 + kSpacing;
  for (int k = 0; k < 4; ++k) {
    const int left = kMargin + k * (panel - kSwatchSide) / 3;
    layout.swatches[k] = QRect(left, swatchTop, kSwatchSide, kSwatchSide);
    layout.selections[k] = layout.swatches[k].adjusted(-1, -1, 1, 1);
  }
  const int swatchBottom = swatchTop + kSwatchSide;

  // The right column: the list from the panel's top to the swatches' bottom,
  // so that it grows with the grid, and the buttons beside it.
  const int right = kMargin + column + kSpacing;
  layout.tileList = QRect(right, kMargin, kMinColumn, swatchBottom - kMargin);
  const int buttonLeft = layout.tileList.right() + 1 + kSpacing;
  for (int k = 0; k < 4; ++k) {
    layout.buttons[k] = QRect(buttonLeft, kMargin + k * kButtonStep, kButtonSide, kButtonSide);
  }

  // The name row: the label under the left column, the box under the list.
  const int rowTop = swatchBottom + kSpacing;
  layout.label = QRect(kMargin, rowTop, column, kLabelHeight);
  layout.nameBox = QRect(right, rowTop, kMinColumn, kNameBoxHeight);

  layout.client =
      QSize(buttonLeft + kButtonSide + kMargin, layout.nameBox.bottom() + 1 + kBottomMargin);
  return layout;
}

int FittingCellSize(const QSize& area, const QSize& chrome, int labelWidth, int across, int down) {
  const QSize room = area - chrome;
  int largest = kEveryGridCellSize[0];
  for (int cellSize : kEveryGridCellSize) {
    const QSize client = LayOutWindow(cellSize, labelWidth, across, down).client;
    if (client.width() <= room.width() && client.height() <= room.height()) largest = cellSize;
  }
  return largest;
}

}  // namespace kestrova
