// Doing actions: the window started and stopped, each action carried out on
// it as a user would, and the crash of an editor with unsaved work.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <sstream>

#include "disk_fault.h"
#include "folder.h"
#include "kestrova/file_format.h"
#include "kestrova/preview_window.h"
#include "kestrova/recovery_controller.h"
#include "kestrova/tile_canvas.h"
#include "kestrova/tile_clipboard.h"
#include "soak.h"

namespace kestrova::soak {
namespace {

// Drives a live editor window with synthesized Qt input, one action at a time, and checks the
// outcome after each. Do is the entry point: it records the state before the action, arms a disk
// failure if one is asked for, runs Execute, lets the event queue settle and then runs the checks.
// Execute chooses by the action's kind and hands clipboard, crash, foreign write and remaining
// kinds to Clip, Crash, OtherWrite and Editing. StartEditor must have run first, and a closed
// window is replaced through StopEditor and StartEditor. The methods share the window form_, the
// saved state saved_, the folder listing known_ and the crash losses lost_.
Qt::MouseButton Button(const std::string& name) {
  return name == "R" ? Qt::RightButton : name == "M" ? Qt::MiddleButton : Qt::LeftButton;
}

}  // namespace

// Throws Broken if the window is not exposed in time. The listener is attached only after Settle,
// so a list reset during start-up does not set resetSeen_.
void Soak::StartEditor() {
  form_ = std::make_unique<TMainForm>();
  form_->show();
  if (!QTest::qWaitForWindowExposed(form_.get())) throw Broken{"start", "the window never showed"};
  Settle();
  // Listening changes nothing in the document: New and Open are seen by the
  // whole list being replaced, so that the saved state can follow them.
  resetListener_ = std::make_unique<ChangeListener>(const_cast<TileSet&>(form_->Tiles()),
                                                    [this](const Change& change) {
                                                      if (change.rows == Change::Rows::Reset)
                                                        resetSeen_ = true;
                                                    });
  // What the window holds once settled is the baseline: a fresh document counts as saved, and
  // closing it untouched loses nothing.
  saved_ = Now();
  restored_ = false;
}

// The listener was attached to the form's tiles, so it goes while they still exist. Cutting the
// form's outgoing connections next keeps its destruction from signalling anyone. form_ is null
// afterwards, so StartEditor has to follow before any method that uses the window.
void Soak::StopEditor() {
  resetListener_.reset();
  QObject::disconnect(form_.get(), nullptr, nullptr, nullptr);
  form_.reset();
}

// Handling one event may post another, so the queue is worked through several times. The fixed
// four rounds keep events that post themselves again from holding the run here for good. Timers
// that are not yet due are not waited for.
void Soak::Settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// Activation is asynchronous on many platforms, so events are processed until it arrives, for at
// most 50 rounds limited to 5 ms each, about a quarter of a second. It then returns without
// complaint even if the window is still inactive.
void Soak::Activate() {
  if (QApplication::activeWindow() != form_.get()) {
    form_->activateWindow();
    for (int i = 0; i < 50 && QApplication::activeWindow() != form_.get(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  }
}

// Turns "12,34" into the point (12, 34) in the grid widget's own pixels. Without a comma both
// halves read the whole text, as npos + 1 wraps to 0, so "7" gives (7, 7). Text that is no number
// makes std::stoi throw.
QPoint Soak::GridPoint(const std::string& text) {
  const auto comma = text.find(',');
  return QPoint(std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1)));
}

// Takes portable key text such as "Ctrl+S". Only the first chord is sent, so "Ctrl+K, Ctrl+C"
// would press just Ctrl+K.
void Soak::SendKey(QWidget* to, const std::string& text) {
  const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(text));
  if (sequence.isEmpty()) Break("actions", "bad key " + text);
  const QKeyCombination key = sequence[0];
  QTest::keyClick(to, key.key(), key.keyboardModifiers());
}

