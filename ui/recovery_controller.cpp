#include "kestrova/recovery_controller.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "kestrova/error_texts.h"
#include "kestrova/errors.h"
#include "kestrova/messages.h"

namespace kestrova {

namespace {
constexpr int kRecoveryDelay = 2000;  // ms after a completed change
constexpr int kRetryDelay = 10000;    // ms after a copy could not be written
constexpr int kWarningPoll = 250;     // ms, while a dialog is open

QString Text(const std::string& bytes) {
  return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
}  // namespace

RecoveryController::RecoveryController(QWidget* parent, Window window, QString folder)
    : QObject(parent),
      window_(std::move(window)),
      parent_(parent),
      timer_(new QTimer(this)),
      warningTimer_(new QTimer(this)),
      store_(std::move(folder)) {
  timer_->setSingleShot(true);
  timer_->setInterval(kRecoveryDelay);
  connect(timer_, &QTimer::timeout, this, [this] { window_.run([this] { Tick(); }); });
  warningTimer_->setSingleShot(true);
  warningTimer_->setInterval(kWarningPoll);
  connect(warningTimer_, &QTimer::timeout, this,
          [this] { window_.run([this] { ShowWarning(); }); });
  thread_ = std::thread([this] { Work(); });
}

RecoveryController::~RecoveryController() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void RecoveryController::Changed() {
  if (closed_) return;
  if (!window_.unsaved()) {
    timer_->stop();
    Discard();
    return;
  }
  // Not restarted by later changes: the copy is never more than two seconds
  // behind, however busy the artist is.
  if (!timer_->isActive()) timer_->start(kRecoveryDelay);
}

void RecoveryController::Close() {
  // Nothing more is written or said, not even for a result still on its way.
  closed_ = true;
  timer_->stop();
  warningTimer_->stop();
  warning_.clear();
  Discard();
  Flush();
}

bool RecoveryController::Pending() const {
  return timer_->isActive();
}

void RecoveryController::WriteNow() {
  timer_->stop();
  Tick();
}

void RecoveryController::Tick() {
  if (closed_) return;
  // A gesture in progress (a stroke, a shape waiting for its last key)
  // paints on a copy of the block: the tiles hold the last completed change,
  // which is what is written, however long the gesture lasts.
  if (!window_.unsaved()) {
    Discard();
    return;
  }
  Submit();
}

void RecoveryController::Submit(std::vector<RecoveryStore::Orphan> orphans) {
  RecoveryContents contents = window_.snapshot();
  contents.savedAt = QDateTime::currentSecsSinceEpoch();
  {
    const std::lock_guard lock(mutex_);
    // A newer snapshot replaces one that is still waiting.
    write_ = std::move(contents);
    orphans_.insert(orphans_.end(), orphans.begin(), orphans.end());
  }
  copyMayExist_ = true;
  wake_.notify_one();
}

void RecoveryController::Discard() {
  if (!copyMayExist_) return;
  {
    const std::lock_guard lock(mutex_);
    // After the write in flight, if any; a waiting one is not needed now.
    write_.reset();
    discard_ = true;
  }
  copyMayExist_ = false;
  wake_.notify_one();
}

void RecoveryController::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !working_ && !discard_ && !write_; });
}

QString RecoveryController::CopyPath() const {
  const std::lock_guard lock(storeMutex_);
  return store_.CopyPath();
}

QString RecoveryController::Folder() const {
  return store_.Folder();
}

// ---------------------------------------------------------------------------
// The worker

void RecoveryController::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || discard_ || write_; });
    if (!discard_ && !write_) return;  // stopped, with nothing left to do
    Job job;
    if (discard_) {
      discard_ = false;
      job.discard = true;
      // Restored copies wait for a write asked for after the removal.
      if (!write_) job.orphans = std::exchange(orphans_, {});
    } else {
      job.contents = std::move(write_);
      write_.reset();
      job.orphans = std::exchange(orphans_, {});
    }
    working_ = true;
    lock.unlock();
    const Result result = Do(job);
    lock.lock();
    // Restored copies stay until their work is safe in another.
    if (!result.ok) orphans_.insert(orphans_.begin(), job.orphans.begin(), job.orphans.end());
    working_ = false;
    idle_.notify_all();
    if (!job.discard) {
      QMetaObject::invokeMethod(
          this, [this, result] { window_.run([this, &result] { Finished(result); }); },
          Qt::QueuedConnection);
    }
  }
}

RecoveryController::Result RecoveryController::Do(Job& job) {
  const std::lock_guard lock(storeMutex_);
  if (!job.discard) {
    try {
      store_.Save(*job.contents);
    } catch (const UnconfirmedWrite&) {
      // The copy is in place: it outlives a crash of the editor, which is
      // what it is for.
    } catch (const FileError& error) {
      return {false, error.Path(), error.what()};
    } catch (const std::exception& error) {
      return {false, QFile::encodeName(store_.CopyPath()).toStdString(), error.what()};
    }
  } else {
    store_.Discard();
  }
  for (const RecoveryStore::Orphan& orphan : job.orphans) store_.Delete(orphan);
  return {};
}

