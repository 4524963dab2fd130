#include "kestrova/recovery_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "kestrova/error_texts.h"
#include "kestrova/errors.h"
#include "kestrova/file_io.h"

namespace kestrova {
namespace {

const QString kCopySuffix = QStringLiteral(".recovery");
const QString kLockSuffix = QStringLiteral(".lock");

// A text of the store's own in the user's language, as the descriptions of
// errors carry it.
std::string Said(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

std::string Local(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// A lock that counts as free when the process that wrote it is gone (or the
// machine restarted since), however new it is; never by its age alone, since
// a running editor holds its lock for hours.
std::unique_ptr<QLockFile> MakeLock(const QString& path) {
  auto lock = std::make_unique<QLockFile>(path);
  lock->setStaleLockTime(0);
  return lock;
}

// The lock beside a copy: "x.recovery" has "x.lock".
QString LockPathOf(const QString& copyPath) {
  return copyPath.left(copyPath.size() - kCopySuffix.size()) + kLockSuffix;
}

bool Exists(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Renames a copy that cannot be read to the first free "<copy>.damaged-<n>"
// and returns the new name; an empty name, with errno set, when that fails.
QString MoveAside(const QString& copyPath) {
  for (int n = 1; n < 1000; ++n) {
    const QString target = copyPath + QStringLiteral(".damaged-%1").arg(n);
    if (Exists(target)) continue;
    if (::rename(QFile::encodeName(copyPath).constData(), QFile::encodeName(target).constData()) !=
        0) {
      return {};
    }
    return target;
  }
  errno = EEXIST;
  return {};
}

}  // namespace

RecoveryStore::RecoveryStore(QString folder) : folder_(std::move(folder)) {
  if (folder_.isEmpty()) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!data.isEmpty()) folder_ = data + QStringLiteral("/recovery");
  }
}

RecoveryStore::~RecoveryStore() {
  for (auto& [path, claim] : claims_) claim->unlock();
  if (lock_) lock_->unlock();
}

bool RecoveryStore::Open() {
  if (lock_) return true;
  openError_.clear();
  if (folder_.isEmpty()) {
    openError_ = Said(QCoreApplication::translate("RecoveryStore", "There is no data folder"));
    return false;
  }
  if (!QFileInfo(folder_).isDir()) {
    // Only the user may look into a new folder: the copies hold their work.
    const QString parent = QFileInfo(folder_).absolutePath();
    QDir().mkpath(parent);
    if (::mkdir(QFile::encodeName(folder_).constData(), 0700) != 0 && errno != EEXIST) {
      openError_ = std::strerror(errno);
      return false;
    }
    if (!QFileInfo(folder_).isDir()) {
      openError_ = std::strerror(ENOTDIR);
      return false;
    }
  }
  const QDir dir(folder_);
  const qint64 pid = QCoreApplication::applicationPid();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QString base = QStringLiteral("%1-%2").arg(pid).arg(
        QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString copyPath = dir.filePath(base + kCopySuffix);
    auto lock = MakeLock(dir.filePath(base + kLockSuffix));
    errno = 0;
    if (!lock->tryLock(0)) {
      if (lock->error() != QLockFile::LockFailedError) {
        const int code = lock->error() == QLockFile::PermissionError ? EACCES : errno;
        openError_ = code != 0 ? std::strerror(code)
                               : Said(QCoreApplication::translate(
                                     "RecoveryStore", "The lock file cannot be written"));
        return false;
      }
      continue;
    }
    // A name taken before by an editor that is gone keeps its copy.
    if (Exists(copyPath)) {
      lock->unlock();
      continue;
    }
    copyPath_ = copyPath;
    lock_ = std::move(lock);
    return true;
  }
  openError_ =
      Said(QCoreApplication::translate("RecoveryStore", "No free name for a copy was found"));
  return false;
}

void RecoveryStore::Save(const RecoveryContents& contents) {
  if (!Open()) throw FileError(Local(folder_), openError_);
  // The temporary carries the slot's name, so that one left by a kill in the
  // middle of the write can be told from one being written.
  const QString base = QFileInfo(copyPath_).fileName().chopped(kCopySuffix.size());
  WriteFileAtomically(Local(copyPath_), EncodeRecoveryFile(contents), Local(base));
}

bool RecoveryStore::Discard() {
  if (copyPath_.isEmpty()) return true;
  return ::unlink(QFile::encodeName(copyPath_).constData()) == 0 || errno == ENOENT;
}

std::vector<RecoveryStore::Orphan> RecoveryStore::FindOrphans() {
  std::vector<Orphan> orphans;
  if (folder_.isEmpty()) return orphans;
  const QDir dir(folder_);
  // Files, FIFOs, sockets, devices and dangling links: whatever is called a
  // copy is offered, so that one that cannot be read is reported.
  const QDir::Filters filters = QDir::Files | QDir::System | QDir::Hidden;
  const QFileInfoList copies =
      dir.entryInfoList({QStringLiteral("*") + kCopySuffix}, filters, QDir::Time);
  for (const QFileInfo& copy : copies) {
    const QString copyPath = dir.filePath(copy.fileName());
    const QString lockPath = LockPathOf(copyPath);
    if (copyPath == copyPath_ || claims_.count(lockPath) != 0) continue;
    // Free when it can be taken: QLockFile takes over a lock whose process is
    // gone. It is given back at once; Claim takes it for good.
    const auto probe = MakeLock(lockPath);
    if (!probe->tryLock(0)) continue;
    probe->unlock();
    orphans.push_back({copyPath, lockPath});
  }
  // What editors that never saved a copy, or discarded theirs, left behind
  // when they ended without unlocking.
  const QFileInfoList locks = dir.entryInfoList({QStringLiteral("*") + kLockSuffix}, filters);
  for (const QFileInfo& lock : locks) {
    const QString lockPath = dir.filePath(lock.fileName());
    const QString base = lockPath.left(lockPath.size() - kLockSuffix.size());
    if (Exists(base + kCopySuffix) || claims_.count(lockPath) != 0) continue;
    if (lock_ && lockPath == lock_->fileName()) continue;
    const auto probe = MakeLock(lockPath);
    if (probe->tryLock(0)) probe->unlock();
  }
  RemoveStrayTemporaries();
  return orphans;
}

bool RecoveryStore::IsRunning(const QString& lockPath) {
  if (lock_ && lockPath == lock_->fileName()) return true;
  // A claimed slot's editor is gone: this store took its lock over.
  if (claims_.count(lockPath) != 0) return false;
  const auto probe = MakeLock(lockPath);
  if (!probe->tryLock(0)) return true;
  probe->unlock();
  return false;
}

void RecoveryStore::RemoveStrayTemporaries() {
  const QDir dir(folder_);
  const QString prefix =
      QString::fromLatin1(kTemporaryPrefix.data(), static_cast<qsizetype>(kTemporaryPrefix.size()));
  const auto random = static_cast<qsizetype>(kTemporaryRandomLength);
  const QDir::Filters filters = QDir::Files | QDir::System | QDir::Hidden;
  // Whether an editor other than this one runs, asked once and only for a
  // temporary without a slot's name.
  std::optional<bool> othersRun;
  for (const QFileInfo& file : dir.entryInfoList({prefix + QStringLiteral("*")}, filters)) {
    const QString name = file.fileName();
    const qsizetype rest = name.size() - prefix.size();
    bool stray = false;
    if (rest == random) {
      // An earlier version's, which tells no slot: it is left alone while any
      // other editor runs.
      if (!othersRun) {
        othersRun = false;
        for (const QFileInfo& lock :
             dir.entryInfoList({QStringLiteral("*") + kLockSuffix}, filters)) {
          const QString lockPath = dir.filePath(lock.fileName());
          if ((!lock_ || lockPath != lock_->fileName()) && IsRunning(lockPath)) {
            othersRun = true;
            break;
          }
        }
      }
      stray = !*othersRun;
    } else if (rest > random + 1 && name.at(name.size() - random - 1) == QLatin1Char('-')) {
      const QString owner = name.mid(prefix.size(), rest - random - 1);
      stray = !IsRunning(dir.filePath(owner + kLockSuffix));
    }
    if (stray) ::unlink(QFile::encodeName(dir.filePath(name)).constData());
  }
}

std::optional<RecoveryContents> RecoveryStore::Claim(const Orphan& orphan) {
  if (!Hold(orphan)) return std::nullopt;
  // Another editor may have restored and removed it between the search and
  // the claim.
  if (!Exists(orphan.copyPath)) {
    Release(orphan);
    return std::nullopt;
  }
  try {
    return ReadRecoveryFile(Local(orphan.copyPath));
  } catch (const FileError& error) {
    const QString moved = MoveAside(orphan.copyPath);
    const int code = errno;
    Release(orphan);
    if (moved.isEmpty()) {
      //: %1 is what is wrong with the copy (in English), %2 the system's error
      throw BadRecoveryFile(
          Local(orphan.copyPath),
          Said(QCoreApplication::translate("RecoveryStore", "%1; it could not be moved aside (%2)")
                   .arg(ErrorText(error.what()), QString::fromLocal8Bit(std::strerror(code)))));
    }
    //: %1 is what is wrong with the copy (in English), %2 the path it was moved to
    throw BadRecoveryFile(Local(moved), Said(QCoreApplication::translate(
                                                 "RecoveryStore", "%1; it was moved to \"%2\"")
                                                 .arg(ErrorText(error.what()), moved)));
  }
}

bool RecoveryStore::Delete(const Orphan& orphan) {
  if (!Hold(orphan)) return false;
  const bool removed =
      ::unlink(QFile::encodeName(orphan.copyPath).constData()) == 0 || errno == ENOENT;
  // A copy that could not be removed stays an orphan for a later editor.
  Release(orphan);
  return removed;
}

bool RecoveryStore::Hold(const Orphan& orphan) {
  if (claims_.count(orphan.lockPath) != 0) return true;
  auto lock = MakeLock(orphan.lockPath);
  if (!lock->tryLock(0)) return false;
  claims_.emplace(orphan.lockPath, std::move(lock));
  return true;
}

void RecoveryStore::Release(const Orphan& orphan) {
  const auto held = claims_.find(orphan.lockPath);
  if (held == claims_.end()) return;
  held->second->unlock();
  claims_.erase(held);
}

}  // namespace kestrova
