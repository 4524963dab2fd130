// The recovery copies of documents with unsaved changes, one per running
// editor, in one folder shared by every editor of the user.
//
// Each editor takes a slot of its own: a copy "<pid>-<random>.recovery" and
// beside it the PrivateLock "<pid>-<random>.lock" that it holds while it runs.
// A copy whose lock is free (no lock file, or one left by a process that is
// gone) belongs to an editor that ended without discarding it, usually by a
// crash: an orphan, which another editor may claim, offer and restore. A
// running editor's copy is never an orphan, and a claimed orphan is held by
// the editor that claimed it, so two editors never offer the same copy.
//
// A copy is written into a temporary ".kestrova-<slot>-XXXXXXXX" (the slot
// being the copy's name without ".recovery") and renamed over it; one whose
// slot's lock is free was left by an editor killed in the middle of a write.
//
// The folder is the user's alone (see PrivateFolder): made 0700, and one that
// another user owns or may change is not used, so the work is then not
// protected and Save says why. Copies, locks and their temporaries are 0600,
// made with O_EXCL and never written or read through a link.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrova/recovery_file.h"

namespace kestrova {

class PrivateFolder;
class PrivateLock;

class RecoveryStore {
 public:
  // folder empty: the "recovery" folder in QStandardPaths' AppLocalDataLocation.
  explicit RecoveryStore(QString folder = {});
  // Gives up this editor's slot and every claim still held, removing their
  // lock files but no copy: a copy still there (not discarded) is an orphan
  // for the next editor to offer.
  ~RecoveryStore();
  RecoveryStore(const RecoveryStore&) = delete;
  RecoveryStore& operator=(const RecoveryStore&) = delete;

  QString Folder() const { return path_; }

  // Makes the folder if need be (readable by the user only) and takes this
  // editor's slot. False when the folder cannot be made or written, or is
  // not private; nothing is written then, and Save says why. Calling it again once it succeeded
  // does nothing.
  bool Open();
  bool IsOpen() const { return lock_ != nullptr; }
  // This editor's copy, which need not exist; empty until Open succeeds.
  QString CopyPath() const { return copyPath_; }

  // Writes this editor's copy atomically, replacing the previous one, opening
  // the slot first if need be. Throws FileError when the slot cannot be opened
  // (Path() is the folder, what() why, as in "Not a directory") or the copy
  // cannot be written (the previous copy is then left as it was).
  void Save(const RecoveryContents& contents);
  // Removes this editor's copy, keeping the slot. True when no copy is left.
  bool Discard();

  struct Orphan {
    QString copyPath;
    QString lockPath;
  };
  // The copies of editors that are not running any more, newest first; never
  // this editor's own copy, a running editor's, or one claimed by a running
  // editor. Lock files that are left over with no copy are removed on the way,
  // and so are the temporaries of writes that editors which are gone did not
  // finish: those of a slot whose lock is free, and those that name no slot
  // (an earlier version's) when no other editor runs.
  std::vector<Orphan> FindOrphans();
  // Takes the orphan's lock, so that no other editor offers it, and reads it.
  // nullopt when another editor was first (it holds the lock, or the copy is
  // gone). A copy that cannot be read is moved aside to
  // "<copy>.damaged-<n>", never removed, and BadRecoveryFile is thrown with
  // Path() the new name and what() the fault followed by
  // "; it was moved to "<new name>"". The claim stays until Delete or Release.
  std::optional<RecoveryContents> Claim(const Orphan& orphan);
  // Removes the orphan's copy (after No, or once it is restored and saved
  // again as this editor's copy) and its lock. It is claimed first if it was
  // not; false when that fails or the copy cannot be removed.
  bool Delete(const Orphan& orphan);
  // Gives up a claim without removing the copy: it is offered again later.
  void Release(const Orphan& orphan);

 private:
  // Takes the orphan's lock, unless this store holds it already; false when
  // another editor holds it.
  bool Hold(const Orphan& orphan);
  // Whether the editor of the slot with this lock runs: this one, or one
  // that holds its lock.
  bool IsRunning(const QString& lockPath);
  void RemoveStrayTemporaries();
  // Opens the folder (making it when `make`) and checks that it is private.
  bool OpenFolder(bool make);
  QString path_;
  std::unique_ptr<PrivateFolder> folder_;
  QString copyPath_;
  std::string openError_;  // why Open failed last
  std::unique_ptr<PrivateLock> lock_;
  std::map<QString, std::unique_ptr<PrivateLock>> claims_;  // by lock path
};

}  // namespace kestrova
