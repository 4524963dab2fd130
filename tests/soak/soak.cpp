// A seeded random-input soak of the whole editor: the real main window on
// Qt's offscreen platform, driven through thousands of user actions chosen at
// random (the grid, the swatches, the list, its buttons, every menu item and
// key, the name box, the clipboard, files in a folder of its own), with every
// dialog and message box answered at random. After each action it checks that
// the views show the document, that unsaved work is marked so, that saved
// files read back as the document was, that undoing everything and redoing
// everything comes back to the same tiles, and that the folder holds only
// what was saved or exported.
//
//   soak [--seed N] [--actions N] [--seconds S] [--replay FILE] [--check-every N]
//        [--log FILE] [--transcript]
//
// Each action is one line of text; the same seed and count give the same
// lines, and --replay runs lines read from a file (the log of a run, or a
// shortened copy of it).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/document.h"
#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/main_form.h"
#include "kestrova/preview_window.h"
#include "kestrova/recovery_controller.h"
#include "kestrova/render.h"
#include "kestrova/tile_clipboard.h"
#include "kestrova/transfer_dialogs.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define KESTROVA_SOAK_SANITIZER 1
#endif

// ---------------------------------------------------------------------------
// A disk that fails on request: write() and fsync() fail once, for a file in
// the soak's folder, while a fault is armed.

namespace {

struct DiskFault {
  std::atomic<bool> armed{false};
  bool atFsync = false;
  int error = 0;
  std::atomic<bool> fired{false};
  std::string folder;  // with its final slash
};

DiskFault diskFault;

bool InSoakFolder(int fd) {
  if (diskFault.folder.empty()) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return std::strncmp(target, diskFault.folder.c_str(), diskFault.folder.size()) == 0;
}

// Fires the armed fault for fd when it is due; true when the call must fail.
bool FaultFires(int fd, bool isFsync) {
  if (fd <= 2 || !diskFault.armed.load() || diskFault.atFsync != isFsync) return false;
  if (!InSoakFolder(fd)) return false;
  bool expected = true;
  if (!diskFault.armed.compare_exchange_strong(expected, false)) return false;
  diskFault.fired = true;
  return true;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
  if (FaultFires(fd, false)) {
    errno = diskFault.error;
    return -1;
  }
  return ::syscall(SYS_write, fd, buffer, count);
}

extern "C" int fsync(int fd) {
  if (FaultFires(fd, true)) {
    errno = diskFault.error;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace kestrova::soak {
namespace {

// ---------------------------------------------------------------------------
// Actions as lines of text: a kind, then key=value pairs (a value with spaces
// in double quotes).

struct Action {
  std::string kind;
  std::vector<std::pair<std::string, std::string>> values;

  std::string Get(const std::string& key, const std::string& fallback = {}) const {
    for (const auto& [k, v] : values) {
      if (k == key) return v;
    }
    return fallback;
  }
  int Int(const std::string& key, int fallback = 0) const {
    const std::string v = Get(key);
    return v.empty() ? fallback : std::stoi(v, nullptr, 0);
  }
  Action& Set(const std::string& key, const std::string& value) {
    values.emplace_back(key, value);
    return *this;
  }
  Action& Set(const std::string& key, long long value) { return Set(key, std::to_string(value)); }

  std::string Text() const {
    std::string line = kind;
    for (const auto& [k, v] : values) {
      line += ' ' + k + '=';
      if (v.empty() || v.find_first_of(" \t") != std::string::npos) {
        line += '"' + v + '"';
      } else {
        line += v;
      }
    }
    return line;
  }

  static std::optional<Action> Parse(const std::string& text) {
    std::size_t i = 0;
    const auto skip = [&] {
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skip();
    // An optional action number in front ("17: ...").
    std::size_t digits = i;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
      ++digits;
    }
    if (digits > i && digits < text.size() && text[digits] == ':') {
      i = digits + 1;
      skip();
    }
    if (i >= text.size() || text[i] == '#' || text.compare(i, 2, "->") == 0) return std::nullopt;
    Action action;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') action.kind += text[i++];
    // Whatever else a pasted failure report holds is left out.
    static const std::set<std::string> kKinds = {
        "grid", "swatch",        "list-click", "list-drag",  "list-key",   "button",
        "menu", "key",           "name-type",  "name-paste", "name-leave", "clip",
        "drop", "preview-close", "close",      "crash"};
    if (!kKinds.contains(action.kind)) return std::nullopt;
    for (;;) {
      skip();
      if (i >= text.size()) break;
      std::string key;
      while (i < text.size() && text[i] != '=' && text[i] != ' ') key += text[i++];
      if (i >= text.size() || text[i] != '=') throw std::runtime_error("bad action line: " + text);
      ++i;
      std::string value;
      if (i < text.size() && text[i] == '"') {
        const std::size_t end = text.find('"', i + 1);
        if (end == std::string::npos) throw std::runtime_error("bad action line: " + text);
        value = text.substr(i + 1, end - i - 1);
        i = end + 1;
      } else {
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') value += text[i++];
      }
      action.values.emplace_back(std::move(key), std::move(value));
    }
    return action;
  }
};

// A broken rule: the soak stops and says which.
struct Broken {
  std::string rule;
  std::string detail;
};

// ---------------------------------------------------------------------------
// The folder the soak works in.

// Names typed into the file dialogs, relative to the folder. "ro" is a folder
// whose files are read-only; "nodir" does not exist.
const std::vector<std::string> kNames = {
    "a.t16",     "b.89z",         "c.9xz",         "d.v2y",      "e",           "f.png",
    "g.tsx",     "h.h",           "i.s",           "j.asm",      "pic16.png",   "pic40x33.png",
    "tiny.png",  "noise.bmp",     "junk.png",      "empty.t16",  "named.t16",   "calc.89z",
    "short.t16", "ro/locked.t16", "ro/locked.89z", "ro/pic.png", "nodir/x.t16", "ro",
    "",          "full.t16",
};

std::vector<Tile> PatternTiles(std::size_t count, unsigned seed) {
  std::vector<Tile> tiles(count);
  for (std::size_t k = 0; k < count; ++k) {
    for (std::size_t i = 0; i < kTileBytes; ++i) {
      tiles[k][i] = static_cast<std::uint8_t>((k * 37 + i * 11 + seed * 13) ^ (i * k >> 2));
    }
  }
  return tiles;
}

QImage NoisePicture(int width, int height, unsigned seed, bool alpha) {
  std::mt19937 random(seed);
  QImage picture(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned v = random();
      picture.setPixel(
          x, y,
          qRgba(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, alpha ? (v >> 24) & 0xFF : 0xFF));
    }
  }
  return picture;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

// Fills the folder with the files the dialogs may pick.
void MakeFixtures(const QString& root) {
  const auto at = [&](const char* name) { return QDir(root).filePath(QString::fromLatin1(name)); };
  const auto path = [&](const char* name) { return QFile::encodeName(at(name)).toStdString(); };
  NoisePicture(16, 16, 1, false).save(at("pic16.png"));
  NoisePicture(40, 33, 2, true).save(at("pic40x33.png"));
  NoisePicture(8, 8, 3, false).save(at("tiny.png"));
  NoisePicture(64, 48, 4, false).save(at("noise.bmp"));
  NoisePicture(330, 250, 6, false).save(at("big.png"));
  WriteBytes(at("junk.png"), QByteArray("\x89PNG\r\n\x1a\nnot really a picture", 28));
  WriteBytes(at("empty.t16"), QByteArray());
  WriteDocument(path("named.t16"), FileFormat::TileFile, "odd name", PatternTiles(5, 7));
  WriteDocument(path("calc.89z"), FileFormat::TI89, "calc", PatternTiles(3, 9));
  // A set a few tiles short of the limit: pastes, imports and inserts into it
  // meet the limit soon.
  WriteDocument(path("full.t16"), FileFormat::TileFile, "full",
                PatternTiles(TileSet::kMaxTiles - 5, 13));
  QByteArray cut;
  {
    WriteDocument(path("short.t16"), FileFormat::TileFile, "short", PatternTiles(2, 3));
    QFile file(at("short.t16"));
    file.open(QIODevice::ReadOnly);
    cut = file.readAll();
  }
  WriteBytes(at("short.t16"), cut.left(cut.size() - 10));
  QDir(root).mkdir(QStringLiteral("ro"));
  WriteDocument(path("ro/locked.t16"), FileFormat::TileFile, "locked", PatternTiles(4, 5));
  WriteDocument(path("ro/locked.89z"), FileFormat::TI89, "locked", PatternTiles(2, 11));
  NoisePicture(32, 16, 5, false).save(at("ro/pic.png"));
  // Read-only files: refused by the editor itself, for root as for anyone.
  for (const char* name : {"ro/locked.t16", "ro/locked.89z", "ro/pic.png"}) {
    ::chmod(path(name).c_str(), 0444);
  }
  ::chmod(path("ro").c_str(), 0555);
}

// A file as the soak last saw it.
struct FileState {
  ino_t inode = 0;
  std::int64_t mtime = 0;
  std::int64_t size = 0;
  friend bool operator==(const FileState&, const FileState&) = default;
};

std::map<QString, FileState> ListFolder(const QString& root) {
  std::map<QString, FileState> files;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) continue;
    files[QDir(root).relativeFilePath(path)] = {
        st.st_ino, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
        static_cast<std::int64_t>(st.st_size)};
  }
  return files;
}

// ---------------------------------------------------------------------------
// Making actions.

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

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  Action Next() {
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

 private:
  int Between(int low, int high) {  // inclusive
    return std::uniform_int_distribution<int>(low, high)(random_);
  }
  bool Chance(int percent) { return Between(0, 99) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))];
  }
  std::string Point(bool inside) {
    const int low = inside ? 0 : -24, high = inside ? kGridSize - 1 : kGridSize + 24;
    return std::to_string(Between(low, high)) + ',' + std::to_string(Between(low, high));
  }
  std::string Text(int longest) {
    static const std::string kAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-!.";
    std::string text;
    const int length = Between(0, longest);
    for (int i = 0; i < length; ++i) {
      text +=
          kAlphabet[static_cast<std::size_t>(Between(0, static_cast<int>(kAlphabet.size()) - 1))];
    }
    return text;
  }

