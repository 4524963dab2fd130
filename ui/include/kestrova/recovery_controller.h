// Crash recovery for one window: while the window holds unsaved work, a copy
// of it is written within two seconds of each completed change, and at start
// the copies that editors which ended without closing left behind are offered.
//
// The window tells the controller when a change is complete and gives it
// functions that say whether there is unsaved work and take a snapshot of it.
// The snapshot is taken on the GUI thread; a worker thread of the controller
// encodes and writes it, one write at a time, and removes copies, in the order
// they were asked for, so a copy never comes back after it was discarded. The
// recovery store is used by one thread at a time. When copies cannot be
// written the controller says so once, and keeps trying.
#pragma once

#include <QObject>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kestrova/recovery_file.h"
#include "kestrova/recovery_store.h"

class QTimer;
class QWidget;

namespace kestrova {

class RecoveryController : public QObject {
  Q_OBJECT

 public:
  // What the controller needs of its window. Every function is called on the
  // GUI thread.
  struct Window {
    // Whether the window holds work that was not saved.
    std::function<bool()> unsaved;
    // The work as it is now: name, absolute path, format and tiles.
    std::function<RecoveryContents()> snapshot;
    // Runs a step of the controller's own (its timer, a result from the
    // worker) the way the window runs its commands, so that no exception
    // reaches Qt's event loop.
    std::function<void(const std::function<void()>&)> run;
    // Messages in the window's style.
    std::function<void(const QString&)> warn;
    std::function<void(const QString&)> inform;
  };

  // folder empty: the store's own default folder. The store takes its place
  // there when it first writes a copy.
  RecoveryController(QWidget* parent, Window window, QString folder = {});
  // Finishes the write or removal in flight and any one asked for, then
  // gives up the store's slot, leaving a copy that is still there for the
  // next editor, as after a crash.
  ~RecoveryController() override;

  // After a completed change: the copy follows within two seconds, or goes
  // when nothing is unsaved any more.
  void Changed();
  // The window closes: the write in flight ends, then no copy of this editor
  // stays, nor an orphan whose work it restored, and none is written after.
  void Close();

  // Offers, one after the other, the copies that editors which ended without
  // closing left behind, until one is restored: Restore hands its contents
  // to `restore`, which puts them in the window; Discard deletes the copy for
  // good and says so; Escape or closing the question keeps the copy for the
  // next start. A restored copy goes only once this editor's own copy of the
  // work is written.
  void Offer(const std::function<void(RecoveryContents)>& restore);

  // Writes the copy now, as the timer would (for tests).
  void WriteNow();
  // A copy is on its way: the timer that writes it runs.
  bool Pending() const;
  // Waits until every write and removal asked for so far is done.
  void Flush();
  // This editor's copy, which need not exist; empty until the store's slot
  // is taken.
  QString CopyPath() const;
  QString Folder() const;

 private:
  struct Result {
    bool ok = true;
    std::string path;  // what could not be written
    std::string description;
  };
  struct Job {
    bool discard = false;
    std::optional<RecoveryContents> contents;
    // Restored copies to delete once this editor's copy is written, or the
    // work is let go.
    std::vector<RecoveryStore::Orphan> orphans;
  };

  void Tick();
  // Hands the work as it is now to the worker.
  void Submit(std::vector<RecoveryStore::Orphan> orphans = {});
  // Asks the worker to remove this editor's copy, when there may be one.
  void Discard();
  void Work();
  Result Do(Job& job);
  void Finished(const Result& result);
  void ShowWarning();

  Window window_;
  QWidget* parent_;
  QTimer* timer_;
  QTimer* warningTimer_;
  bool closed_ = false;        // the window closed: nothing more is written
  bool copyMayExist_ = false;  // a write or an orphan to delete was asked for
  bool warned_ = false;        // the failures since the last success were told
  QString warning_;            // a failure still to be told

  // The store: used by the worker, and by Offer on the GUI thread.
  mutable std::mutex storeMutex_;
  RecoveryStore store_;

  // The worker's queue: at most one removal, then at most one write, each
  // replacing the one asked for before it.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool discard_ = false;
  std::optional<RecoveryContents> write_;
  std::vector<RecoveryStore::Orphan> orphans_;  // for the next removal or write
  bool working_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace kestrova
