// The editing grid's own features: its tools dragged with the mouse, a
// selection marked, moved and put down, its keys, the block size, mirror
// painting, the zoom and Go to Tile. A drag and a selection are checked
// against what the core's shapes, fill and selection rules make of the tiles
// as they were before: the tiles that change, the one step that records
// them, and undo and redo of that step.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <sstream>

#include "kestrova/block.h"
#include "kestrova/selection.h"
#include "kestrova/shapes.h"
#include "kestrova/tile_canvas.h"
#include "soak.h"

namespace kestrova::soak {
namespace {

using Tool = TileCanvas::Tool;

// One tool under the names it goes by in an action, in the menu, on the keyboard and in the undo
// history.
struct ToolName {
  const char* name;  // in actions
  const char* item;  // of the Tools menu
  const char* key;
  const char* label;  // of the step a drag records
};
// The order must be that of TileCanvas::Tool: Drag casts an index of this table to a Tool, and
// Select uses Tool::Select as an index. An empty label belongs to a tool that records no step of
// its own.
constexpr ToolName kTools[] = {
    {"pencil", "Tools/Pencil", "B", "Paint"},
    {"line", "Tools/Line", "L", "Line"},
    {"rectangle", "Tools/Rectangle", "R", "Rectangle"},
    {"filled-rectangle", "Tools/Filled Rectangle", "Shift+R", "Filled Rectangle"},
    {"ellipse", "Tools/Ellipse", "E", "Ellipse"},
    {"filled-ellipse", "Tools/Filled Ellipse", "Shift+E", "Filled Ellipse"},
    {"fill", "Tools/Fill", "G", "Fill"},
    {"pick", "Tools/Pick Colour", "O", ""},
    {"select", "Tools/Select", "M", ""},
};

// Gives -1 for a name not in the table; callers test for that before they index kTools.
int ToolIndex(const std::string& name) {
  for (int k = 0; k < static_cast<int>(std::size(kTools)); ++k) {
    if (name == kTools[k].name) return k;
  }
  return -1;
}

// Reads "3,-2" as column 3, row -2. Text without a comma, such as the empty value of a key the
// action lacks, gives 0,0, while a part that is no number makes std::stoi throw.
kestrova::Cell ParseCell(const std::string& text) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) return {0, 0};
  return {std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))};
}

// Brings any value into 0 to size - 1. The remainder of a negative number is negative in C++,
// hence the second step: for -3 and 8 it is -3, then 5, and 5 stays. The size must be above zero.
int Wrap(int value, int size) {
  return ((value % size) + size) % size;
}

std::string CellString(kestrova::Cell c) {
  return std::to_string(c.x) + ',' + std::to_string(c.y);
}

// Gives "2,3 4x5" for a rectangle at column 2, row 3, four wide and five high.
std::string RectString(const std::optional<kestrova::CellRect>& rect) {
  if (!rect) return "none";
  return std::to_string(rect->x) + ',' + std::to_string(rect->y) + ' ' +
         std::to_string(rect->width) + 'x' + std::to_string(rect->height);
}

// The first pixel where two blocks of one shape differ, or "" when none does.
std::string BlockDifference(const Block& expected, const Block& actual) {
  // Only the expected block's size is used, so the two must have the same shape.
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      if (expected.Get(x, y) != actual.Get(x, y)) {
        return "pixel " + std::to_string(x) + ',' + std::to_string(y) + " is " +
               std::to_string(actual.Get(x, y)) + ", expected " +
               std::to_string(expected.Get(x, y));
      }
    }
  }
  return {};
}

// The snapshot with a block's changes written into it.
Snapshot With(Snapshot snapshot, const Block& block) {
  // A change past the last tile is dropped, so the number of tiles stays as it was. The snapshot
  // is a copy, and the caller's own is not touched.
  for (const TileChange& change : block.Changes()) {
    if (change.index < snapshot.tiles.size()) snapshot.tiles[change.index] = change.tile;
  }
  return snapshot;
}

