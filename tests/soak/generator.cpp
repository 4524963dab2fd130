#include "generator.h"

#include <cstdio>
#include <set>

#include "folder.h"
#include "kestrova/render.h"

namespace kestrova::soak {
namespace {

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
  const bool writes = action.kind == "close" || kWriting.contains(action.Get("item")) ||
                      kWriting.contains(action.Get("seq"));
  if (writes && Chance(30)) action.Set("fault", Pick(kFaults));
  char answers[16];
  std::snprintf(answers, sizeof answers, "%08x", static_cast<unsigned>(random_()));
  action.Set("answers", answers);
  return action;
}

std::string Generator::Point(bool inside) {
  const int low = inside ? 0 : -24, high = inside ? kGridSize - 1 : kGridSize + 24;
  return std::to_string(Between(low, high)) + ',' + std::to_string(Between(low, high));
}

std::string Generator::Text(int longest) {
  static const std::string kAlphabet =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-!.";
  std::string text;
  const int length = Between(0, longest);
  for (int i = 0; i < length; ++i) {
    text += kAlphabet[static_cast<std::size_t>(Between(0, static_cast<int>(kAlphabet.size()) - 1))];
  }
  return text;
}

Action Generator::Make() {
  const int roll = Between(0, 999);
  Action a;
  if (roll < 220) {
    a.kind = "grid";
    const int button = Between(0, 9);
    a.Set("button", button < 7 ? "L" : button < 9 ? "R" : "M");
    a.Set("shift", Chance(15) ? 1 : 0);
    std::string path = Point(!Chance(10));
    const int moves = Between(0, 6);
    for (int i = 0; i < moves; ++i) path += ';' + Point(!Chance(15));
    a.Set("path", path);
    // A key pressed in the middle of a stroke.
    if (moves > 0 && Chance(10)) {
      a.Set("key", Pick(kKeys));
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
    a.Set("item", Chance(35) ? Pick(files) : Pick(kMenuItems));
  } else if (roll < 820) {
    a.kind = "key";
    a.Set("seq", Pick(kKeys));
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
    a.Set("what", Pick(kinds));
    a.Set("seed", Between(0, 1 << 30));
    a.Set("size", Between(0, 100));
    a.Set("w", Between(1, 48));
    a.Set("h", Between(1, 48));
  } else if (roll < 980) {
    a.kind = "drop";
    a.Set("file", Pick(kNames));
  } else if (roll < 990) {
    a.kind = "preview-close";
  } else if (roll < 995) {
    a.kind = "close";
  } else {
    a.kind = "crash";
  }
  return a;
}

}  // namespace kestrova::soak
