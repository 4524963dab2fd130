// A lock file in a private folder (see PrivateFolder), held by one running
// process at a time: the editor's window slots, its recovery copies, the
// files it has open.
//
// The lock file is created 0600 with O_EXCL and never opened through a link;
// it names its holder (process id and host) and is locked with flock() while
// held, so a lock whose process is gone, however it ended, is free: the next
// TryLock takes it over. Only the lock file this object made or took over is
// ever removed.
#pragma once

#include <sys/types.h>

#include <QString>
#include <optional>

namespace kestrova {

class PrivateLock {
 public:
  // path: the lock file's full path; its folder is made if need be and must
  // pass PrivateFolder's checks.
  explicit PrivateLock(QString path);
  // Unlocks.
  ~PrivateLock();
  PrivateLock(const PrivateLock&) = delete;
  PrivateLock& operator=(const PrivateLock&) = delete;

  // Takes the lock without waiting: true when the lock file was absent or
  // its process is gone, or this object holds it already. False when another
  // process (or another PrivateLock of this one) holds it, or the lock cannot
  // be made: Error() then says why, and is empty when the lock is only held.
  bool TryLock();
  // Gives the lock up and removes its file. Nothing when it is not held.
  void Unlock();
  bool IsLocked() const { return fd_ >= 0; }
  const QString& Path() const { return path_; }
  QString Error() const { return error_; }

  // Who holds a lock: the process id and host name it wrote (0 and empty
  // while it is still being written).
  struct Holder {
    qint64 pid = 0;
    QString host;
  };
  // The running process that holds the lock at path; nullopt when it is free
  // (no lock file, or one whose process is gone) or cannot be looked at.
  static std::optional<Holder> HolderOf(const QString& path);
  static bool IsHeld(const QString& path) { return HolderOf(path).has_value(); }

 private:
  QString path_;
  QString error_;
  int folder_ = -1;
  int fd_ = -1;
};

}  // namespace kestrova