// Keys of the grid, one token of an action's list; Space+ and Space- are
// Space going down and coming up.
struct GridKey {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// Looks a token up by its exact spelling. Space+ and Space- are not in the table, because
// SendGridKeys handles them before it asks here; anything else unknown gives nullopt.
std::optional<GridKey> KeyOf(const std::string& name) {
  static const std::pair<const char*, GridKey> keys[] = {
      {"Left", {Qt::Key_Left, {}}},
      {"Right", {Qt::Key_Right, {}}},
      {"Up", {Qt::Key_Up, {}}},
      {"Down", {Qt::Key_Down, {}}},
      {"Space", {Qt::Key_Space, {}}},
      {"Shift+Space", {Qt::Key_Space, Qt::ShiftModifier}},
      {"I", {Qt::Key_I, {}}},
      {"Return", {Qt::Key_Return, {}}},
      {"Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
      {"Esc", {Qt::Key_Escape, {}}},
      {"PgUp", {Qt::Key_PageUp, {}}},
      {"PgDown", {Qt::Key_PageDown, {}}},
      {"Del", {Qt::Key_Delete, {}}},
  };
  for (const auto& [text, key] : keys) {
    if (name == text) return key;
  }
  return std::nullopt;
}

}  // namespace

// The tiles as the grid shows them, with pixels that are not yet in the document, such as those of
// a floating selection, laid over the stored ones.
Snapshot Soak::Working() const {
  return With(Now(), form_->DrawBox->ShownBlock());
}

// Taken before a gesture and compared afterwards in CheckStep. The redo state and the label catch
// a change of the history that leaves the number of steps the same.
Soak::HistoryMark Soak::Mark() const {
  const EditHistory& history = form_->History();
  return {history.Steps(), history.CanRedo(), history.UndoLabel()};
}

// The tiles come from the snapshot, but the first tile and the block's size are the window's at
// the moment of the call. Blocks meant to be compared must be built while the same tile and size
// are selected.
Block Soak::DocumentBlock(const Snapshot& snapshot) const {
  return Block(snapshot.tiles, form_->Tiles().Current(), form_->DrawBox->BlockAcross(),
               form_->DrawBox->BlockDown());
}

// Turns a cell into a point of the grid widget for mouse events. The cell may lie outside the
// block, as the far end of a drag does.
QPoint Soak::CellPoint(kestrova::Cell cell) const {
  const QRectF rect = form_->DrawBox->CellRect(QPoint(cell.x, cell.y));
  // Inside the cell, clear of its lines.
  return QPoint(static_cast<int>(std::floor(rect.center().x())),
                static_cast<int>(std::floor(rect.center().y())));
}

// Chooses a tool by its key or its menu item; the index must be a valid one of kTools. False means
// that the item was disabled or that the window is no longer visible, and callers which go on to
// use the grid stop there.
bool Soak::ChooseTool(int tool, bool byKey) {
  if (byKey) {
    SendKey(form_.get(), kTools[tool].key);
    return form_ && form_->isVisible();
  }
  QAction* item = FindMenuItem(kTools[tool].item);
  // Break must not return: the next line uses the item without another test.
  if (!item) Break("actions", std::string("no menu item ") + kTools[tool].item);
  if (!item->isEnabled()) {
    Note("disabled");
    return false;
  }
  item->trigger();
  return form_ && form_->isVisible();
}

// What a drawing action changed: nothing and no step, or exactly one step
// that undo takes back to `before` and redo brings again.
void Soak::CheckStep(const Snapshot& before, const HistoryMark& mark, const std::string& label) {
  const Snapshot after = Now();
  const EditHistory& history = form_->History();
  // Equal tiles cover a cancelled drag, a pick, a mere marking and painting in the colour already
  // there. The history must then be just as it was marked.
  if (after == before) {
    if (history.Steps() != mark.steps || history.CanRedo() != mark.canRedo ||
        history.UndoLabel() != mark.undoLabel) {
      Break("editing: a gesture that changes nothing records no step",
            "the history went from \"" + mark.undoLabel + "\" to \"" + history.UndoLabel() + '"');
    }
    return;
  }
  if (history.CanRedo()) Break("editing: a new step ends what could be redone", "Redo enabled");
  // An empty label leaves the step's name unchecked.
  if (!label.empty() && history.UndoLabel() != label) {
    Break("editing: the step is named after the gesture",
          "\"" + history.UndoLabel() + "\", expected \"" + label + '"');
  }
  // Undo and redo run through the menu, as a user would. The redo further down also puts the
  // gesture's result back, so the next action starts from it.
  form_->UndoMenu->trigger();
  Settle();
  if (!(Now() == before)) {
    Break("editing: undoing a gesture restores the tiles before it", Difference(before, Now()));
  }
  if (!form_->RedoMenu->isEnabled()) Break("editing: a gesture undone can be redone", "");
  form_->RedoMenu->trigger();
  Settle();
  if (!(Now() == after)) {
    Break("editing: redoing a gesture gives its tiles again", Difference(after, Now()));
  }
}

// Hands an action of the grid to its own method or, for the short ones, works the menu item right
// here. A kind not listed breaks the run.
void Soak::Editing(const Action& a) {
  const std::string& kind = a.kind;
  if (kind == "tool") {
    const int tool = ToolIndex(a.Get("tool"));
    if (tool < 0) Break("actions", "bad tool " + a.Get("tool"));
    ChooseTool(tool, a.Get("how") == "key");
  } else if (kind == "block") {
    static const char* const sizes[] = {"1x1", "2x1", "1x2", "2x2", "3x3", "4x4"};
    const auto at = std::find(std::begin(sizes), std::end(sizes), a.Get("size"));
    if (at == std::end(sizes)) Break("actions", "bad block size " + a.Get("size"));
    // The item is triggered without the menu being opened, so the signal is sent by hand. Whatever
    // the window does to its items when the menu opens is then done before isEnabled() is asked.
    emit form_->ViewMenu->aboutToShow();
    // The items must be in the order of sizes: "2x2" is found at index 3 and triggers the fourth.
    QAction* item = form_->BlockSizeItems[at - std::begin(sizes)];
    if (item->isEnabled()) item->trigger();
  } else if (kind == "mirror") {
    // Any axis but v means the horizontal item.
    QAction* item = a.Get("axis") == "v" ? form_->MirrorVerticalMenu : form_->MirrorHorizontalMenu;
    const bool was = item->isChecked();
    item->trigger();
    if (item->isChecked() == was) Break("editing: a mirror item toggles", "it stayed as it was");
  } else if (kind == "zoom") {
    const std::string how = a.Get("how");
    // Any word but in and out means actual size.
    QAction* item = how == "in"    ? form_->ZoomInMenu
                    : how == "out" ? form_->ZoomOutMenu
                                   : form_->ActualSizeMenu;
    if (!item->isEnabled()) {
      Note("disabled");
      return;
    }
    item->trigger();
  } else if (kind == "goto") {
    GoTo(a);
  } else if (kind == "grid-keys") {
    GridKeys(a);
  } else if (kind == "drag") {
    Drag(a);
  } else if (kind == "select") {
    Select(a);
  } else {
    Break("actions", "unknown action " + kind);
  }
}

// Opens Go to Tile, has Answer type the number, and checks which tile is selected afterwards.
// Numbers in the box start at 1 and tile indexes at 0, so typing 5 must select tile index 4.
void Soak::GoTo(const Action& a) {
  const std::size_t count = form_->Tiles().Count();
  const std::size_t current = form_->Tiles().Current();
  const int n = a.Int("n");
  // Has to be set before the menu item is triggered, because the dialog is answered while it is
  // open. Answer fills in the last field with what the box showed.
  gotoAnswer_ = GotoAnswer{n, a.Int("cancel") != 0, {}};
  form_->GoToTileMenu->trigger();
  Settle();
  // Copied before the reset, which also stops later number boxes from getting this answer.
  const QString shown = gotoAnswer_->shown;
  gotoAnswer_.reset();
  if (!form_ || !form_->isVisible()) return;
  const std::size_t now = form_->Tiles().Current();
  if (a.Int("cancel") && now != current) {
    Break("editing: Go to Tile cancelled selects nothing",
          "tile " + std::to_string(now) + " selected, was " + std::to_string(current));
  }
  // Checks only a number within range; one outside is dealt with below.
  if (!a.Int("cancel") && n >= 1 && static_cast<std::size_t>(n) <= count &&
      now != static_cast<std::size_t>(n - 1)) {
    Break("editing: Go to Tile selects the tile of the number typed",
          "typed " + std::to_string(n) + ", tile " + std::to_string(now + 1) + " selected");
  }
  // A number that is no tile's goes nowhere, however it was typed.
  bool typed = false;
  // The test goes by the number shown, not the one asked for. With 100 tiles and 250 typed, a box
  // showing 250 must leave the selection alone, while one that took only 25 is not checked. A box
  // that never opened leaves the text empty, which is no number.
  const int number = shown.toInt(&typed);
  if (!a.Int("cancel") && typed && (number < 1 || static_cast<std::size_t>(number) > count) &&
      now != current) {
    Break("editing: Go to Tile with a number that is no tile's selects nothing",
          "the box showed " + shown.toStdString() + " of " + std::to_string(count) + ", tile " +
              std::to_string(now + 1) + " selected");
  }
  if (now != current) Note("went to tile " + std::to_string(now + 1));
}

// Sends a list such as "Right*3,Space+,Down" to the grid, one key at a time. Whether Space is held
// is kept in the caller's variable, because a list may end with it down and the caller then has to
// release it.
void Soak::SendGridKeys(const std::string& list, bool& spaceDown) {
  TileCanvas* grid = form_->DrawBox;
  // Widens visited_ to take in the selected tile. It never narrows the range, so a caller that
  // reads it must first set it to the current tile, as GridKeys does.
  const auto visit = [this] {
    if (!form_ || !form_->isVisible()) return;
    const std::size_t current = form_->Tiles().Current();
    visited_.first = std::min(visited_.first, current);
    visited_.second = std::max(visited_.second, current);
  };
  visit();
  std::stringstream tokens(list);
  for (std::string token; std::getline(tokens, token, ',');) {
    int repeat = 1;
    // "Right*3" becomes Right with a repeat of 3; without a star the key is sent once.
    if (const auto star = token.find('*'); star != std::string::npos) {
      repeat = std::stoi(token.substr(star + 1));
      token = token.substr(0, star);
    }
    for (int i = 0; i < repeat; ++i) {
      // Tested before each key, since the one before may have closed the window or opened a
      // dialog. The rest of the list is then dropped.
      if (!form_ || !form_->isVisible() || QApplication::activeModalWidget()) return;
      if (token == "Space+") {
        // A second Space+ sends no second press, and a Space- without a press sends no release.
        if (!spaceDown) QTest::keyPress(grid, Qt::Key_Space);
        spaceDown = true;
        continue;
      }
      if (token == "Space-") {
        if (spaceDown) QTest::keyRelease(grid, Qt::Key_Space);
        spaceDown = false;
        continue;
      }
      const std::optional<GridKey> key = KeyOf(token);
      if (!key) Break("actions", "bad grid key " + token);
      if (key->key == Qt::Key_Space && spaceDown) {
        // Space is down already: it comes up first.
        QTest::keyRelease(grid, Qt::Key_Space);
        spaceDown = false;
      }
      QTest::keyClick(grid, key->key, key->modifiers);
      visit();
    }
  }
}

// Sends keys to the grid and checks that they changed nothing but pixels, and those only in tiles
// the block passed over. What exactly was painted is not worked out here, unlike in Drag.
void Soak::GridKeys(const Action& a) {
  if (!a.Get("tool").empty()) {
    const int tool = ToolIndex(a.Get("tool"));
    if (tool < 0) Break("actions", "bad tool " + a.Get("tool"));
    if (!ChooseTool(tool, true)) return;
  }
  TileCanvas* grid = form_->DrawBox;
  grid->setFocus(Qt::TabFocusReason);
  Settle();
  if (QApplication::activeModalWidget() || !form_->isVisible()) return;
  // Taken with Working rather than Now: pixels that were already afloat when the keys began may be
  // put down by them, and must not count as painted.
  const Snapshot before = Working();
  visited_ = {form_->Tiles().Current(), form_->Tiles().Current()};
  bool spaceDown = false;
  SendGridKeys(a.Get("keys"), spaceDown);
  // A Space the list left down is released, so that it does not reach into the next action.
  if (spaceDown && form_ && form_->isVisible()) QTest::keyRelease(grid, Qt::Key_Space);
  if (!form_ || !form_->isVisible()) return;
  const Snapshot after = Now();
  if (after.tiles.size() != before.tiles.size() || after.name != before.name) {
    Break("editing: the grid's keys change only pixels", Difference(before, after));
  }
  // Only the tiles of the blocks the keys went through.
  const std::size_t places =
      static_cast<std::size_t>(grid->BlockAcross()) * static_cast<std::size_t>(grid->BlockDown());
  for (std::size_t i = 0; i < after.tiles.size(); ++i) {
    // A block takes in its first tile and those after it. With 2x2 blocks there are 4 places, so
    // first tiles from 10 to 12 allow changes in tiles 10 to 15.
    if (after.tiles[i] != before.tiles[i] &&
        (i < visited_.first || i >= visited_.second + places)) {
      Break("editing: the grid's keys paint only the block",
            "tile " + std::to_string(i) + " changed; the blocks went from tile " +
                std::to_string(visited_.first) + " to " + std::to_string(visited_.second));
    }
  }
  // A shape or a selection marked from the keyboard waits for its last key.
  keyGesture_ = form_->Drawing();
  if (keyGesture_) Note("a gesture of the keys goes on");
}

// Plays one mouse drag, then works out on a copy of the block what the tool should have drawn and
// compares the two. Escape, Shift, a point on the way and mirror painting all enter into the
// expected result. CheckStep ends it with the history, undo and redo.
void Soak::Drag(const Action& a) {
  const int tool = ToolIndex(a.Get("tool"));
  if (tool < 0) Break("actions", "bad tool " + a.Get("tool"));
  if (!ChooseTool(tool, false)) return;
  TileCanvas* grid = form_->DrawBox;
  grid->setFocus(Qt::MouseFocusReason);
  Settle();
  if (QApplication::activeModalWidget() || !form_->isVisible()) return;

  // Taken once the tool is chosen and events have settled, because a menu command may put down a
  // floating selection. That step would otherwise be counted as the drag's.
  const Snapshot before = Now();
  const HistoryMark mark = Mark();
  const Block was = DocumentBlock(before);
  const ColorIndex color = form_->Tiles().CurrentColor();
  const bool mirrorH = grid->MirrorHorizontal(), mirrorV = grid->MirrorVertical();
  kestrova::Cell from = ParseCell(a.Get("from"));
  // The press has to land on the block, so the start is wrapped rather than clamped: column -1 of
  // 8 becomes 7.
  from = {Wrap(from.x, was.Width()), Wrap(from.y, was.Height())};
  // The grid takes a pointer far off it as being just as far as twice its
  // side before it and three times after.
  const int far = std::max(was.Width(), was.Height());
  // On a block of 16 by 8 the longer side counts for both directions, so cells are held between
  // -32 and 48.
  const auto reach = [far](kestrova::Cell c) {
    return kestrova::Cell{std::clamp(c.x, -2 * far, 3 * far), std::clamp(c.y, -2 * far, 3 * far)};
  };
  const std::optional<kestrova::Cell> via =
      a.Get("via").empty() ? std::nullopt : std::optional(reach(ParseCell(a.Get("via"))));
  const kestrova::Cell to = reach(ParseCell(a.Get("to")));
  const std::string shift = a.Get("shift");
  const bool escape = a.Int("escape") != 0;
  // "press": Shift held down before the press until after the release;
  // "hold": pressed after the drag, before the release.
  const bool atPress = shift == "press";
  const bool hold = shift == "hold";
  const Qt::KeyboardModifiers dragging = atPress ? Qt::ShiftModifier : Qt::NoModifier;

  if (atPress) QTest::keyPress(grid, Qt::Key_Shift, Qt::ShiftModifier);
  QTest::mousePress(grid, Qt::LeftButton, dragging, CellPoint(from));
  const auto moveTo = [&](kestrova::Cell cell) {
    const QPoint point = CellPoint(cell);
    // Built by hand so that the move carries the held left button and Shift; QTest::mouseMove
    // takes no modifiers. sendEvent delivers it before the next line runs.
    QMouseEvent move(QEvent::MouseMove, point, grid->mapToGlobal(point), Qt::NoButton,
                     Qt::LeftButton, dragging);
    QApplication::sendEvent(grid, &move);
  };
  if (via) moveTo(*via);
  moveTo(to);
  // Comes before the release, while the drag is still going on. Shapes, pencil strokes and
  // markings are then expected to leave no trace, but a fill or a pick is expected all the same.
  if (escape) QTest::keyClick(grid, Qt::Key_Escape);
  if (hold) QTest::keyPress(grid, Qt::Key_Shift, Qt::ShiftModifier);
  QTest::mouseRelease(grid, Qt::LeftButton, hold || atPress ? Qt::ShiftModifier : Qt::NoModifier,
                      CellPoint(to));
  if (hold || atPress) QTest::keyRelease(grid, Qt::Key_Shift);
  Settle();
  if (!form_ || !form_->isVisible() || QApplication::activeModalWidget()) return;

  // What the tool makes of the block as it was.
  Block expected = was;
  std::optional<kestrova::CellRect> selection;
  // Shift at the press constrains a shape and fills with any other tool.
  const Tool chosen = static_cast<Tool>(tool);
  const bool drawsShape = chosen != Tool::Pencil && chosen != Tool::Fill && chosen != Tool::Pick &&
                          chosen != Tool::Select;
  // Shift at the press turns the pencil, pick and select tools into a fill. This is tested ahead
  // of the tool's own branch, so those tools are not judged by their usual result.
  const bool fills = (atPress && !drawsShape) || chosen == Tool::Fill;
  const auto mirrored = [&](const std::vector<kestrova::Cell>& cells) {
    return Mirror(cells, was.Width(), was.Height(), mirrorH, mirrorV);
  };
  std::string label = kTools[tool].label;
  if (fills) {
    label = "Fill";
    // Each fill starts from the block the fill before it left. With horizontal mirroring on a
    // block 8 wide, a start at column 1 also fills from column 6.
    for (const kestrova::Cell c : mirrored({from})) FloodFill(expected, c, color);
  } else if (static_cast<Tool>(tool) == Tool::Pick) {
    // Where the block has no pixel, the pick must leave the drawing colour as it was.
    const ColorIndex picked = was.HasPixel(from) ? was.Get(from) : color;
    if (form_->Tiles().CurrentColor() != picked) {
      Break("editing: the pick tool takes the colour under the pointer",
            "colour " + std::to_string(form_->Tiles().CurrentColor()) + ", the cell has " +
                std::to_string(picked));
    }
  } else if (static_cast<Tool>(tool) == Tool::Select) {
    const kestrova::CellRect rect = ClipToBlock(RectFromCorners(from, to), was);
    // After Escape, or when the rectangle covers nothing of the block, no selection is expected.
    if (!escape && !rect.Empty()) selection = rect;
    if (grid->Selection() != selection) {
      Break("editing: a drag with the select tool marks its rectangle",
            RectString(grid->Selection()) + ", expected " + RectString(selection));
    }
  } else if (!escape) {
    std::vector<kestrova::Cell> cells;
    const Tool shape = static_cast<Tool>(tool);
    // The pencil follows the pointer through the point on the way. Its cell is in both lines, and
    // painting it twice in one colour changes nothing.
    if (shape == Tool::Pencil) {
      cells = Line(from, via.value_or(to));
      if (via) {
        const std::vector<kestrova::Cell> rest = Line(*via, to);
        cells.insert(cells.end(), rest.begin(), rest.end());
      }
    } else {
      kestrova::Cell end = to;
      // Shift held from the press or added before the release counts alike, as what matters is the
      // end of the drag. It snaps a line's end and makes the other shapes square.
      if (hold || atPress) {
        end = shape == Tool::Line ? SnapLineEnd(from, to) : ConstrainSquare(from, to);
      }
      switch (shape) {
        case Tool::Rectangle:
          cells = Rectangle(from, end, false);
          break;
        case Tool::FilledRectangle:
          cells = Rectangle(from, end, true);
          break;
        case Tool::Ellipse:
          cells = Ellipse(from, end, false);
          break;
        case Tool::FilledEllipse:
          cells = Ellipse(from, end, true);
          break;
        default:
          cells = Line(from, end);
          break;
      }
    }
    expected.Paint(mirrored(cells), color);
    // Apart from the shapes: with mirror painting, every pixel painted has
    // the drawing colour, and so has each of its reflections on a tile.
    const Block now = DocumentBlock(Now());
    for (int y = 0; y < was.Height(); ++y) {
      for (int x = 0; x < was.Width(); ++x) {
        if (now.Get(x, y) == was.Get(x, y)) continue;
        // On a block 8 wide, column 1 reflects to column 6. With an axis off, its entries repeat
        // the pixel itself and pass. A reflection where the block has no pixel is skipped.
        const kestrova::Cell reflections[] = {
            {x, y},
            {mirrorH ? was.Width() - 1 - x : x, y},
            {x, mirrorV ? was.Height() - 1 - y : y},
            {mirrorH ? was.Width() - 1 - x : x, mirrorV ? was.Height() - 1 - y : y}};
        for (const kestrova::Cell r : reflections) {
          if (now.HasPixel(r) && now.Get(r) != color) {
            Break("editing: mirror painting paints each pixel's reflections too",
                  "pixel " + CellString({x, y}) + " painted, its reflection " + CellString(r) +
                      " is " + std::to_string(now.Get(r)));
          }
        }
      }
    }
  }
  if (form_->Drawing()) Break("editing: a drag ends with its release", "still drawing");
  // Only the block's changes go into the snapshot, so a change to any tile outside it shows up as
  // a difference as well.
  const Snapshot want = With(before, expected);
  if (!(Now() == want)) {
    Break("editing: a drag paints what its tool draws, within the block",
          Difference(want, Now()) + " (block from tile " + std::to_string(was.First()) + ", " +
              std::to_string(was.Across()) + 'x' + std::to_string(was.Down()) + ")");
  }
  // Where nothing was to be drawn, the tiles equal before by now, and this checks that no step was
  // recorded.
  CheckStep(before, mark, label);
}

// Takes a selection through its whole life: marked with mouse or keys, moved, then put down,
// cleared or left. Each stage is checked before the next begins, and the later ones build on the
// rectangle and block worked out earlier.
void Soak::Select(const Action& a) {
  if (!ChooseTool(static_cast<int>(Tool::Select), false)) return;
  TileCanvas* grid = form_->DrawBox;
  const bool byKeys = a.Get("mark") == "keys";
  grid->setFocus(byKeys ? Qt::TabFocusReason : Qt::MouseFocusReason);
  Settle();
  if (QApplication::activeModalWidget() || !form_->isVisible()) return;

  // As in Drag, taken after the tool is chosen, so that a selection put down by that command is
  // not counted here.
  const Snapshot before = Now();
  const HistoryMark mark = Mark();
  const Block was = DocumentBlock(before);
  const auto gone = [&] {
    return !form_ || !form_->isVisible() || QApplication::activeModalWidget();
  };

  // Marking the rectangle.
  kestrova::CellRect rect;
  if (byKeys) {
    // The rectangle is expected between the cursor's places at the first and the second Space, so
    // the cursor is read before and after the keys that move it.
    const QPoint start = grid->Cursor();
    QTest::keyClick(grid, Qt::Key_Space);
    bool spaceDown = false;
    SendGridKeys(a.Get("mark-keys"), spaceDown);
    const QPoint end = grid->Cursor();
    QTest::keyClick(grid, Qt::Key_Space);
    rect = ClipToBlock(RectFromCorners({start.x(), start.y()}, {end.x(), end.y()}), was);
  } else {
    kestrova::Cell from = ParseCell(a.Get("from"));
    from = {Wrap(from.x, was.Width()), Wrap(from.y, was.Height())};
    const kestrova::Cell to = ParseCell(a.Get("to"));
    QTest::mousePress(grid, Qt::LeftButton, {}, CellPoint(from));
    QTest::mouseMove(grid, CellPoint(to));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, CellPoint(to));
    rect = ClipToBlock(RectFromCorners(from, to), was);
  }
  Settle();
  if (gone()) return;
  // A rectangle with nothing on the block must leave no selection, rather than an empty one.
  const std::optional<kestrova::CellRect> marked =
      rect.Empty() ? std::nullopt : std::optional(rect);
  if (grid->Selection() != marked || form_->Drawing()) {
    Break("editing: the select tool marks its rectangle",
          RectString(grid->Selection()) + ", expected " + RectString(marked) +
              (form_->Drawing() ? ", still marking" : ""));
  }
  if (!marked) {
    Note("nothing selected");
    if (!(Now() == before)) Break("editing: marking changes no tile", Difference(before, Now()));
    return;
  }

