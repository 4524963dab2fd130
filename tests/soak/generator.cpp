/*
 * Makes the soak's random actions, each a kind with named fields. Next calls Make, which rolls
 * once to choose the kind and then fills in that kind's fields, passing the grid's editing actions
 * to MakeEditing; Next then adds a possible disk fault and the answers field. The choices all draw
 * from the one random_ engine, so adding, dropping or reordering a draw changes what a given seed
 * produces from there on.
 */
#include "generator.h"

#include <cstdio>
#include <set>

#include "folder.h"
#include "kestrova/render.h"

namespace kestrova::soak {
namespace {

// The eleven File entries must stay first, since Make copies its File list from that range. Next
// also compares these strings with its set of commands that may save.
const std::vector<std::string> kMenuItems = {
    "File/New",
    "File/Open",
    "File/Save",
    "File/Save As...",
    "File/Open Recent/#1",
    "File/Open Recent/#2",
    "File/Open Recent/#3",
    "File/Open Recent/Clear Recent",
    "File/Import Picture...",
    "File/Export...",
    "File/Exit",
    "Edit/Undo",
    "Edit/Redo",
    "Edit/Copy Selected",
    "Edit/Paste into Selected Tile",
    "Edit/Paste as New Tile",
    "Tile/Flip Horizontal",
    "Tile/Flip Vertical",
    "Tile/Rotate Clockwise",
    "Tile/Rotate Counter-clockwise",
    "Tile/Shift Left",
    "Tile/Shift Right",
    "Tile/Shift Up",
    "Tile/Shift Down",
    "Tile/Invert",
    "Tile/Clear",
    "Tile/Fill with Drawing Colour",
    "Tile/Insert Blank Tile",
    "Tile/Duplicate Tile",
    "View/Show Grid",
    "View/Preview",
    "Help/About",
};

const std::vector<std::string> kKeys = {
    "Ctrl+N",     "Ctrl+O",      "Ctrl+S",   "Ctrl+X",     "Ctrl+Z",  "Ctrl+Y",    "Ctrl+Shift+Z",
    "Ctrl+C",     "Ctrl+V",      "Ctrl+B",   "Shift+H",    "Shift+V", "Ctrl+R",    "Ctrl+Shift+R",
    "Shift+Left", "Shift+Right", "Shift+Up", "Shift+Down", "Ctrl+I",  "Del",       "Alt+Backspace",
    "Ins",        "Ctrl+D",      "Ctrl+G",   "F3",         "1",       "2",         "3",
    "4",          "A",           "Tab",      "Backspace",  "Esc",     "Return",    "Down",
    "Up",         "Home",        "End",      "PgDown",     "PgUp",    "Shift+Ins", "Ctrl+A",
};

const std::vector<std::string> kFaults = {"enospc-write", "eio-write", "enospc-fsync", "eio-fsync"};

}  // namespace

Action Generator::Next() {
  Action action = Make();
  // Any action may save (Save, Exit, New and Open ask first); now and then
  // the disk fails for the next file written.
  static const std::set<std::string> kWriting = {
      "File/New",  "File/Open", "File/Save", "File/Save As...", "File/Export...",
      "File/Exit", "Ctrl+N",    "Ctrl+O",    "Ctrl+S",          "Ctrl+X"};
  // Menu actions carry "item" and key actions "seq", so the set holds both menu paths and key
  // sequences. A key pressed during a grid stroke is stored as "key" and does not count here.
  const bool writes = action.kind == "close" || kWriting.contains(action.Get("item")) ||
                      kWriting.contains(action.Get("seq"));
  // An action that does not write skips both draws, so changing the set also shifts the actions
  // that follow.
  if (writes && Chance(30)) action.Set("fault", Pick(kFaults));
  char answers[16];
  // The cast keeps the low 32 bits of the 64-bit draw, printed as eight hex digits: 255 becomes
  // 000000ff. With the final null that fills nine of the sixteen bytes.
  std::snprintf(answers, sizeof answers, "%08x", static_cast<unsigned>(random_()));
  action.Set("answers", answers);
  return action;
}

std::string Generator::Point(bool inside) {
  // Both ranges are inclusive. The wider one overlaps the grid, so a point not asked to be inside
  // may still land there.
  const int low = inside ? 0 : -24, high = inside ? kGridSize - 1 : kGridSize + 24;
  return std::to_string(Between(low, high)) + ',' + std::to_string(Between(low, high));
}

std::string Generator::Text(int longest) {
  static const std::string kAlphabet =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-!.";
  std::string text;
  // The length may be 0, which gives an empty text.
  const int length = Between(0, longest);
  for (int i = 0; i < length; ++i) {
    text += kAlphabet[static_cast<std::size_t>(Between(0, static_cast<int>(kAlphabet.size()) - 1))];
  }
  return text;
}

Action Generator::Make() {
  // 0..999: the window's commands, the list, the files; the rest: the
  // editing grid's own features.
  const int roll = Between(0, 1299);
  if (roll >= 1000) return MakeEditing(roll - 1000);
  Action a;
  // The bounds rise, so the width of a band is its share of the 1300 rolls: "grid" has 220, about
  // 17 %, and "crash" the last 5, about 0.4 %. Widening one band means moving the bounds after it.
  if (roll < 220) {
    a.kind = "grid";
    const int button = Between(0, 9);
    a.Set("button", button < 7 ? "L" : button < 9 ? "R" : "M");
    a.Set("shift", Chance(15) ? 1 : 0);
    std::string path = Point(!Chance(10));
    const int moves = Between(0, 6);
    // The path is a starting point and up to six more, joined by semicolons, as in 12,40;13,41.
    for (int i = 0; i < moves; ++i) path += ';' + Point(!Chance(15));
    a.Set("path", path);
    // A key pressed in the middle of a stroke.
    if (moves > 0 && Chance(10)) {
      a.Set("key", Pick(kKeys));
      // An index among the moves, from 0. Without the check for moves > 0 the range could be 0 to
      // -1, which the distribution does not allow.
      a.Set("after", Between(0, moves - 1));
    }
  } else if (roll < 270) {
    a.kind = "swatch";
    a.Set("n", Between(1, 4));
  } else if (roll < 360) {
    a.kind = "list-click";
    a.Set("y", Between(-5, 240));
    const int b = Between(0, 9);
    a.Set("button", b < 8 ? "L" : "R");
    // The second chance applies only to the 90 % left by the first: 10 % ctrl, 4.5 % shift, 85.5 %
    // none.
    a.Set("mods", Chance(10) ? "ctrl" : Chance(5) ? "shift" : "none");
  } else if (roll < 420) {
    a.kind = "list-drag";
    a.Set("from", Between(0, 232));
    a.Set("via", Between(-40, 270));
    a.Set("to", Between(-10, 250));
    if (Chance(10)) a.Set("escape", 1);
  } else if (roll < 440) {
    a.kind = "list-key";
    static const std::vector<std::string> keys = {"Down", "Up", "Home", "End", "PgDown", "PgUp"};
    a.Set("key", Pick(keys));
  } else if (roll < 520) {
    a.kind = "button";
    static const std::vector<std::string> which = {"add", "remove", "up", "down"};
    a.Set("which", Pick(which));
  } else if (roll < 720) {
    a.kind = "menu";
    // The File menu's commands more often than the rest.
    static const std::vector<std::string> files(kMenuItems.begin(), kMenuItems.begin() + 11);
    // The second list holds the File commands too, 11 of its 32, so they come up in 35 % + 65 % *
    // 11/32, about 57 % of menu actions.
    a.Set("item", Chance(35) ? Pick(files) : Pick(kMenuItems));
  } else if (roll < 820) {
    a.kind = "key";
    a.Set("seq", Pick(kKeys));
    // An entry listed twice is picked twice as often: "focus" gets two fifths.
    static const std::vector<std::string> targets = {"focus", "focus", "window", "name", "list"};
    a.Set("to", Pick(targets));
  } else if (roll < 860) {
    a.kind = "name-type";
    a.Set("text", Text(10));
    a.Set("select", Chance(30) ? 1 : 0);
  } else if (roll < 875) {
    a.kind = "name-paste";
    a.Set("text", Text(12));
  } else if (roll < 890) {
    a.kind = "name-leave";
    static const std::vector<std::string> how = {"tab", "grid", "list", "button"};
    a.Set("how", Pick(how));
  } else if (roll < 955) {
    a.kind = "clip";
    static const std::vector<std::string> kinds = {"copy",         "tile",        "image", "png",
                                                   "garbage-tile", "garbage-png", "text",  "empty"};
    // The seed and sizes below are set whichever kind is picked here.
    a.Set("what", Pick(kinds));
    a.Set("seed", Between(0, 1 << 30));
    a.Set("size", Between(0, 100));
    a.Set("w", Between(1, 48));
    a.Set("h", Between(1, 48));
  } else if (roll < 972) {
    a.kind = "drop";
    a.Set("file", Pick(kNames));
  } else if (roll < 980) {
    a.kind = "other-write";
    a.Set("count", Between(1, 5));
    a.Set("seed", Between(0, 1 << 30));
  } else if (roll < 990) {
    a.kind = "preview-close";
  } else if (roll < 995) {
    a.kind = "close";
  } else {
    a.kind = "crash";
  }
  return a;
}

std::string Generator::CellText(bool inside) {
  // Mostly within a 2 x 2 block, which every block size but 1 x 1 and 2 x 1
  // covers; now and then anywhere on a 4 x 4 one, or off it.
  const auto one = [&] {
    if (!inside) return Between(-4, 67);
    // The wider range covers the 2 x 2 block as well, so a coordinate falls within 0..31 in 75 % +
    // 12.5 % = 87.5 % of cases, and both do in about 77 %.
    return Chance(75) ? Between(0, 31) : Between(0, 63);
  };
  // Drawn in its own statement, x surely comes before y; C++ leaves the order open between the
  // operands of a +.
  const int x = one();
  return std::to_string(x) + ',' + std::to_string(one());
}

std::string Generator::GridKeys(int longest, bool arrowsOnly) {
  static const std::vector<std::string> arrows = {"Left", "Right", "Up", "Down"};
  static const std::vector<std::string> others = {"Space+", "Space-", "Space", "Shift+Space",
                                                  "I",      "Return", "Enter", "Esc",
                                                  "PgUp",   "PgDown", "Del",   "Space"};
  std::string keys;
  const int count = Between(1, longest);
  for (int i = 0; i < count; ++i) {
    if (!keys.empty()) keys += ',';
    // Each entry is drawn on its own, so a "Space+" may come without a later "Space-". With
    // arrowsOnly the chance is not drawn at all.
    if (arrowsOnly || Chance(55)) {
      keys += Pick(arrows);
      // A run starts at 2, as in Right*5; a single press has no suffix.
      if (Chance(40)) keys += '*' + std::to_string(Between(2, 12));
    } else {
      keys += Pick(others);
    }
  }
  return keys;
}

// Takes a roll of 0..299, Make's roll less 1000, and splits it into bands the same way.
Action Generator::MakeEditing(int roll) {
  static const std::vector<std::string> tools = {
      "pencil", "line", "rectangle", "filled-rectangle", "ellipse", "filled-ellipse",
      "fill",   "pick", "select"};
  Action a;
  if (roll < 100) {
    a.kind = "drag";
    // The pencil is also one of the nine tools, so it gets 25 % + 75 % / 9, a third of the drags.
    a.Set("tool", Chance(25) ? "pencil" : Pick(tools));
    a.Set("from", CellText(true));
    if (Chance(40)) a.Set("via", CellText(!Chance(10)));
    a.Set("to", CellText(!Chance(15)));
    a.Set("shift", Chance(8) ? "press" : Chance(15) ? "hold" : "0");
    a.Set("escape", Chance(8) ? 1 : 0);
  } else if (roll < 130) {
    a.kind = "tool";
    a.Set("tool", Pick(tools));
    a.Set("how", Chance(70) ? "menu" : "key");
  } else if (roll < 165) {
    a.kind = "block";
    static const std::vector<std::string> sizes = {"1x1", "2x1", "1x2", "2x2", "3x3", "4x4"};
    a.Set("size", Pick(sizes));
  } else if (roll < 185) {
    a.kind = "mirror";
    a.Set("axis", Chance(50) ? "h" : "v");
  } else if (roll < 200) {
    a.kind = "zoom";
    static const std::vector<std::string> how = {"in", "in", "out", "actual"};
    a.Set("how", Pick(how));
  } else if (roll < 215) {
    a.kind = "goto";
    // One in five comes from a range that includes zero, negative numbers and numbers up to 400.
    a.Set("n", Chance(80) ? Between(1, 12) : Between(-3, 400));
    a.Set("cancel", Chance(10) ? 1 : 0);
  } else if (roll < 265) {
    a.kind = "grid-keys";
    // Now and then with a tool of its own, and ending on a shape or a
    // selection just begun, which waits for its last key.
    if (Chance(30)) a.Set("tool", Pick(tools));
    std::string keys = GridKeys(8, false);
    if (Chance(25)) keys += ",Space";
    a.Set("keys", keys);
  } else {
    a.kind = "select";
    // A selection is made in three stages, each with its own fields: how it is marked, how it is
    // moved and how it ends.
    if (Chance(75)) {
      a.Set("mark", "mouse");
      a.Set("from", CellText(true));
      a.Set("to", CellText(!Chance(10)));
    } else {
      a.Set("mark", "keys");
      a.Set("mark-keys", GridKeys(4, true));
    }
    const int move = Between(0, 9);
    // Five in ten are dragged, four moved by keys and one left in place.
    if (move < 5) {
      a.Set("move", "drag");
      a.Set("grab", std::to_string(Between(0, 15)) + ',' + std::to_string(Between(0, 15)));
      a.Set("by", std::to_string(Between(-20, 20)) + ',' + std::to_string(Between(-20, 20)));
    } else if (move < 9) {
      a.Set("move", "keys");
      a.Set("move-keys", GridKeys(4, true));
    } else {
      a.Set("move", "none");
    }
    static const std::vector<std::string> ends = {"esc",   "esc",  "click",
                                                  "clear", "keep", "command"};
    a.Set("end", Pick(ends));
    // Only a click needs a cell, so the other endings carry no "at".
    if (a.Get("end") == "click") a.Set("at", CellText(!Chance(10)));
  }
  return a;
}

}  // namespace kestrova::soak
