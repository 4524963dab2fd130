/*
 * Turns what DocumentFileWatch finds on disk into questions for the user. A change reported by the
 * watch sets pending_, and ShowChange clears it once the window is active and neither a modal box
 * nor a gesture is in the way. BeforeSave and MayOpen instead ask at once and return the answer to
 * their caller. The watch compares the disk with the stamp taken by its last Track, so Track has
 * to follow each read or write of the document's file.
 */
#include "kestrova/file_change_controller.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "kestrova/document_file_watch.h"
#include "kestrova/messages.h"

namespace kestrova {

// The base class is initialised before window_, so window.parent is read before the move empties
// the callbacks.
FileChangeController::FileChangeController(Window window, const QString& lockFolder)
    : QObject(window.parent),
      window_(std::move(window)),
      watch_(new DocumentFileWatch(this, lockFolder)) {
  connect(watch_, &DocumentFileWatch::changedOnDisk, this, [this] { ChangedOnDisk(); });
}

void FileChangeController::Track(const QString& path) {
  watch_->Track(path);
}

void FileChangeController::Follow(const QString& path) {
  watch_->Follow(path);
}

FileChangeController::SaveAnswer FileChangeController::BeforeSave() {
  const QString path = window_.documentPath();
  // Without a question the save goes ahead: there is no file yet, the watch follows another path,
  // or the state is anything but Changed.
  if (path.isEmpty() || watch_->Path() != path || watch_->State() != DiskState::Changed) {
    return SaveAnswer::Write;
  }
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                  //: %1 is the file's path in quotes
                  tr("%1 was changed by another program since you opened it.").arg(Quoted(path)),
                  QMessageBox::NoButton, window_.parent);
  box.setInformativeText(
      tr("Overwrite replaces the other program's changes with your work; Save As... writes your "
         "work to another file."));
  QPushButton* overwrite = box.addButton(tr("&Overwrite"), QMessageBox::AcceptRole);
  QPushButton* saveAs = box.addButton(tr("Save &As..."), QMessageBox::ActionRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(saveAs);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  if (box.clickedButton() == overwrite) return SaveAnswer::Write;
  if (box.clickedButton() == saveAs) return SaveAnswer::SaveAs;
  return SaveAnswer::Cancel;
}

// The mark this window holds itself does not count, so opening its own file again asks nothing.
bool FileChangeController::MayOpen(const QString& path) {
  if (!watch_->OpenElsewhere(path)) return true;
  QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle),
                  //: %1 is the file's path in quotes
                  tr("%1 is already open in another Kestrova window.").arg(Quoted(path)),
                  QMessageBox::NoButton, window_.parent);
  QPushButton* open = box.addButton(tr("&Open Anyway"), QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  return box.clickedButton() == open;
}

void FileChangeController::WindowActivated() {
  // Back from another program, which may have changed the file.
  watch_->Check();
  // Check may already have queued a ShowChange through changedOnDisk; the later of the two finds
  // pending_ false and returns.
  if (pending_) QTimer::singleShot(0, this, [this] { ShowChange(); });
}

void FileChangeController::ChangedOnDisk() {
  pending_ = true;
  // Shown when the window is in use again, not over another question.
  if (window_.parent->isActiveWindow()) QTimer::singleShot(0, this, [this] { ShowChange(); });
}

void FileChangeController::ShowChange() {
  // An inactive window leaves pending_ set, and WindowActivated takes it up again.
  if (!pending_ || !window_.parent->isActiveWindow()) return;
  if (QApplication::activeModalWidget() || window_.busy()) {
    // Asked when the question or the gesture in progress has ended.
    QTimer::singleShot(250, this, [this] { ShowChange(); });
    return;
  }
  // Cleared before exec, whose nested event loop may run another queued ShowChange or report a
  // newer change, which must stay pending.
  pending_ = false;
  const QString path = window_.documentPath();
  // The file is compared again because a save or another Track may have settled the change while
  // it waited.
  if (path.isEmpty() || watch_->Path() != path || watch_->State() != DiskState::Changed) return;
  if (!window_.hasUnsavedWork()) {
    QMessageBox box(
        QMessageBox::Question, QString::fromLatin1(kAppTitle),
        //: %1 is the file's path in quotes
        tr("%1 was changed by another program. Do you want to reload it?").arg(Quoted(path)),
        QMessageBox::Yes | QMessageBox::No, window_.parent);
    // After No the stamp stays as it was, so BeforeSave still asks while the file differs.
    if (box.exec() == QMessageBox::Yes) window_.reload(path);
    return;
  }
  QMessageBox box(QMessageBox::Information, QString::fromLatin1(kAppTitle),
                  //: %1 is the file's path in quotes
                  tr("%1 was changed by another program. Your unsaved work stays as it is; Save "
                     "will ask before it replaces the file.")
                      .arg(Quoted(path)),
                  QMessageBox::Ok, window_.parent);
  box.exec();
}

}  // namespace kestrova