// Walks a path such as "Edit/Undo" from the menu bar down, one part per level, comparing texts
// without their '&' marks. A part "#n" picks by position instead. Returns null as soon as one part
// matches nothing; the item is found but not triggered.
QAction* Soak::FindMenuItem(const std::string& path) {
  const QStringList parts = QString::fromStdString(path).split(QLatin1Char('/'));
  QList<QAction*> actions = form_->menuBar()->actions();
  QAction* found = nullptr;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    found = nullptr;
    const QString& part = parts[i];
    if (part.startsWith(QLatin1Char('#'))) {
      // Counting starts at 1: "#2" gives index 1, the first counted item lowers it to 0 and the
      // second matches. Separators and Clear Recent use up no number. "#0" starts at -1 and so
      // matches nothing.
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
      // The actions are read only after the signal, since its handlers may rebuild the menu. The
      // enabled state that Execute tests is brought up to date the same way.
      actions = menu->actions();
    }
  }
  return found;
}

// A real click gives the field focus as a user would. It lands 4 pixels inside the right edge, at
// half height, which in a left-aligned field with room to spare puts the cursor behind the last
// character.
void Soak::ClickName() {
  QTest::mouseClick(form_->VarNameEdit, Qt::LeftButton, {},
                    QPoint(form_->VarNameEdit->width() - 4, form_->VarNameEdit->height() / 2));
}

void Soak::Execute(const Action& a) {
  // Key input and QApplication::focusWidget() depend on the application having an active window,
  // so this comes before any kind is looked at.
  Activate();
  const std::string& kind = a.kind;
  if (kind == "grid") {
    const Qt::MouseButton button = Button(a.Get("button"));
    const Qt::KeyboardModifiers mods = a.Int("shift") ? Qt::ShiftModifier : Qt::NoModifier;
    std::vector<QPoint> points;
    std::stringstream path(a.Get("path"));
    for (std::string point; std::getline(path, point, ';');) points.push_back(GridPoint(point));
    if (points.empty()) return;
    // Counts moves from 0: with after = 2 the key goes out after the move to points[3]. Without a
    // key the value is -1, which no move index equals. A path too short to reach that move sends
    // no key.
    const int keyAfter = a.Get("key").empty() ? -1 : a.Int("after");
    QWidget* grid = form_->DrawBox;
    QTest::mousePress(grid, button, mods, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
      QTest::mouseMove(grid, points[i]);
      if (static_cast<int>(i) - 1 == keyAfter) {
        // A command ends the stroke before it runs: a save writes the
        // stroke so far, which only the grid's working copy holds yet.
        beforeCommand_ = Working();
        Activate();
        // With no widget in focus the key goes to the window itself.
        SendKey(QApplication::focusWidget() ? QApplication::focusWidget() : form_.get(),
                a.Get("key"));
        // The command may have closed the window. The rest of the stroke, its release included,
        // then has no target, and Do starts a new editor.
        if (!form_ || !form_->isVisible()) return;
      }
    }
    QTest::mouseRelease(grid, button, mods, points.back());
  } else if (kind == "swatch") {
    SwatchPanel* swatches[] = {form_->Color1Panel, form_->Color2Panel, form_->Color3Panel,
                               form_->Color4Panel};
    // The mask keeps the index within the four swatches: n = 1 gives 0, n = 4 gives 3 and n = 5
    // wraps to 0.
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
    // One pixel beyond the start distance, so that the list can take the press for a drag and not
    // a click.
    QTest::mouseMove(viewport, from + QPoint(0, QApplication::startDragDistance() + 1));
    QTest::mouseMove(viewport, ListPoint(a.Int("via")));
    // Escape comes in mid-drag with the button still down. The last move and the release follow
    // all the same, so the list also meets the end of a gesture it may have cancelled.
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
    // trigger() does nothing on a disabled action, so the note is what shows that the step had no
    // effect. A missing item is treated alike; neither counts as a failure.
    if (!action->isEnabled()) {
      Note("disabled");
      return;
    }
    action->trigger();
  } else if (kind == "key") {
    const std::string to = a.Get("to");
    // By default the key goes wherever the focus already is. Only "name" and "list" move the focus
    // first; "window" bypasses it, and so does having no focus widget at all.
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
    // With the old name selected the typed text replaces it; otherwise it goes in at the cursor.
    if (a.Int("select")) form_->VarNameEdit->selectAll();
    QTest::keyClicks(form_->VarNameEdit, QString::fromStdString(a.Get("text")));
  } else if (kind == "name-paste") {
    // The text passes through the real clipboard, so it replaces whatever an earlier clip action
    // left there.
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
      // Focus moves without a click, so the name field is left but no tile is added.
      form_->AddTileButton->setFocus(Qt::MouseFocusReason);
    }
  } else if (kind == "clip") {
    Clip(a);
  } else if (kind == "drop") {
    // Drag and drop events do not own their mime data, so it must outlive both events and is
    // deleted here.
    auto* data = new QMimeData;
    data->setUrls(
        {QUrl::fromLocalFile(QDir(root_).filePath(QString::fromStdString(a.Get("file"))))});
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &enter);
    // As in a real drag, the drop is delivered only if the window accepted the entry.
    if (enter.isAccepted()) {
      QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(form_.get(), &drop);
    }
    delete data;
  } else if (kind == "close") {
    // The window may refuse to close. Do tells by isVisible() afterwards, which relies on form_
    // still existing once closed.
    form_->close();
  } else if (kind == "crash") {
    Crash();
  } else if (kind == "other-write") {
    OtherWrite(a);
  } else if (kind == "preview-close") {
    // The preview's own close button.
    if (form_->Preview && form_->Preview->isVisible()) form_->Preview->close();
  } else {
    Editing(a);
  }
}