  Action Make() {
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
      static const std::vector<std::string> kinds = {
          "copy", "tile", "image", "png", "garbage-tile", "garbage-png", "text", "empty"};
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

  std::mt19937_64 random_;
};

// ---------------------------------------------------------------------------
// The soak itself.

struct Snapshot {
  std::vector<Tile> tiles;
  QString name;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

QString Hex(const Tile& tile) {
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(tile.data()), kTileBytes).toHex());
}

// Where two snapshots differ, in words.
std::string Difference(const Snapshot& expected, const Snapshot& actual) {
  if (expected.name != actual.name) {
    return "name \"" + expected.name.toStdString() + "\" vs \"" + actual.name.toStdString() + '"';
  }
  if (expected.tiles.size() != actual.tiles.size()) {
    return std::to_string(expected.tiles.size()) + " tiles vs " +
           std::to_string(actual.tiles.size());
  }
  for (std::size_t i = 0; i < expected.tiles.size(); ++i) {
    if (expected.tiles[i] != actual.tiles[i]) {
      return "tile " + std::to_string(i) + ": " + Hex(expected.tiles[i]).toStdString() + " vs " +
             Hex(actual.tiles[i]).toStdString();
    }
  }
  return "equal";
}

QString Short(QString text) {
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text.size() > 90 ? text.left(87) + QStringLiteral("...") : text;
}

class Soak;
Soak* current = nullptr;
std::vector<std::string> qtWarnings;

void MessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // What the offscreen platform says about what it cannot do is no fault of
  // the editor.
  static const char* const kPlatform[] = {
      "This plugin does not support",
      "QFont::setPixelSize",
  };
  for (const char* known : kPlatform) {
    if (message.contains(QLatin1String(known))) return;
  }
  qtWarnings.push_back(message.toStdString());
  std::fprintf(stderr, "Qt: %s\n", message.toLocal8Bit().constData());
  if (type == QtFatalMsg) std::abort();
}

class Soak {
 public:
  struct Options {
    std::uint64_t seed = 0;
    long actions = 1000;
    double seconds = 0;  // 0: no limit
    int checkEvery = 50;
    std::string logPath;
  };

  explicit Soak(const Options& options) : options_(options) {
    root_ = QDir(folder_.path()).absolutePath();
    MakeFixtures(root_);
    diskFault.folder = QFile::encodeName(root_).toStdString() + '/';
    known_ = ListFolder(root_);
    if (!options_.logPath.empty()) log_.open(options_.logPath, std::ios::trunc);
    answerTimer_.setInterval(0);
    QObject::connect(&answerTimer_, &QTimer::timeout, [this] { Poll(); });
    answerTimer_.start();
    StartEditor();
  }

  ~Soak() {
    answerTimer_.stop();
    if (form_) {
      // Let it go without the unsaved-work question.
      answering_ = false;
      StopEditor();
    }
    ::chmod(QFile::encodeName(QDir(root_).filePath(QStringLiteral("ro"))).constData(), 0755);
  }