// ---------------------------------------------------------------------------
// Results, on the GUI thread

void RecoveryController::Finished(const Result& result) {
  if (closed_) return;
  if (result.ok) {
    warned_ = false;
    warning_.clear();
    return;
  }
  // Tried again a little later, even without a change: the disk may have
  // room again, or the folder be back.
  if (window_.unsaved() && !timer_->isActive()) timer_->start(kRetryDelay);
  if (warned_) return;
  QString description = ErrorText(result.description.c_str());
  if (description.endsWith(QLatin1Char('.'))) description.chop(1);
  //: %1 is the recovery copy's path in quotes, %2 the system's error
  warning_ = tr("Unsaved work is not protected against a crash: %1: %2.")
                 .arg(Quoted(Text(result.path)), description);
  ShowWarning();
}

void RecoveryController::ShowWarning() {
  if (warning_.isEmpty()) return;
  // Not in the middle of another question or dialog: once it is answered.
  if (QApplication::activeModalWidget()) {
    warningTimer_->start();
    return;
  }
  // Work that was saved or let go meanwhile needs no copy.
  if (!window_.unsaved()) {
    warning_.clear();
    return;
  }
  const QString text = std::exchange(warning_, {});
  warned_ = true;
  window_.warn(text);
}

// ---------------------------------------------------------------------------
// The question at start

void RecoveryController::Offer(const std::function<void(RecoveryContents)>& restore) {
  std::vector<RecoveryStore::Orphan> orphans;
  {
    const std::lock_guard lock(storeMutex_);
    orphans = store_.FindOrphans();
  }
  for (const RecoveryStore::Orphan& orphan : orphans) {
    std::optional<RecoveryContents> copy;
    try {
      const std::lock_guard lock(storeMutex_);
      copy = store_.Claim(orphan);
    } catch (const BadRecoveryFile& error) {
      //: %1 is what is wrong with the copy
      window_.warn(tr("A recovery copy could not be read: %1.").arg(Described(error)));
      continue;
    }
    if (!copy) continue;  // another editor offers it
    // When the work was last copied, as the user's locale writes it.
    const QString when =
        QLocale().toString(QDateTime::fromSecsSinceEpoch(copy->savedAt), QLocale::LongFormat);
    // Each sentence names the work whole: on a file, or on a set that had none.
    const bool untitled = copy->path.empty();
    const QString file = untitled ? QString() : Quoted(Text(copy->path));
    const QString question =
        untitled
            //: %1 is the date and time of the copy
            ? tr("Kestrova did not close properly. Restore the unsaved work on an untitled set "
                 "from %1?")
                  .arg(when)
            //: %1 is the file's path in quotes, %2 the date and time of the copy
            : tr("Kestrova did not close properly. Restore the unsaved work on %1 from %2?")
                  .arg(file, when);
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle), question,
                    QMessageBox::NoButton, parent_);
    box.setInformativeText(
        tr("Discard deletes this work for good. Later keeps it, and Kestrova asks again at its "
           "next start."));
    QPushButton* restoreButton = box.addButton(tr("&Restore"), QMessageBox::AcceptRole);
    QPushButton* discardButton = box.addButton(tr("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* laterButton = box.addButton(tr("&Later"), QMessageBox::RejectRole);
    box.setDefaultButton(restoreButton);
    // Escape and closing the question keep the copy.
    box.setEscapeButton(laterButton);
    box.exec();
    if (box.clickedButton() == discardButton) {
      bool deleted = false;
      {
        const std::lock_guard lock(storeMutex_);
        deleted = store_.Delete(orphan);
      }
      if (deleted) {
        window_.inform(
            untitled
                //: %1 is the date and time of the copy
                ? tr("The unsaved work on an untitled set from %1 was deleted.").arg(when)
                //: %1 is the file's path in quotes, %2 the date and time of the copy
                : tr("The unsaved work on %1 from %2 was deleted.").arg(file, when));
      } else {
        window_.warn(untitled
                         //: %1 is the date and time of the copy
                         ? tr("The unsaved work on an untitled set from %1 could not be deleted. "
                              "Kestrova offers it again at its next start.")
                               .arg(when)
                         //: %1 is the file's path in quotes, %2 the date and time of the copy
                         : tr("The unsaved work on %1 from %2 could not be deleted. Kestrova "
                              "offers it again at its next start.")
                               .arg(file, when));
      }
      continue;
    }
    if (box.clickedButton() != restoreButton) {
      const std::lock_guard lock(storeMutex_);
      store_.Release(orphan);
      continue;
    }
    restore(std::move(*copy));
    // This editor's copy of the work first; the one restored goes once that
    // is written, and stays (claimed by this editor) while it cannot be.
    Submit({orphan});
    return;
  }
}

}  // namespace kestrova