// Fills the clipboard with content drawn from the action's seed. setMimeData takes ownership of
// its QMimeData, so nothing is deleted here, unlike in the drop action. A word that matches no
// case clears the clipboard.
void Soak::Clip(const Action& a) {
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
    // Offered as encoded image/png bytes and not as a ready image, so whoever pastes it has to
    // decode it.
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
    // About half the seeds add a junk PNG beside the junk tile, so a reader that turns from one
    // format to the other meets bad data in both.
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
    // At most 15 bytes, written as two hex digits each: size 20 gives 4 bytes and 8 characters,
    // size 16 gives an empty text.
    clipboard->setText(QString::fromLatin1(bytes(a.Int("size") % 16).toHex()));
  } else {
    clipboard->clear();
  }
}

void Soak::Do(const Action& action) {
  done_.push_back({action.Text(), {}});
  // std::endl flushes, so if the action brings the process down, the log already ends with its
  // name.
  if (log_.is_open()) log_ << action.Text() << std::endl;

  // A command ends the grid's work in progress first and finds it done.
  beforeCommand_ = Working();
  // Taken now because the action may open or save under another path, and CheckFiles is given the
  // path from before it.
  const QString pathBefore = form_->DocumentPath();
  saveTargets_.clear();
  exportTargets_.clear();
  resetSeen_ = false;
  workLetGo_ = false;
  overwriteChosen_ = false;
  qtWarnings.clear();
  // The seed is read as hexadecimal, so "1f" seeds 31; an action without one seeds 0.
  answers_.seed(std::stoul(action.Get("answers", "0"), nullptr, 16));
  answering_ = true;

  const std::string fault = action.Get("fault");
  if (!fault.empty()) {
    // "eio-fsync" fails with EIO at the fsync, while "enospc" fails with ENOSPC and leaves atFsync
    // false. armed is set last, once the other fields describe the failure.
    diskFault.error = fault.starts_with("eio") ? EIO : ENOSPC;
    diskFault.atFsync = fault.ends_with("fsync");
    diskFault.fired = false;
    diskFault.armed = true;
  }
  Execute(action);
  // Settling comes before disarming, so writes the action left in the event queue still meet the
  // fault. The checks below run with it off.
  Settle();
  diskFault.armed = false;
  // Reads and clears the flag in one step. An action that never reached the faulty operation
  // leaves no note.
  if (diskFault.fired.exchange(false)) Note("the disk failed (" + fault + ")");

  if (QWidget* modal = QApplication::activeModalWidget()) {
    Break("dialogs", "a modal window stayed open: " +
                         QString::fromLatin1(modal->metaObject()->className()).toStdString() +
                         " \"" + modal->windowTitle().toStdString() + '"');
  }
  if (!qtWarnings.empty()) Break("Qt warnings", qtWarnings.front());

  CheckFiles(beforeCommand_, pathBefore);
  // A closed window must have had nothing to lose: either the work was let go, or the state before
  // the command equals saved_. This has to precede the restart, because StartEditor overwrites
  // saved_.
  if (!form_->isVisible() && !workLetGo_ && !(beforeCommand_ == saved_)) {
    Break("5: the editor closes only once its work is saved or let go",
          "it closed with work that differs from what was saved: " +
              Difference(saved_, beforeCommand_));
  }
  if (!form_->isVisible()) {
    Note("the editor closed; started again");
    StopEditor();
    StartEditor();
    // Listed afresh, so files touched while one editor went and the next came up belong to the new
    // baseline.
    known_ = ListFolder(root_);
  }
  CheckList();
  CheckSaved();
  CheckEditor();
}