  // Runs actions until there are none, the count or the time is up, or a
  // rule breaks. Returns the broken rule, if any.
  std::optional<Broken> Run(const std::function<std::optional<Action>()>& next) {
    QElapsedTimer clock;
    clock.start();
    try {
      for (;;) {
        if (options_.actions >= 0 && static_cast<long>(done_.size()) >= options_.actions) break;
        if (options_.seconds > 0 && clock.elapsed() >= options_.seconds * 1000) break;
        std::optional<Action> action = next();
        if (!action) break;
        Do(*action);
        const long count = static_cast<long>(done_.size());
        // The pixels shown ten times as often as the whole history.
        if (options_.checkEvery > 0 && count % options_.checkEvery == 0) {
          CheckUndoRedo();
        } else if (count % std::max(1, options_.checkEvery / 10) == 0) {
          CheckShown();
        }
      }
      CheckShown();
      CheckUndoRedo();
    } catch (const Broken& broken) {
      return broken;
    }
    elapsedMs_ = clock.elapsed();
    return std::nullopt;
  }

  std::size_t Count() const { return done_.size(); }
  qint64 ElapsedMs() const { return elapsedMs_; }
  // The actions done, one a line, with what each one met on the way.
  void PrintActions(std::ostream& out) const {
    for (std::size_t i = 0; i < done_.size(); ++i) {
      out << i + 1 << ": " << done_[i].line << '\n';
      for (const std::string& note : done_[i].notes) out << "      -> " << note << '\n';
    }
  }
  std::string Transcript() const {
    std::ostringstream out;
    PrintActions(out);
    return out.str();
  }

 private:
  struct Step {
    std::string line;
    std::vector<std::string> notes;
  };

  // --- The window -----------------------------------------------------------

