#include "kestrova/recovery_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "kestrova/error_texts.h"
#include "kestrova/errors.h"
#include "kestrova/file_io.h"
#include "kestrova/private_folder.h"
#include "kestrova/private_lock.h"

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

QString NameOf(const QString& path) {
  return QFileInfo(path).fileName();
}

// The lock beside a copy: "x.recovery" has "x.lock".
QString LockPathOf(const QString& copyPath) {
  return copyPath.left(copyPath.size() - kCopySuffix.size()) + kLockSuffix;
}

bool Exists(int folder, const QString& name) {
  struct stat st {};
  return ::fstatat(folder, PrivateFolder::Name(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Removes a file of the store's own: a regular file, never a link or what
// it leads to.
void RemoveFile(int folder, const QString& name) {
  const std::string local = PrivateFolder::Name(name);
  struct stat st {};
  if (::fstatat(folder, local.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
    ::unlinkat(folder, local.c_str(), 0);
  }
}

// The names in the folder that are not folders, newest first (by their last
// change), among those of one time by name.
QStringList List(int folder) {
  struct Listed {
    QString name;
    timespec changed;
  };
  std::vector<Listed> listed;
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {};
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return {};
  }
  while (const dirent* entry = ::readdir(dir)) {
    struct stat st {};
    if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) {
      continue;
    }
    listed.push_back({QFile::decodeName(entry->d_name), st.st_mtim});
  }
  ::closedir(dir);
  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    if (a.changed.tv_sec != b.changed.tv_sec) return a.changed.tv_sec > b.changed.tv_sec;
    if (a.changed.tv_nsec != b.changed.tv_nsec) return a.changed.tv_nsec > b.changed.tv_nsec;
    return a.name < b.name;
  });
  QStringList names;
  for (const Listed& entry : listed) names.push_back(entry.name);
  return names;
}

// Renames a copy that cannot be read to the first free "<copy>.damaged-<n>"
// and returns the new name; an empty name, with errno set, when that fails.
QString MoveAside(int folder, const QString& name) {
  for (int n = 1; n < 1000; ++n) {
    const QString target = name + QStringLiteral(".damaged-%1").arg(n);
    if (Exists(folder, target)) continue;
    if (::renameat(folder, PrivateFolder::Name(name).c_str(), folder,
                   PrivateFolder::Name(target).c_str()) != 0) {
      return {};
    }
    return target;
  }
  errno = EEXIST;
  return {};
}

}  // namespace

RecoveryStore::RecoveryStore(QString folder) : path_(std::move(folder)) {
  if (path_.isEmpty()) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!data.isEmpty()) path_ = data + QStringLiteral("/recovery");
  }
}

RecoveryStore::~RecoveryStore() {
  claims_.clear();
  lock_.reset();
}

bool RecoveryStore::OpenFolder(bool make) {
  if (folder_ && folder_->IsOpen() && !folder_->IsCurrent()) {
    // Removed or replaced since it was opened: this editor's slot and its
    // claims went with it, and are taken again in the folder there now.
    claims_.clear();
    lock_.reset();
    copyPath_.clear();
    folder_.reset();
  }
  if (!folder_) folder_ = std::make_unique<PrivateFolder>(path_);
  return folder_->Open(make);
}

bool RecoveryStore::Open() {
  if (lock_ && folder_->IsCurrent()) return true;
  openError_.clear();
  if (path_.isEmpty()) {
    openError_ = Said(QCoreApplication::translate("RecoveryStore", "There is no data folder"));
    return false;
  }
  // Only the user may look into the folder or change it: the copies hold
  // their work, and whoever may change it could put a link where a copy goes.
  if (!OpenFolder(true)) {
    openError_ = Said(folder_->Error());
    return false;
  }
  if (lock_) return true;
  const qint64 pid = QCoreApplication::applicationPid();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QString base = QStringLiteral("%1-%2").arg(pid).arg(
        QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    auto lock = std::make_unique<PrivateLock>(folder_->FilePath(base + kLockSuffix));
    if (!lock->TryLock()) {
      if (!lock->Error().isEmpty()) {
        openError_ = Said(lock->Error());
        return false;
      }
      continue;
    }
    // A name taken before by an editor that is gone keeps its copy.
    if (Exists(folder_->Fd(), base + kCopySuffix)) {
      lock->Unlock();
      continue;
    }
    copyPath_ = folder_->FilePath(base + kCopySuffix);
    lock_ = std::move(lock);
    return true;
  }
  openError_ =
      Said(QCoreApplication::translate("RecoveryStore", "No free name for a copy was found"));
  return false;
}

void RecoveryStore::Save(const RecoveryContents& contents) {
  if (!Open()) throw FileError(Local(path_), openError_);
  // The temporary carries the slot's name, so that one left by a kill in the
  // middle of the write can be told from one being written.
  const QString name = NameOf(copyPath_);
  const QString base = name.chopped(kCopySuffix.size());
  WritePrivateFileAt(folder_->Fd(), PrivateFolder::Name(name), EncodeRecoveryFile(contents),
                     Local(base), Local(copyPath_));
}