// The editor dies without closing, once its recovery copy is written (as it
// is within two seconds of a change). The next editor offers the copies
// left and the questions are answered at random: Restore brings one lost
// work back exactly, unsaved, with its file; Discard deletes its copy;
// Later keeps it, to be offered again after the next crash.
void Soak::OtherWrite(const Action& a) {
  // Plays another program overwriting the open document's file behind the editor's back. An
  // untitled document, or one whose file is gone, offers nothing to overwrite, so the action ends
  // with a note.
  const QString path = form_->DocumentPath();
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    Note("no file for another program to change");
    return;
  }
  const std::vector<Tile> tiles = PatternTiles(static_cast<std::size_t>(a.Int("count", 1)),
                                               static_cast<unsigned>(a.Int("seed")));
  try {
    // Written in the document's own format, so the file keeps its kind and only the contents
    // differ. If the write fails, theirs_ and known_ stay as they were.
    WriteDocument(QFile::encodeName(path).toStdString(), form_->DocumentFormat(), "other", tiles);
  } catch (const std::exception& error) {
    Note(std::string("another program could not write the file: ") + error.what());
    return;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Broken{"soak", "cannot read what was written"};
  // The exact bytes are kept, read back from disk, so the other program's version can be
  // recognised later.
  theirs_ = Theirs{path, file.readAll()};
  Note("another program wrote " + QDir(root_).relativeFilePath(path).toStdString());
  // The new listing takes in the foreign write, so it is not put down to the editor.
  known_ = ListFolder(root_);
  form_->activateWindow();
}

// The recovery copy is written and flushed before the window goes, since the check after the
// restart expects it on disk. The form is destroyed without calling close(), so the editor gets no
// closing question to save its work.
void Soak::Crash() {
  form_->Recovery()->WriteNow();
  form_->Recovery()->Flush();
  // Only unsaved work can be lost. Entries outlive this call: one answered with Later stays in
  // lost_ and is checked again after the next crash.
  if (form_->IsModified()) {
    lost_.push_back({Now(), form_->DocumentPath(), form_->Recovery()->CopyPath()});
  }
  StopEditor();
  StartEditor();
  // Restored work is compared with its file as the file is when restored.
  theirs_.reset();
  for (const Lost& lost : lost_) {
    if (!QFileInfo::exists(lost.copy)) {
      Break("recovery: a copy stays until it is restored or discarded",
            lost.copy.toStdString() + " is gone");
    }
  }
  // The new window's state before the offer, kept to tell afterwards whether anything was
  // restored.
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
  // The partition puts entries whose copy still exists first, in their old order. With losses A,
  // B, C and only B's copy gone, the list becomes A, C, B: answered gets B, and lost_ keeps A and
  // C.
  const std::vector<Lost> answered(gone, lost_.end());
  lost_.erase(gone, lost_.end());
  // Restored work is unsaved whatever it holds, until it is saved.
  restored_ = form_->IsModified();
  // Unchanged contents and no path mean nothing was restored, so copies that are gone were
  // discarded. An untitled loss identical to a fresh document ends here too.
  if (Now() == fresh && form_->DocumentPath().isEmpty()) {
    if (!answered.empty()) Note("the work was not restored");
    return;
  }
  if (answered.empty()) Break("recovery", "work was offered though none was unsaved");
  // One offer can settle several copies, some discarded and one restored, so the document is
  // matched by its contents against all of them.
  const auto restored = std::find_if(answered.begin(), answered.end(),
                                     [&](const Lost& lost) { return lost.work == Now(); });
  if (restored == answered.end()) {
    Break("recovery: restored work is the work lost", Difference(answered.back().work, Now()));
  }
  // The contents already match here; the restored work must also carry the path it had when lost
  // and still count as modified, so that closing cannot drop it silently.
  if (form_->DocumentPath() != restored->path || !form_->IsModified()) {
    Break("recovery: restored work is unsaved and has its file",
          "path \"" + form_->DocumentPath().toStdString() + "\", was \"" +
              restored->path.toStdString() + '"');
  }
  Note("the work was restored");
}

}  // namespace kestrova::soak