  void StartEditor() {
    form_ = std::make_unique<TMainForm>();
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get()))
      throw Broken{"start", "the window never showed"};
    Settle();
    // Listening changes nothing in the document: New and Open are seen by the
    // whole list being replaced, so that the saved state can follow them.
    resetListener_ = std::make_unique<ChangeListener>(const_cast<TileSet&>(form_->Tiles()),
                                                      [this](const Change& change) {
                                                        if (change.rows == Change::Rows::Reset)
                                                          resetSeen_ = true;
                                                      });
    saved_ = Now();
    restored_ = false;
  }

  // Takes the window down as it is, closed or not, unsaved work and all.
  void StopEditor() {
    resetListener_.reset();
    QObject::disconnect(form_.get(), nullptr, nullptr, nullptr);
    form_.reset();
  }

  Snapshot Now() const { return {form_->Tiles().Tiles(), form_->VariableName()}; }

  void Note(const std::string& text) {
    if (!done_.empty()) done_.back().notes.push_back(text);
  }
  void Note(const QString& text) { Note(text.toStdString()); }
  void Note(const char* text) { Note(std::string(text)); }

  [[noreturn]] void Break(const std::string& rule, const std::string& detail) {
    throw Broken{rule, detail};
  }

  // Lets posted events and zero timers run: deferred message boxes, drops,
  // repaints.
  static void Settle() {
    for (int i = 0; i < 4; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
  }

  void Activate() {
    if (QApplication::activeWindow() != form_.get()) {
      form_->activateWindow();
      for (int i = 0; i < 50 && QApplication::activeWindow() != form_.get(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      }
    }
  }

  // --- Answering dialogs ----------------------------------------------------

  int Roll(int low, int high) { return std::uniform_int_distribution<int>(low, high)(answers_); }

  void Poll() {
    if (!answering_) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || std::find(busy_.begin(), busy_.end(), modal) != busy_.end()) {
      return;
    }
    busy_.emplace_back(modal);
    // Answering may open another modal window (the question before a file
    // is replaced); this timer is busy until the answer is given, so another
    // one watches meanwhile.
    QTimer nested;
    nested.setInterval(0);
    QObject::connect(&nested, &QTimer::timeout, [this] { Poll(); });
    nested.start();
    Answer(modal);
    std::erase_if(busy_, [modal](const QPointer<QWidget>& w) { return !w || w == modal; });
  }

  void Answer(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      const QList<QAbstractButton*> buttons = box->buttons();
      if (buttons.isEmpty()) {
        Note("box \"" + Short(box->text()) + "\": no buttons, closed");
        box->reject();
        return;
      }
      QAbstractButton* button = buttons[Roll(0, static_cast<int>(buttons.size()) - 1)];
      Note(QStringLiteral("box \"%1\" (%2): %3")
               .arg(Short(box->text()), box->windowTitle(), button->text().remove('&')));
      button->click();
      return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      AnswerFileDialog(dialog);
      return;
    }
    Note(QStringLiteral("unknown modal %1 \"%2\": closed")
             .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle()));
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  void AnswerFileDialog(QFileDialog* dialog) {
    const char* which = dialog == form_->SaveDialog                                    ? "save"
                        : dialog == form_->OpenDialog                                  ? "open"
                        : dialog == static_cast<QFileDialog*>(form_->ImportDialog)     ? "import"
                        : dialog == static_cast<QFileDialog*>(form_->ExportFileDialog) ? "export"
                                                                                       : "other";
    if (Roll(0, 99) < 12) {
      Note(QStringLiteral("%1 dialog: cancelled").arg(QLatin1String(which)));
      QTest::keyClick(dialog, Qt::Key_Escape);
      if (dialog->isVisible()) dialog->reject();
      return;
    }
    dialog->activateWindow();
    for (int i = 0; i < 50 && QApplication::activeWindow() != dialog; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QString note = QStringLiteral("%1 dialog:").arg(QLatin1String(which));
    // A type, picked from the keyboard as a person does.
    if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types && types->count() > 1 && Roll(0, 99) < 60) {
      const int type = Roll(0, types->count() - 1);
      types->setFocus(Qt::TabFocusReason);
      for (int step = 0; step < 8 && types->currentIndex() < type; ++step) {
        QTest::keyClick(types, Qt::Key_Down);
      }
      for (int step = 0; step < 8 && types->currentIndex() > type; ++step) {
        QTest::keyClick(types, Qt::Key_Up);
      }
      note += QStringLiteral(" type %1,").arg(types->currentIndex());
    }
    if (auto* exporting = qobject_cast<ExportDialog*>(dialog)) {
      if (exporting->Columns->isEnabled() && Roll(0, 1)) {
        exporting->Columns->setValue(Roll(1, 20));
      }
      if (exporting->Scale->isEnabled() && Roll(0, 1)) exporting->Scale->setValue(Roll(1, 8));
      if (exporting->Layout->isEnabled() && Roll(0, 1)) {
        exporting->Layout->setCurrentIndex(Roll(0, 1));
      }
      note += QStringLiteral(" columns %1 scale %2 layout %3,")
                  .arg(exporting->Columns->value())
                  .arg(exporting->Scale->value())
                  .arg(exporting->Layout->currentIndex());
    }
    if (auto* importing = qobject_cast<ImportPictureDialog*>(dialog)) {
      importing->SkipBlank->setChecked(Roll(0, 1));
      importing->SkipDuplicates->setChecked(Roll(0, 1));
      note += QStringLiteral(" skip blank %1 duplicates %2,")
                  .arg(int(importing->SkipBlank->isChecked()))
                  .arg(int(importing->SkipDuplicates->isChecked()));
    }
    const std::string& name = kNames[static_cast<std::size_t>(Roll(0, int(kNames.size()) - 1))];
    const QString path = QDir(root_).filePath(QString::fromStdString(name));
    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!box) {
      Note("the file dialog has no name box: cancelled");
      dialog->reject();
      return;
    }
    box->setFocus(Qt::TabFocusReason);
    box->setText(path);
    note += QStringLiteral(" name \"%1\"").arg(QString::fromStdString(name));
    Note(note);
    QTest::keyClick(box, Qt::Key_Return);
    if (dialog->isVisible()) {
      // A folder opened, or the name was refused: give up.
      Note(QStringLiteral("%1 dialog: still open, cancelled").arg(QLatin1String(which)));
      dialog->reject();
      return;
    }
    if (dialog->result() != QDialog::Accepted) return;
    const QString chosen = dialog->selectedFiles().value(0);
    if (std::strcmp(which, "save") == 0) saveTargets_.push_back(chosen);
    if (std::strcmp(which, "export") == 0) {
      exportTargets_.push_back(chosen);
      // A tileset has its picture beside it.
      const QFileInfo info(chosen);
      exportTargets_.push_back(info.dir().filePath(info.completeBaseName() + ".png"));
      exportTargets_.push_back(info.dir().filePath(info.fileName() + ".png"));
    }
  }

  // --- Doing actions --------------------------------------------------------

  QPoint GridPoint(const std::string& text) {
    const auto comma = text.find(',');
    return QPoint(std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1)));
  }

  static Qt::MouseButton Button(const std::string& name) {
    return name == "R" ? Qt::RightButton : name == "M" ? Qt::MiddleButton : Qt::LeftButton;
  }

  void SendKey(QWidget* to, const std::string& text) {
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(text));
    if (sequence.isEmpty()) Break("actions", "bad key " + text);
    const QKeyCombination key = sequence[0];
    QTest::keyClick(to, key.key(), key.keyboardModifiers());
  }

  QAction* FindMenuItem(const std::string& path) {
    const QStringList parts = QString::fromStdString(path).split(QLatin1Char('/'));
    QList<QAction*> actions = form_->menuBar()->actions();
    QAction* found = nullptr;
    for (qsizetype i = 0; i < parts.size(); ++i) {
      found = nullptr;
      const QString& part = parts[i];
      if (part.startsWith(QLatin1Char('#'))) {
        int index = part.mid(1).toInt() - 1;
        for (QAction* action : actions) {
          if (action->isSeparator()) continue;
          if (action->text().remove(QLatin1Char('&')) == QLatin1String("Clear Recent")) continue;
          if (index-- == 0) {
            found = action;
            break;
          }
        }
      } else {
        for (QAction* action : actions) {
          QString text = action->text().remove(QLatin1Char('&'));
          // The history items carry the step's name: "Undo Paint".
          if (text == part || (part == QLatin1String("Undo") && text.startsWith("Undo")) ||
              (part == QLatin1String("Redo") && text.startsWith("Redo"))) {
            found = action;
            break;
          }
        }
      }
      if (!found) return nullptr;
      if (QMenu* menu = found->menu()) {
        // Opening a menu brings its items up to date.
        emit menu->aboutToShow();
        actions = menu->actions();
      }
    }
    return found;
  }

  QPoint ListPoint(int y) { return QPoint(form_->TileList->viewport()->width() / 2, y); }

  void ClickName() {
    QTest::mouseClick(form_->VarNameEdit, Qt::LeftButton, {},
                      QPoint(form_->VarNameEdit->width() - 4, form_->VarNameEdit->height() / 2));
  }

  void Execute(const Action& a) {
    Activate();
    const std::string& kind = a.kind;
    if (kind == "grid") {
      const Qt::MouseButton button = Button(a.Get("button"));
      const Qt::KeyboardModifiers mods = a.Int("shift") ? Qt::ShiftModifier : Qt::NoModifier;
      std::vector<QPoint> points;
      std::stringstream path(a.Get("path"));
      for (std::string point; std::getline(path, point, ';');) points.push_back(GridPoint(point));
      if (points.empty()) return;
      const int keyAfter = a.Get("key").empty() ? -1 : a.Int("after");
      QWidget* grid = form_->DrawBox;
      QTest::mousePress(grid, button, mods, points.front());
      for (std::size_t i = 1; i < points.size(); ++i) {
        QTest::mouseMove(grid, points[i]);
        if (static_cast<int>(i) - 1 == keyAfter) {
          // A command ends the stroke before it runs: a save writes the
          // stroke so far.
          beforeCommand_ = Now();
          Activate();
          SendKey(QApplication::focusWidget() ? QApplication::focusWidget() : form_.get(),
                  a.Get("key"));
          if (!form_ || !form_->isVisible()) return;
        }
      }
      QTest::mouseRelease(grid, button, mods, points.back());
    } else if (kind == "swatch") {
      SwatchPanel* swatches[] = {form_->Color1Panel, form_->Color2Panel, form_->Color3Panel,
                                 form_->Color4Panel};
      QTest::mouseClick(swatches[(a.Int("n", 1) - 1) & 3], Qt::LeftButton);
    } else if (kind == "list-click") {
      Qt::KeyboardModifiers mods = Qt::NoModifier;
      if (a.Get("mods") == "ctrl") mods = Qt::ControlModifier;
      if (a.Get("mods") == "shift") mods = Qt::ShiftModifier;
      QTest::mouseClick(form_->TileList->viewport(), Button(a.Get("button")), mods,
                        ListPoint(a.Int("y")));
    } else if (kind == "list-drag") {
      QWidget* viewport = form_->TileList->viewport();
      const QPoint from = ListPoint(a.Int("from"));
      QTest::mousePress(viewport, Qt::LeftButton, {}, from);
      QTest::mouseMove(viewport, from + QPoint(0, QApplication::startDragDistance() + 1));
      QTest::mouseMove(viewport, ListPoint(a.Int("via")));
      if (a.Int("escape")) QTest::keyClick(form_->TileList, Qt::Key_Escape);
      QTest::mouseMove(viewport, ListPoint(a.Int("to")));
      QTest::mouseRelease(viewport, Qt::LeftButton, {}, ListPoint(a.Int("to")));
    } else if (kind == "list-key") {
      form_->TileList->setFocus(Qt::TabFocusReason);
      SendKey(form_->TileList, a.Get("key"));
    } else if (kind == "button") {
      const std::string which = a.Get("which");
      QPushButton* button = which == "add"      ? form_->AddTileButton
                            : which == "remove" ? form_->RemoveTileButton
                            : which == "up"     ? form_->MoveTileUpButton
                                                : form_->MoveTileDownButton;
      QTest::mouseClick(button, Qt::LeftButton);
    } else if (kind == "menu") {
      QAction* action = FindMenuItem(a.Get("item"));
      if (!action) {
        Note("no such item");
        return;
      }
      if (!action->isEnabled()) {
        Note("disabled");
        return;
      }
      action->trigger();
    } else if (kind == "key") {
      const std::string to = a.Get("to");
      QWidget* target = QApplication::focusWidget();
      if (to == "name") {
        ClickName();
        target = form_->VarNameEdit;
      } else if (to == "list") {
        form_->TileList->setFocus(Qt::TabFocusReason);
        target = form_->TileList;
      } else if (to == "window" || !target) {
        target = form_.get();
      }
      SendKey(target, a.Get("seq"));
    } else if (kind == "name-type") {
      ClickName();
      if (a.Int("select")) form_->VarNameEdit->selectAll();
      QTest::keyClicks(form_->VarNameEdit, QString::fromStdString(a.Get("text")));
    } else if (kind == "name-paste") {
      QGuiApplication::clipboard()->setText(QString::fromStdString(a.Get("text")));
      ClickName();
      QTest::keyClick(form_->VarNameEdit, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (kind == "name-leave") {
      const std::string how = a.Get("how");
      if (how == "tab") {
        if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, Qt::Key_Tab);
      } else if (how == "grid") {
        QTest::mouseClick(form_->DrawBox, Qt::RightButton, {}, QPoint(3, 3));
      } else if (how == "list") {
        QTest::mouseClick(form_->TileList->viewport(), Qt::LeftButton, {}, ListPoint(5));
      } else {
        form_->AddTileButton->setFocus(Qt::MouseFocusReason);
      }
    } else if (kind == "clip") {
      Clip(a);
    } else if (kind == "drop") {
      auto* data = new QMimeData;
      data->setUrls(
          {QUrl::fromLocalFile(QDir(root_).filePath(QString::fromStdString(a.Get("file"))))});
      const QPoint at(100, 100);
      QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(form_.get(), &enter);
      if (enter.isAccepted()) {
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form_.get(), &drop);
      }
      delete data;
    } else if (kind == "close") {
      form_->close();
    } else if (kind == "crash") {
      Crash();
    } else if (kind == "preview-close") {
      // The preview's own close button.
      if (form_->Preview && form_->Preview->isVisible()) form_->Preview->close();
    } else {
      Break("actions", "unknown action " + kind);
    }
  }

  void Clip(const Action& a) {
    const std::string what = a.Get("what");
    std::mt19937 random(static_cast<unsigned>(a.Int("seed")));
    const auto bytes = [&](int count) {
      QByteArray data(count, '\0');
      for (char& c : data) c = static_cast<char>(random());
      return data;
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (what == "copy") {
      // Copy as the window does, from outside the window (another editor).
      Tile tile;
      for (auto& b : tile) b = static_cast<std::uint8_t>(random());
      CopyTileToClipboard(tile);
    } else if (what == "tile") {
      auto* data = new QMimeData;
      data->setData(TileMimeFormat(), bytes(static_cast<int>(kTileBytes)));
      clipboard->setMimeData(data);
    } else if (what == "image") {
      auto* data = new QMimeData;
      data->setImageData(NoisePicture(a.Int("w", 1), a.Int("h", 1), random(), random() & 1));
      clipboard->setMimeData(data);
    } else if (what == "png") {
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      NoisePicture(a.Int("w", 1), a.Int("h", 1), random(), random() & 1).save(&buffer, "PNG");
      auto* data = new QMimeData;
      data->setData(QStringLiteral("image/png"), png);
      clipboard->setMimeData(data);
    } else if (what == "garbage-tile") {
      auto* data = new QMimeData;
      data->setData(TileMimeFormat(), bytes(a.Int("size")));
      if (random() & 1) data->setData(QStringLiteral("image/png"), bytes(a.Int("size")));
      clipboard->setMimeData(data);
    } else if (what == "garbage-png") {
      auto* data = new QMimeData;
      QByteArray junk = bytes(a.Int("size"));
      // Now and then with a real PNG signature in front.
      if (random() & 1) junk.prepend(QByteArray("\x89PNG\r\n\x1a\n", 8));
      data->setData(QStringLiteral("image/png"), junk);
      clipboard->setMimeData(data);
    } else if (what == "text") {
      clipboard->setText(QString::fromLatin1(bytes(a.Int("size") % 16).toHex()));
    } else {
      clipboard->clear();
    }
  }

  void Do(const Action& action) {
    done_.push_back({action.Text(), {}});
    if (log_.is_open()) log_ << action.Text() << std::endl;

    beforeCommand_ = Now();
    const QString pathBefore = form_->DocumentPath();
    saveTargets_.clear();
    exportTargets_.clear();
    resetSeen_ = false;
    qtWarnings.clear();
    answers_.seed(std::stoul(action.Get("answers", "0"), nullptr, 16));
    answering_ = true;

    const std::string fault = action.Get("fault");
    if (!fault.empty()) {
      diskFault.error = fault.starts_with("eio") ? EIO : ENOSPC;
      diskFault.atFsync = fault.ends_with("fsync");
      diskFault.fired = false;
      diskFault.armed = true;
    }
    Execute(action);
    Settle();
    diskFault.armed = false;
    if (diskFault.fired.exchange(false)) Note("the disk failed (" + fault + ")");

    if (QWidget* modal = QApplication::activeModalWidget()) {
      Break("dialogs", "a modal window stayed open: " +
                           QString::fromLatin1(modal->metaObject()->className()).toStdString() +
                           " \"" + modal->windowTitle().toStdString() + '"');
    }
    if (!qtWarnings.empty()) Break("Qt warnings", qtWarnings.front());

    CheckFiles(beforeCommand_, pathBefore);
    if (!form_->isVisible()) {
      Note("the editor closed; started again");
      StopEditor();
      StartEditor();
      known_ = ListFolder(root_);
    }
    CheckList();
    CheckSaved();
  }

  // The editor dies without closing, once its recovery copy is written (as it
  // is within two seconds of a change). The next editor offers the copies
  // left and the questions are answered at random: Restore brings one lost
  // work back exactly, unsaved, with its file; Discard deletes its copy;
  // Later keeps it, to be offered again after the next crash.
  void Crash() {
    form_->Recovery()->WriteNow();
    form_->Recovery()->Flush();
    if (form_->IsModified()) {
      lost_.push_back({Now(), form_->DocumentPath(), form_->Recovery()->CopyPath()});
    }
    StopEditor();
    StartEditor();
    for (const Lost& lost : lost_) {
      if (!QFileInfo::exists(lost.copy)) {
        Break("recovery: a copy stays until it is restored or discarded",
              lost.copy.toStdString() + " is gone");
      }
    }
    const Snapshot fresh = Now();
    form_->Run([this] { form_->OfferRecovery(); });
    Settle();
    // A restored copy goes once the new editor's own copy is written.
    form_->Recovery()->Flush();
    // Restoring replaces the document as Open does, but it is no opened file.
    resetSeen_ = false;
    // The copies that are gone were restored or discarded; the others were
    // kept for later.
    const auto gone = std::stable_partition(
        lost_.begin(), lost_.end(), [](const Lost& lost) { return QFileInfo::exists(lost.copy); });
    const std::vector<Lost> answered(gone, lost_.end());
    lost_.erase(gone, lost_.end());
    // Restored work is unsaved whatever it holds, until it is saved.
    restored_ = form_->IsModified();
    if (Now() == fresh && form_->DocumentPath().isEmpty()) {
      if (!answered.empty()) Note("the work was not restored");
      return;
    }
    if (answered.empty()) Break("recovery", "work was offered though none was unsaved");
    const auto restored = std::find_if(answered.begin(), answered.end(),
                                       [&](const Lost& lost) { return lost.work == Now(); });
    if (restored == answered.end()) {
      Break("recovery: restored work is the work lost", Difference(answered.back().work, Now()));
    }
    if (form_->DocumentPath() != restored->path || !form_->IsModified()) {
      Break("recovery: restored work is unsaved and has its file",
            "path \"" + form_->DocumentPath().toStdString() + "\", was \"" +
                restored->path.toStdString() + '"');
    }
    Note("the work was restored");
  }

  // --- The rules ------------------------------------------------------------

  // 1. The list shows exactly the document's tiles, the selected one
  // highlighted.
  void CheckList() {
    const TileSet& doc = form_->Tiles();
    const int count = static_cast<int>(doc.Count());
    if (form_->TileListItems->rowCount() != count) {
      Break("1: the list shows the document's tiles",
            "the model has " + std::to_string(form_->TileListItems->rowCount()) + " rows, the " +
                "document " + std::to_string(count) + " tiles");
    }
    if (form_->TileList->model()->rowCount() != count) {
      Break("1: the list shows the document's tiles", "the view's model has another row count");
    }
    const QModelIndex currentIndex = form_->TileList->currentIndex();
    if (!currentIndex.isValid() || currentIndex.row() != static_cast<int>(doc.Current())) {
      Break("1: the list highlights the selected tile",
            "the list's current row is " + std::to_string(currentIndex.row()) +
                ", the selected tile " + std::to_string(doc.Current()));
    }
    const QModelIndexList selected = form_->TileList->selectionModel()->selectedIndexes();
    if (selected.size() != 1 || selected.front().row() != static_cast<int>(doc.Current())) {
      std::string rows;
      for (const QModelIndex& index : selected) rows += ' ' + std::to_string(index.row());
      Break("1: the list highlights the selected tile",
            "highlighted rows:" + rows + "; selected tile " + std::to_string(doc.Current()));
    }
    if (form_->Drawing()) Break("grid", "a stroke is still in progress after its release");
  }

  // Whether a 16 x 16 picture shows the tile pixel for pixel, in the
  // palette's exact colours.
  static bool ShowsTile(const QImage& picture, const Tile& tile) {
    for (int y = 0; y < kTileSide; ++y) {
      for (int x = 0; x < kTileSide; ++x) {
        const Rgb p = Palette[GetPixel(tile, x, y)];
        if (picture.pixel(x, y) != qRgb(p.r, p.g, p.b)) return false;
      }
    }
    return true;
  }

  // 1 and 2, from the pixels last painted on the screen: the grid shows the
  // selected tile, each visible entry its tile.
  void CheckShown() {
    Settle();
    const QImage window =
        form_->screen()->grabWindow(form_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const auto shown = [&](QWidget* widget) {
      const QPoint at = widget->mapTo(form_.get(), QPoint(0, 0));
      return window.copy(QRect(at, widget->size()));
    };
    const TileSet& doc = form_->Tiles();
    // What the window showed, for a look when a rule breaks.
    const QString shot = QDir::temp().filePath(QStringLiteral("kestrova-soak-window.png"));
    const auto keep = [&] {
      window.save(shot);
      return " (the window as shown: " + shot.toStdString() + ")";
    };
    QImage grid = shown(form_->DrawBox);
    QImage expected = DrawBoxPicture(doc.CurrentTileData(), form_->ShowGridMenu->isChecked())
                          .convertToFormat(QImage::Format_RGB32);
    // The keyboard cursor, where it shows, covers its cell: the rest must match.
    if (form_->DrawBox->CursorShown()) {
      const QRect cursor = form_->DrawBox->CellRect(form_->DrawBox->Cursor()).toAlignedRect();
      for (QImage* image : {&grid, &expected}) QPainter(image).fillRect(cursor, Qt::magenta);
    }
    if (grid != expected) {
      Break("2: the grid shows the selected tile",
            "the grid differs from tile " + std::to_string(doc.Current()) + ' ' +
                Hex(doc.CurrentTileData()).toStdString() + keep());
    }
    const bool previewShown = form_->Preview && form_->Preview->isVisible();
    if (form_->PreviewMenu->isChecked() != previewShown) {
      Break("2: View > Preview is checked while the preview shows",
            previewShown ? "shown but unchecked" : "checked but not shown");
    }
    if (previewShown) {
      const QImage preview = form_->Preview->screen()
                                 ->grabWindow(form_->Preview->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
      if (!ShowsTile(preview.copy(PreviewOneX()), doc.CurrentTileData())) {
        preview.save(shot);
        Break("2: the preview shows the selected tile",
              "it shows another tile (the preview as shown: " + shot.toStdString() + ")");
      }
    }
    const QImage list = shown(form_->TileList->viewport());
    const int first = form_->TileList->firstVisibleRow();
    const int last = std::min<int>(static_cast<int>(doc.Count()) - 1,
                                   first + form_->TileList->wholeRowsShown() - 1);
    for (int row = first; row <= last; ++row) {
      const QRect entry = form_->TileList->visualRect(form_->TileListItems->index(row));
      const QImage picture = list.copy(entry.x() + 4, entry.y() + 4, kTileSide, kTileSide);
      if (!ShowsTile(picture, doc.TileAt(static_cast<std::size_t>(row)))) {
        Break("1: the list shows the document's tiles",
              "entry " + std::to_string(row) + " does not show tile " + std::to_string(row) + ' ' +
                  Hex(doc.TileAt(static_cast<std::size_t>(row))).toStdString() + keep());
      }
    }
  }

  // 3. Unsaved work is marked unsaved, and only unsaved work is: the
  // document is unsaved exactly when its tiles or name differ from what was
  // last saved or opened (restored work stays unsaved until it is saved).
  void CheckSaved() {
    const Snapshot now = Now();
    if (!(now == saved_) && !form_->IsModified()) {
      Break("3: work that differs from the saved file is unsaved",
            "the document is marked saved but differs from what was last saved or opened: " +
                Difference(saved_, now));
    }
    if (now == saved_ && !restored_ && form_->IsModified()) {
      Break("3: work equal to the saved file is saved",
            "the document is marked unsaved but is what was last saved or opened");
    }
    // Removing the copy is the recovery thread's; it is done in order.
    form_->Recovery()->Flush();
    if (!form_->IsModified() && QFileInfo::exists(form_->Recovery()->CopyPath())) {
      Break("3: no recovery copy is kept without unsaved work",
            "the copy " + form_->Recovery()->CopyPath().toStdString() + " is still there");
    }
    if (!form_->DocumentPath().isEmpty() && form_->isWindowModified() != form_->IsModified()) {
      Break("3: the title shows unsaved work", "the title's mark and IsModified() disagree");
    }
  }

  // 3 and 5: files changed only by a save or an export of this action, saved
  // files read back as the document was, and nothing else appears.
  void CheckFiles(const Snapshot& before, const QString& pathBefore) {
    const std::map<QString, FileState> now = ListFolder(root_);
    const QDir root(root_);
    const auto among = [&](const QString& relative, const std::vector<QString>& targets) {
      const QString absolute = root.filePath(relative);
      return std::find(targets.begin(), targets.end(), absolute) != targets.end();
    };
    std::vector<QString> saveTargets = saveTargets_;
    if (!pathBefore.isEmpty()) saveTargets.push_back(pathBefore);
    bool saved = false;
    for (const auto& [name, state] : now) {
      const auto old = known_.find(name);
      if (old != known_.end() && old->second == state) continue;
      if (name.section(QLatin1Char('/'), -1).startsWith(QLatin1String(".kestrova-"))) {
        Break("5: no temporary file is left behind", "found " + name.toStdString());
      }
      if (among(name, exportTargets_)) {
        Note("exported " + name.toStdString());
        continue;
      }
      if (!among(name, saveTargets)) {
        Break("5: the folder holds only what was saved or exported",
              (old == known_.end() ? "new file " : "changed file ") + name.toStdString() +
                  " that no save or export of this action named");
      }
      // A save: the file reads back as the document was when it was saved.
      Note("saved " + name.toStdString());
      DocumentContents contents;
      try {
        contents = ReadDocument(QFile::encodeName(root.filePath(name)).toStdString());
      } catch (const std::exception& error) {
        Break("3: a saved file reads back", name.toStdString() + ": " + error.what());
      }
      const Snapshot read{
          contents.tiles,
          QString::fromLatin1(contents.name.data(), static_cast<qsizetype>(contents.name.size()))};
      if (!(read == before)) {
        Break("3: a saved file reads back as the document was",
              name.toStdString() + ": " + Difference(before, read));
      }
      saved = true;
    }
    for (const auto& [name, state] : known_) {
      if (!now.contains(name)) Break("5: files are never lost", name.toStdString() + " is gone");
    }
    known_ = now;
    if (!form_->isVisible()) return;
    if (resetSeen_ && form_->IsModified()) {
      // An opened picture: a new document whose tiles no file holds yet. No
      // state of it is saved until it is saved.
      if (!form_->DocumentPath().isEmpty()) {
        Break("3: a new or opened document is saved", "an opened file is unsaved");
      }
      Note("a picture opened as a new document");
      saved_ = Snapshot{};
    } else if (resetSeen_) {
      // New or Open: what is there now is the saved state.
      saved_ = Now();
      restored_ = false;
      const QString path = form_->DocumentPath();
      if (!path.isEmpty()) {
        try {
          const DocumentContents contents = ReadDocument(QFile::encodeName(path).toStdString());
          const Snapshot read{contents.tiles,
                              QString::fromLatin1(contents.name.data(),
                                                  static_cast<qsizetype>(contents.name.size()))};
          if (!(read == saved_)) {
            Break("3: an opened document is the file's", Difference(read, saved_));
          }
        } catch (const std::exception& error) {
          Break("3: an opened file reads back", error.what());
        }
      }
    } else if (saved) {
      saved_ = before;
      restored_ = false;
      if (Now() == before && form_->IsModified()) {
        Break("3: a saved document is not unsaved", "IsModified() after a save");
      }
    }
  }

  // 4. Undoing everything and redoing everything gives the same tiles.
  void CheckUndoRedo() {
    const Snapshot before = Now();
    const bool modified = form_->IsModified();
    const bool couldRedo = form_->History().CanRedo();
    int undone = 0;
    while (form_->UndoMenu->isEnabled()) {
      form_->UndoMenu->trigger();
      if (++undone > 100000) Break("4: undo ends", "Undo stays enabled");
    }
    // Steps undone before stay undone: redo as many as were undone here.
    for (int redone = 0; redone < undone; ++redone) {
      if (!form_->RedoMenu->isEnabled()) {
        Break("4: undo all then redo all gives the same tiles",
              std::to_string(undone) + " steps undone, only " + std::to_string(redone) +
                  " could be redone");
      }
      form_->RedoMenu->trigger();
    }
    Settle();
    if (form_->RedoMenu->isEnabled() != couldRedo) {
      Break("4: undo all then redo all gives the same tiles",
            "Redo is " + std::string(couldRedo ? "disabled" : "enabled") + " after " +
                std::to_string(undone) + " steps undone and redone");
    }
    const Snapshot after = Now();
    if (!(after == before)) {
      Break("4: undo all then redo all gives the same tiles", Difference(before, after));
    }
    if (modified != form_->IsModified()) {
      Break("4: undo all then redo all gives the same saved state",
            modified ? "unsaved before, saved after" : "saved before, unsaved after");
    }
    CheckList();
    CheckSaved();
    CheckShown();
  }

  Options options_;
  QTemporaryDir folder_;
  QString root_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<ChangeListener> resetListener_;
  std::map<QString, FileState> known_;
  Snapshot saved_;
  std::vector<Step> done_;
  std::ofstream log_;
  qint64 elapsedMs_ = 0;

  // Answering dialogs.
  QTimer answerTimer_;
  bool answering_ = false;
  std::vector<QPointer<QWidget>> busy_;
  std::mt19937 answers_;

  // What the action in progress did, and the document as it was when the
  // action's command began.
  Snapshot beforeCommand_;
  std::vector<QString> saveTargets_, exportTargets_;
  bool resetSeen_ = false;
  // The document is work restored after a crash, not saved since.
  bool restored_ = false;

  // Unsaved work of editors that crashed, whose copies are still there: not
  // restored or discarded yet.
  struct Lost {
    Snapshot work;
    QString path;  // the document's file
    QString copy;  // the recovery copy
  };
  std::vector<Lost> lost_;
};

#if KESTROVA_SOAK_SANITIZER
void PrintOnDeath() {
  if (!current) return;
  const std::string text = "\nActions up to the crash:\n" + current->Transcript();
  ::syscall(SYS_write, 2, text.data(), text.size());
}
#endif

void Usage() {
  std::cerr << "usage: soak [--seed N] [--actions N] [--seconds S] [--replay FILE] "
               "[--check-every N] [--log FILE] [--transcript]\n"
               "       soak --shrink FILE\n";
}

// What a failed replay says went wrong: the broken rule, or how the process
// ended when it died. Empty when the replay passed.
std::string FailureOf(const std::vector<std::string>& actions) {
  char input[] = "/tmp/kestrova-shrink-XXXXXX";
  char output[] = "/tmp/kestrova-shrink-out-XXXXXX";
  const int in = ::mkstemp(input), out = ::mkstemp(output);
  if (in < 0 || out < 0) {
    std::cerr << "soak: cannot make a temporary file\n";
    std::exit(2);
  }
  {
    std::ofstream list(input);
    for (const std::string& action : actions) list << action << '\n';
  }
  ::close(in);
  std::string self = "/proc/self/exe", replay = "--replay";
  char* argv[] = {self.data(), replay.data(), input, nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, out, 1);
  posix_spawn_file_actions_adddup2(&files, out, 2);
  pid_t pid = 0;
  std::string failure;
  if (posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv, environ) != 0) {
    std::cerr << "soak: cannot start a replay\n";
    std::exit(2);
  }
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(out);
  if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    std::ifstream said(output);
    for (std::string text; std::getline(said, text);) {
      if (text.starts_with("broken rule: ")) failure = text;
      if (failure.empty() && (text.find("ERROR: AddressSanitizer") != std::string::npos ||
                              text.find("runtime error:") != std::string::npos)) {
        failure = text.substr(text.find(':') + 1);
      }
    }
    if (failure.empty()) {
      failure = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                    : "exit " + std::to_string(WEXITSTATUS(status));
    }
  }
  ::unlink(input);
  ::unlink(output);
  return failure;
}