bool RecoveryStore::Discard() {
  if (copyPath_.isEmpty()) return true;
  return ::unlinkat(folder_->Fd(), PrivateFolder::Name(NameOf(copyPath_)).c_str(), 0) == 0 ||
         errno == ENOENT;
}

std::vector<RecoveryStore::Orphan> RecoveryStore::FindOrphans() {
  std::vector<Orphan> orphans;
  // Nothing is read from a folder that others may change.
  if (path_.isEmpty() || !OpenFolder(false)) return orphans;
  const int folder = folder_->Fd();
  const QStringList names = List(folder);
  // Files, FIFOs, sockets, devices and links: whatever is called a copy is
  // offered, so that one that cannot be read is reported.
  for (const QString& name : names) {
    if (!name.endsWith(kCopySuffix)) continue;
    const QString copyPath = folder_->FilePath(name);
    const QString lockPath = LockPathOf(copyPath);
    if (copyPath == copyPath_ || claims_.count(lockPath) != 0) continue;
    // Free when no running process holds it; Claim takes it.
    if (PrivateLock::IsHeld(lockPath)) continue;
    orphans.push_back({copyPath, lockPath});
  }
  // What editors that never saved a copy, or discarded theirs, left behind
  // when they ended without unlocking.
  for (const QString& name : names) {
    if (!name.endsWith(kLockSuffix)) continue;
    const QString lockPath = folder_->FilePath(name);
    const QString base = name.chopped(kLockSuffix.size());
    if (Exists(folder, base + kCopySuffix) || claims_.count(lockPath) != 0) continue;
    if (lock_ && lockPath == lock_->Path()) continue;
    PrivateLock probe(lockPath);
    if (probe.TryLock()) probe.Unlock();
  }
  RemoveStrayTemporaries();
  return orphans;
}

bool RecoveryStore::IsRunning(const QString& lockPath) {
  if (lock_ && lockPath == lock_->Path()) return true;
  // A claimed slot's editor is gone: this store took its lock over.
  if (claims_.count(lockPath) != 0) return false;
  return PrivateLock::IsHeld(lockPath);
}

void RecoveryStore::RemoveStrayTemporaries() {
  const int folder = folder_->Fd();
  const QString prefix =
      QString::fromLatin1(kTemporaryPrefix.data(), static_cast<qsizetype>(kTemporaryPrefix.size()));
  const auto random = static_cast<qsizetype>(kTemporaryRandomLength);
  const QStringList names = List(folder);
  // Whether an editor other than this one runs, asked once and only for a
  // temporary without a slot's name.
  std::optional<bool> othersRun;
  for (const QString& name : names) {
    if (!name.startsWith(prefix)) continue;
    const qsizetype rest = name.size() - prefix.size();
    bool stray = false;
    if (rest == random) {
      // An earlier version's, which tells no slot: it is left alone while any
      // other editor runs.
      if (!othersRun) {
        othersRun = false;
        for (const QString& lock : names) {
          if (!lock.endsWith(kLockSuffix)) continue;
          const QString lockPath = folder_->FilePath(lock);
          if ((!lock_ || lockPath != lock_->Path()) && IsRunning(lockPath)) {
            othersRun = true;
            break;
          }
        }
      }
      stray = !*othersRun;
    } else if (rest > random + 1 && name.at(name.size() - random - 1) == QLatin1Char('-')) {
      const QString owner = name.mid(prefix.size(), rest - random - 1);
      stray = !IsRunning(folder_->FilePath(owner + kLockSuffix));
    }
    if (stray) RemoveFile(folder, name);
  }
}

std::optional<RecoveryContents> RecoveryStore::Claim(const Orphan& orphan) {
  if (!Hold(orphan)) return std::nullopt;
  // Another editor may have restored and removed it between the search and
  // the claim.
  const int folder = folder_->Fd();
  const QString name = NameOf(orphan.copyPath);
  if (!Exists(folder, name)) {
    Release(orphan);
    return std::nullopt;
  }
  try {
    // Read where it is, never through a link put in its place.
    const InputFile file(folder, PrivateFolder::Name(name), Local(orphan.copyPath));
    return ReadRecoveryFile(file, Local(orphan.copyPath));
  } catch (const FileError& error) {
    const QString aside = MoveAside(folder, name);
    const QString moved = aside.isEmpty() ? QString() : folder_->FilePath(aside);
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
      ::unlinkat(folder_->Fd(), PrivateFolder::Name(NameOf(orphan.copyPath)).c_str(), 0) == 0 ||
      errno == ENOENT;
  // A copy that could not be removed stays an orphan for a later editor.
  Release(orphan);
  return removed;
}

bool RecoveryStore::Hold(const Orphan& orphan) {
  if (claims_.count(orphan.lockPath) != 0) return true;
  // Only orphans of this store's folder, which FindOrphans opened.
  if (!folder_ || !folder_->IsOpen()) return false;
  auto lock = std::make_unique<PrivateLock>(orphan.lockPath);
  if (!lock->TryLock()) return false;
  claims_.emplace(orphan.lockPath, std::move(lock));
  return true;
}

void RecoveryStore::Release(const Orphan& orphan) {
  const auto held = claims_.find(orphan.lockPath);
  if (held == claims_.end()) return;
  claims_.erase(held);
}

}  // namespace kestrova
