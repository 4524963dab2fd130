#include "kestrova/document_file_watch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <exception>

#include "kestrova/private_lock.h"

namespace kestrova {
namespace {

std::string Encoded(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

DocumentFileWatch::DocumentFileWatch(QObject* parent, const QString& lockFolder)
    : QObject(parent), lockFolder_(lockFolder) {
  if (lockFolder_.isEmpty()) {
    lockFolder_ = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                      .filePath(QStringLiteral("open"));  // no-tr: a folder's name
  }
  watcher_ = new QFileSystemWatcher(this);
  // A program that saves by replacing the file takes it off the watch
  // list; its folder tells when it comes back.
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Check(); });
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Check(); });
}

DocumentFileWatch::~DocumentFileWatch() = default;

QString DocumentFileWatch::LockPathFor(const QString& path) const {
  // One mark for each file, however its path is spelled.
  const QFileInfo info(path);
  const QString canonical = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
  const QByteArray key =
      QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256).toHex();
  return QDir(lockFolder_).filePath(QString::fromLatin1(key.left(32)) + QStringLiteral(".lock"));
}

void DocumentFileWatch::Track(const QString& path) {
  path_ = path;
  stamp_.reset();
  reported_.reset();
  if (!path_.isEmpty()) {
    try {
      stamp_ = StampFile(Encoded(path_));
    } catch (const std::exception&) {
      // A file that cannot be looked at now is not compared later.
    }
  }
  Watch();
  const QString lockPath = path_.isEmpty() ? QString() : LockPathFor(path_);
  if (lockPath == lockPath_ && (lock_ || lockPath.isEmpty())) return;
  lock_.reset();
  lockPath_ = lockPath;
  if (lockPath_.isEmpty()) return;
  // Held by another editor: that one keeps the mark. The mark of an editor
  // that is gone is free.
  auto lock = std::make_unique<PrivateLock>(lockPath_);
  if (lock->TryLock()) lock_ = std::move(lock);
}

void DocumentFileWatch::Follow(const QString& path) {
  if (path != path_) Track(path);
}

void DocumentFileWatch::Watch() {
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
  if (path_.isEmpty()) return;
  if (QFileInfo::exists(path_)) watcher_->addPath(path_);
  const QString folder = QFileInfo(path_).absolutePath();
  if (QFileInfo(folder).isDir()) watcher_->addPath(folder);
}

DiskState DocumentFileWatch::State() const {
  if (!stamp_) return DiskState::Same;
  return CompareWithDisk(Encoded(path_), *stamp_);
}

void DocumentFileWatch::Check() {
  if (path_.isEmpty()) return;
  // The file may have been replaced: watch what is there now.
  if (!watcher_->files().contains(path_) && QFileInfo::exists(path_)) watcher_->addPath(path_);
  if (State() != DiskState::Changed) return;
  std::optional<FileStamp> now;
  try {
    now = StampFile(Encoded(path_));
  } catch (const std::exception&) {
    return;
  }
  if (!now) return;
  if (reported_ && reported_->size == now->size && reported_->hash == now->hash) return;
  reported_ = now;
  emit changedOnDisk();
}

bool DocumentFileWatch::OpenElsewhere(const QString& path) const {
  const QString lockPath = LockPathFor(path);
  if (lock_ && lockPath == lockPath_) return false;  // this editor's own mark
  return PrivateLock::IsHeld(lockPath);
}

}  // namespace kestrova