// Takes away actions, in ever smaller runs, as long as the replay still fails
// the same way, and prints what is left.
int Shrink(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "soak: cannot read " << path << '\n';
    return 2;
  }
  std::vector<std::string> actions;
  for (std::string text; std::getline(in, text);) {
    if (std::optional<Action> action = Action::Parse(text)) actions.push_back(action->Text());
  }
  const std::string failure = FailureOf(actions);
  if (failure.empty()) {
    std::cout << "soak: the " << actions.size() << " actions pass; nothing to shrink\n";
    return 1;
  }
  std::cout << "soak: " << actions.size() << " actions fail: " << failure << std::endl;
  for (std::size_t run = std::max<std::size_t>(actions.size() / 2, 1);; run /= 2) {
    for (std::size_t at = 0; at < actions.size() && actions.size() > 1;) {
      std::vector<std::string> fewer = actions;
      fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(at),
                  fewer.begin() + static_cast<std::ptrdiff_t>(std::min(at + run, fewer.size())));
      if (!fewer.empty() && FailureOf(fewer) == failure) {
        actions = std::move(fewer);
        std::cout << "soak: " << actions.size() << " actions still fail" << std::endl;
      } else {
        at += run;
      }
    }
    if (run == 1) break;
  }
  std::cout << "soak: the shortest sequence found (" << actions.size() << " actions):\n";
  for (const std::string& action : actions) std::cout << action << '\n';
  return 0;
}

}  // namespace
}  // namespace kestrova::soak

