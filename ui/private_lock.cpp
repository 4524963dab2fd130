#include "kestrova/private_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "kestrova/private_folder.h"

namespace kestrova {
namespace {

// How often a lock that is locked by no live holder is tried again: another
// process may be looking at it (HolderOf) or writing it, both for a moment.
constexpr int kAttempts = 200;

QString SystemError(int code) {
  return QString::fromLocal8Bit(std::strerror(code));
}

QString HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return QString::fromLocal8Bit(name);
}

void Pause() {
  const timespec pause{0, 1000000};  // 1 ms
  ::nanosleep(&pause, nullptr);
}

// What a lock file says of its holder: "<pid>\n<host>\n".
PrivateLock::Holder ReadHolder(int fd) {
  char buffer[512];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  PrivateLock::Holder holder;
  if (n <= 0) return holder;
  const QList<QByteArray> lines = QByteArray(buffer, n).split('\n');
  holder.pid = lines.value(0).toLongLong();
  holder.host = QString::fromLocal8Bit(lines.value(1));
  return holder;
}

// Whether the holder a lock file names may still run: a process of this
// machine that is there, or any process of another machine (which cannot be
// asked).
bool MayRun(const PrivateLock::Holder& holder) {
  if (holder.pid <= 0) return false;
  if (holder.host != HostName()) return true;
  return ::kill(static_cast<pid_t>(holder.pid), 0) == 0 || errno == EPERM;
}

// Whether the open file fd is still the one called name in folder.
bool IsAt(int folder, const std::string& name, int fd) {
  struct stat named {};
  struct stat open {};
  return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool WriteHolder(int fd) {
  const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                          HostName().toLocal8Bit() + '\n';
  if (::ftruncate(fd, 0) != 0) return false;
  return ::pwrite(fd, text.constData(), static_cast<std::size_t>(text.size()), 0) == text.size();
}

// Locks fd for good, or says that a live process holds it: false then. A
// lock locked by no live holder (one being looked at, or being taken by a
// process that has not written its name yet) is tried again for a moment.
bool Flock(int fd) {
  for (int attempt = 0;; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || attempt == kAttempts || MayRun(ReadHolder(fd))) return false;
    Pause();
  }
}

}  // namespace

PrivateLock::PrivateLock(QString path) : path_(std::move(path)) {}

PrivateLock::~PrivateLock() {
  Unlock();
}

bool PrivateLock::TryLock() {
  if (fd_ >= 0) return true;
  error_.clear();
  const QFileInfo info(path_);
  PrivateFolder folder(info.path());
  if (!folder.Open()) {
    error_ = folder.Error();
    return false;
  }
  const std::string name = PrivateFolder::Name(info.fileName());
  const int dir = folder.Fd();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // A new lock file, never one already there, nor a link's target.
    int fd = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno != EEXIST) {
        error_ = SystemError(errno);
        return false;
      }
      // One is there: a live holder's, or one left by a process that is gone.
      fd = ::openat(dir, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) {
        if (errno == ENOENT) continue;  // given up meanwhile
        // ELOOP: a link, which is neither followed nor removed.
        error_ = errno == ELOOP ? QCoreApplication::translate("PrivateLock",
                                                              "The lock file is not a regular file")
                                : SystemError(errno);
        return false;
      }
      struct stat st {};
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        error_ = QCoreApplication::translate("PrivateLock", "The lock file is not a regular file");
        return false;
      }
    }
    if (!Flock(fd)) {
      ::close(fd);
      return false;
    }
    // Given up and removed by its holder between the open and the lock: the
    // name may be free now.
    if (!IsAt(dir, name, fd)) {
      ::close(fd);
      continue;
    }
    if (!WriteHolder(fd)) {
      error_ = SystemError(errno);
      ::unlinkat(dir, name.c_str(), 0);
      ::close(fd);
      return false;
    }
    fd_ = fd;
    folder_ = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
    return true;
  }
  return false;
}

void PrivateLock::Unlock() {
  if (fd_ < 0) return;
  // Removed while still locked, and only when it is still this lock's file.
  const std::string name = PrivateFolder::Name(QFileInfo(path_).fileName());
  if (folder_ >= 0 && IsAt(folder_, name, fd_)) ::unlinkat(folder_, name.c_str(), 0);
  ::close(std::exchange(fd_, -1));
  if (folder_ >= 0) ::close(std::exchange(folder_, -1));
}

std::optional<PrivateLock::Holder> PrivateLock::HolderOf(const QString& path) {
  const QFileInfo info(path);
  PrivateFolder folder(info.path());
  if (!folder.Open(false)) return std::nullopt;
  const std::string name = PrivateFolder::Name(info.fileName());
  const int fd =
      ::openat(folder.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<Holder> holder;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      // A shared lock, so that processes that only look do not stop each
      // other; it is given back at once.
      if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        break;
      }
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) break;
      const Holder named = ReadHolder(fd);
      if (MayRun(named)) {
        holder = named;
        break;
      }
      // Being written by the process that just took it, or taken over.
      if (attempt + 1 == kAttempts) holder = named;
      Pause();
    }
  }
  ::close(fd);
  return holder;
}

}  // namespace kestrova