  // Moving it.
  kestrova::Cell by{0, 0};
  const std::string move = a.Get("move");
  if (move == "drag") {
    const kestrova::Cell grab0 = ParseCell(a.Get("grab"));
    // The grab is wrapped into the rectangle, since a press outside would not take hold of it. For
    // a rectangle 4 wide at column 2, a grab of 5 lands on column 3.
    const kestrova::Cell grab{rect.x + Wrap(grab0.x, rect.width),
                              rect.y + Wrap(grab0.y, rect.height)};
    by = ParseCell(a.Get("by"));
    QTest::mousePress(grid, Qt::LeftButton, {}, CellPoint(grab));
    // The pointer stops halfway first, so the selection has to follow more than one move. Its
    // total shift must still be counted from the grab.
    QTest::mouseMove(grid, CellPoint({grab.x + by.x / 2, grab.y + by.y / 2}));
    QTest::mouseMove(grid, CellPoint({grab.x + by.x, grab.y + by.y}));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, CellPoint({grab.x + by.x, grab.y + by.y}));
  } else if (move == "keys") {
    grid->setFocus(Qt::TabFocusReason);
    std::stringstream tokens(a.Get("move-keys"));
    for (std::string token; std::getline(tokens, token, ',');) {
      int repeat = 1;
      if (const auto star = token.find('*'); star != std::string::npos) {
        repeat = std::stoi(token.substr(star + 1));
      }
      // Adds up the shift the keys should give: "Left*3,Down" comes to -3,1. A token that is not
      // Left, Right or Up counts as Down, so the list must hold arrows only.
      const kestrova::Cell step = token.starts_with("Left")    ? kestrova::Cell{-1, 0}
                                  : token.starts_with("Right") ? kestrova::Cell{1, 0}
                                  : token.starts_with("Up")    ? kestrova::Cell{0, -1}
                                                               : kestrova::Cell{0, 1};
      by = {by.x + step.x * repeat, by.y + step.y * repeat};
    }
    bool spaceDown = false;
    SendGridKeys(a.Get("move-keys"), spaceDown);
  }
  Settle();
  if (gone()) return;
  // The pixels lifted leave white; those landing on the block replace what
  // is there.
  Block moved = was;
  // Not clipped to the block: a selection may float partly or wholly outside it and keeps its full
  // size.
  const kestrova::CellRect at = rect.Moved(by.x, by.y);
  // All lifted cells are cleared before any pixel is set down, as the two places may overlap. In a
  // single pass with a shift of one to the right, the pixel from column 2 would land on column 3
  // and then be cleared with it.
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) moved.Set(x, y, 0);
  }
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      // Read from the untouched block, since moved is already white here. A target outside the
      // block is passed to Set as well, which has to ignore it.
      if (was.HasPixel(x, y)) moved.Set(x + by.x, y + by.y, was.Get(x, y));
    }
  }
  if (by.x == 0 && by.y == 0) moved = was;
  if (grid->Selection() != std::optional(at)) {
    Break("editing: a selection moves as far as it is dragged or pushed",
          RectString(grid->Selection()) + ", expected " + RectString(at));
  }
  if (!(Now() == before)) {
    Break("editing: a floating selection changes no tile until it is put down",
          Difference(before, Now()));
  }
  // The document is still unchanged at this point, so the floating pixels can be seen only in the
  // block the grid shows.
  if (const std::string d = BlockDifference(moved, grid->ShownBlock()); !d.empty()) {
    Break("editing: the grid shows the selection's pixels where they float", d);
  }

  // Putting it down.
  const std::string end = a.Get("end");
  Block result = moved;
  std::string label = "Move Selection";
  std::optional<kestrova::CellRect> left;
  // Escape puts the selection down where it floats: moved stays the expected result and nothing is
  // left selected.
  if (end == "esc") {
    QTest::keyClick(grid, Qt::Key_Escape);
  } else if (end == "click") {
    const kestrova::Cell click = ParseCell(a.Get("at"));
    QTest::mouseClick(grid, Qt::LeftButton, {}, CellPoint(click));
    if (at.Contains(click)) {
      // A click inside moves it by nothing.
      result = was;
      left = at;
    } else {
      // A click outside puts the selection down and marks the one cell under the pointer, or
      // nothing when the click is off the block.
      const kestrova::CellRect one = ClipToBlock(RectFromCorners(click, click), was);
      if (!one.Empty()) left = one;
    }
  } else if (end == "clear") {
    QTest::keyClick(grid, Qt::Key_Delete);
    // Starts from the moved block, so both the place it was lifted from and the place it floats
    // over end up white.
    for (int y = at.y; y < at.y + at.height; ++y) {
      for (int x = at.x; x < at.x + at.width; ++x) result.Set(x, y, 0);
    }
    label = "Clear Selection";
  } else if (end == "keep") {
    // Leaves before the checks on tiles and history, because the selection is still floating and
    // no step is due.
    Note("the selection stays");
    return;
  } else {
    // Any command puts it down first.
    form_->ShowGridMenu->trigger();
    // The second trigger sets the grid lines back as they were.
    form_->ShowGridMenu->trigger();
  }
  Settle();
  if (gone()) return;
  if (grid->Selection() != left) {
    Break("editing: a selection put down or cleared is gone",
          RectString(grid->Selection()) + ", expected " + RectString(left));
  }
  const Snapshot want = With(before, result);
  if (!(Now() == want)) {
    Break("editing: a selection lands where it was moved, leaving white",
          Difference(want, Now()) + " (selection " + RectString(rect) + " moved by " +
              CellString(by) + ", " + end + ")");
  }
  // After a click inside, the selection still floats and the tiles equal before, so no step is
  // expected and no label is passed. In the other cases a move by nothing records no step either,
  // while a real change must carry the label.
  CheckStep(before, mark, left && at.Contains(ParseCell(a.Get("at"))) ? "" : label);
}

}  // namespace kestrova::soak