int main(int argc, char** argv) {
  using namespace kestrova::soak;
  Soak::Options options;
  options.seed = std::random_device{}();
  options.seed = (options.seed << 32) ^ std::random_device{}();
  options.seed &= 0xFFFFFFFFFFFFull;
  std::string replay;
  bool actionsGiven = false;
  bool transcript = false;
  if (argc == 3 && std::string_view(argv[1]) == "--shrink") return Shrink(argv[2]);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--seed") {
      options.seed = std::stoull(value(), nullptr, 0);
    } else if (arg == "--actions") {
      options.actions = std::stol(value());
      actionsGiven = true;
    } else if (arg == "--seconds") {
      options.seconds = std::stod(value());
    } else if (arg == "--replay") {
      replay = value();
    } else if (arg == "--check-every") {
      options.checkEvery = std::stoi(value());
    } else if (arg == "--transcript") {
      transcript = true;
    } else if (arg == "--log") {
      options.logPath = value();
    } else {
      Usage();
      return 2;
    }
  }
  if (!replay.empty() && !actionsGiven) options.actions = -1;

  // The editor's settings and recovery copies go to folders of this run's own.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrova"));
  qInstallMessageHandler(MessageHandler);
#if KESTROVA_SOAK_SANITIZER
  __sanitizer_set_death_callback(PrintOnDeath);
