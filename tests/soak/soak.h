// The soak: the real main window driven through actions, with every dialog
// answered at random and the rules checked after each action. Its parts:
// the driver (soak.cpp), doing actions (execute.cpp), the editing grid's
// features and their checks (editing.cpp), answering dialogs (dialogs.cpp)
// and the rules (invariants.cpp).
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "action.h"
#include "folder.h"
#include "kestrova/block.h"
#include "kestrova/main_form.h"
#include "kestrova/shapes.h"
#include "kestrova/tile_set.h"

class QAction;
class QFileDialog;
class QWidget;

namespace kestrova::soak {

// A broken rule: the soak stops and says which.
struct Broken {
  std::string rule;
  std::string detail;
};

struct Snapshot {
  std::vector<Tile> tiles;
  QString name;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Where two snapshots differ, in words.
std::string Difference(const Snapshot& expected, const Snapshot& actual);

// The Qt warnings of the action in progress; any one of them breaks a rule.
extern std::vector<std::string> qtWarnings;

class Soak {
 public:
  struct Options {
    std::uint64_t seed = 0;
    long actions = 1000;
    double seconds = 0;  // 0: no limit
    int checkEvery = 50;
    std::string logPath;
  };

  explicit Soak(const Options& options);
  ~Soak();

  // Runs actions until there are none, the count or the time is up, or a
  // rule breaks. Returns the broken rule, if any.
  std::optional<Broken> Run(const std::function<std::optional<Action>()>& next);

  std::size_t Count() const { return done_.size(); }
  qint64 ElapsedMs() const { return elapsedMs_; }
  // The actions done, one a line, with what each one met on the way.
  void PrintActions(std::ostream& out) const;
  std::string Transcript() const;

 private:
  struct Step {
    std::string line;
    std::vector<std::string> notes;
  };

  // --- The window (execute.cpp) ---------------------------------------------

  void StartEditor();
  // Takes the window down as it is, closed or not, unsaved work and all.
  void StopEditor();

  Snapshot Now() const { return {form_->Tiles().Tiles(), form_->VariableName()}; }
  // The document with the grid's work in progress (a stroke, a shape, a
  // floating selection) written in, as a command that ends it finds it.
  Snapshot Working() const;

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
  static void Settle();
  void Activate();

  // --- Answering dialogs (dialogs.cpp) --------------------------------------

  int Roll(int low, int high) { return std::uniform_int_distribution<int>(low, high)(answers_); }
  void Poll();
  void Answer(QWidget* modal);
  void AnswerFileDialog(QFileDialog* dialog);

  // --- Doing actions (execute.cpp) ------------------------------------------

  QPoint GridPoint(const std::string& text);
  void SendKey(QWidget* to, const std::string& text);
  QAction* FindMenuItem(const std::string& path);
  QPoint ListPoint(int y) { return QPoint(form_->TileList->viewport()->width() / 2, y); }
  void ClickName();
  void Execute(const Action& a);
  void Clip(const Action& a);
  void Do(const Action& action);
  // The editor dies without closing and the next one offers its copies.
  void Crash();
  // Another program writes the document's file, as it saves: a file of the
  // same type with other tiles; then the user comes back to the editor.
  void OtherWrite(const Action& a);

  // --- The editing grid's features (editing.cpp) ----------------------------

  struct HistoryMark {
    std::size_t steps;
    bool canRedo;
    std::string undoLabel;
  };
  HistoryMark Mark() const;
  // The block the grid edits, as a snapshot's tiles hold it.
  kestrova::Block DocumentBlock(const Snapshot& snapshot) const;
  // The middle of a cell of the grid, in its coordinates; any cell, also
  // off the grid.
  QPoint CellPoint(kestrova::Cell cell) const;
  // Through the Tools menu or the tool's key; false when the window is gone
  // or the item disabled.
  bool ChooseTool(int tool, bool byKey);
  void CheckStep(const Snapshot& before, const HistoryMark& mark, const std::string& label);
  void Editing(const Action& a);
  void GoTo(const Action& a);
  void SendGridKeys(const std::string& list, bool& spaceDown);
  void GridKeys(const Action& a);
  void Drag(const Action& a);
  void Select(const Action& a);

  // --- The rules (invariants.cpp) -------------------------------------------

  void CheckList();
  void CheckShown();
  void CheckSaved();
  void CheckFiles(const Snapshot& before, const QString& pathBefore);
  void CheckUndoRedo();
  // The grid, its menus, the list's marks and the preview agree on the block,
  // the tool, the mirror and what the block holds.
  void CheckEditor();
  // The block the grid shows: the document's, or its work in progress.
  kestrova::Block ExpectedShownBlock();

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
  // The question before unsaved work is replaced or closed was answered No.
  bool workLetGo_ = false;
  // Another program's version of a file the window had open, and the
  // bytes it wrote: the window writes over them only when told to.
  struct Theirs {
    QString path;
    QByteArray bytes;
  };
  std::optional<Theirs> theirs_;
  // Save's question about another program's change was answered Overwrite.
  bool overwriteChosen_ = false;
  // The document is work restored after a crash, not saved since.
  bool restored_ = false;

  // The number Go to Tile's box is given, and whether it is cancelled; what
  // the box showed then.
  struct GotoAnswer {
    int number;
    bool cancel;
    QString shown;
  };
  std::optional<GotoAnswer> gotoAnswer_;
  // A shape or selection begun from the keyboard still waits for its last
  // key; any other gesture ends with its release.
  bool keyGesture_ = false;
  // The first and last tile the block started at during the grid's keys.
  std::pair<std::size_t, std::size_t> visited_;

  // Unsaved work of editors that crashed, whose copies are still there: not
  // restored or discarded yet.
  struct Lost {
    Snapshot work;
    QString path;  // the document's file
    QString copy;  // the recovery copy
  };
  std::vector<Lost> lost_;
};

}  // namespace kestrova::soak
