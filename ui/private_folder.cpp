/*
 * Opens a folder, creating it on request, and holds its descriptor until destruction, provided it
 * is no link, belongs to the effective user and is not writable by group or others. A failed
 * Open() leaves an error text and marks separately a folder that does not exist. IsCurrent() tells
 * later whether the path still names the folder held.
 */
#include "kestrova/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <utility>

namespace kestrova {
namespace {

QString SystemError(int code) {
  return QString::fromLocal8Bit(std::strerror(code));
}

}  // namespace

PrivateFolder::PrivateFolder(QString path) : path_(std::move(path)) {}

PrivateFolder::~PrivateFolder() {
  if (fd_ >= 0) ::close(fd_);
}

QString PrivateFolder::FilePath(const QString& name) const {
  return path_ + QLatin1Char('/') + name;
}

std::string PrivateFolder::Name(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

bool PrivateFolder::IsCurrent() const {
  struct stat open {};
  struct stat named {};
  // Device and inode together identify a folder, so one renamed away and replaced at the same path
  // no longer matches.
  return fd_ >= 0 && ::fstat(fd_, &open) == 0 &&
         ::lstat(QFile::encodeName(path_).constData(), &named) == 0 && S_ISDIR(named.st_mode) &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool PrivateFolder::Open(bool make) {
  if (fd_ >= 0) return true;
  error_.clear();
  missing_ = false;
  if (path_.isEmpty()) {
    error_ = SystemError(ENOENT);
    missing_ = true;
    return false;
  }
  const QByteArray local = QFile::encodeName(path_);
  // An existing folder fails with EEXIST and goes on to the checks below; only a missing parent
  // leads to a second try.
  if (make && ::mkdir(local.constData(), 0700) != 0 && errno == ENOENT) {
    // The folders above it are the user's usual data folders.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    ::mkdir(local.constData(), 0700);
  }
  // O_NOFOLLOW: a link in the folder's place is not followed, and whatever
  // is checked below is the very folder then used.
  const int fd = ::open(local.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Saved first, since lstat may overwrite errno.
    const int code = errno;
    struct stat st {};
    // A plain file gives ENOTDIR too, so lstat tells a link from it.
    if (code == ENOTDIR && ::lstat(local.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
      error_ = QCoreApplication::translate("PrivateFolder", "The folder is a symbolic link");
    } else {
      missing_ = code == ENOENT;
      error_ = SystemError(code);
    }
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error_ = SystemError(errno);
  } else if (st.st_uid != ::geteuid()) {
    error_ = QCoreApplication::translate("PrivateFolder", "The folder belongs to another user");
  } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    // Mode 0770 ends here, while 0755 passes.
    error_ = QCoreApplication::translate("PrivateFolder", "Other users may change the folder");
  } else {
    fd_ = fd;
    return true;
  }
  ::close(fd);
  return false;
}

}  // namespace kestrova