#endif

  std::function<std::optional<Action>()> next;
  Generator generator(options.seed);
  std::vector<Action> lines;
  std::size_t line = 0;
  if (replay.empty()) {
    std::cout << "soak: seed " << options.seed << std::endl;
    next = [&] { return std::optional<Action>(generator.Next()); };
  } else {
    std::ifstream in(replay);
    if (!in) {
      std::cerr << "soak: cannot read " << replay << '\n';
      return 2;
    }
    for (std::string text; std::getline(in, text);) {
      if (std::optional<Action> action = Action::Parse(text)) lines.push_back(*action);
    }
    std::cout << "soak: replaying " << lines.size() << " actions from " << replay << std::endl;
    next = [&]() -> std::optional<Action> {
      if (line >= lines.size()) return std::nullopt;
      return lines[line++];
    };
  }

  auto soak = std::make_unique<Soak>(options);
  current = soak.get();
  const std::optional<Broken> broken = soak->Run(next);
  if (broken) {
    std::cout << "soak: FAILED after " << soak->Count() << " actions";
    if (replay.empty()) std::cout << " (seed " << options.seed << ")";
    std::cout << "\nbroken rule: " << broken->rule << "\n  " << broken->detail << "\nactions:\n";
    soak->PrintActions(std::cout);
    std::cout << "soak: FAILED: " << broken->rule << " (";
    if (replay.empty()) {
      std::cout << "--seed " << options.seed << " --actions " << soak->Count();
    } else {
      std::cout << "--replay " << replay;
    }
    std::cout << ")" << std::endl;
    current = nullptr;
    soak.reset();
    return 1;
  }
  if (transcript) soak->PrintActions(std::cout);
  const double seconds = std::max<qint64>(soak->ElapsedMs(), 1) / 1000.0;
  std::cout << "soak: " << soak->Count() << " actions passed in " << seconds << " s ("
            << static_cast<int>(soak->Count() / seconds) << " actions/s)" << std::endl;
  current = nullptr;
  soak.reset();
  return 0;
}
