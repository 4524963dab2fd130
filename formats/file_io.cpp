#include "kestrova/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "kestrova/errors.h"

namespace kestrova {
namespace {

[[noreturn]] void Fail(const std::string& path, int code) {
  throw IoError(path, code);
}

// Symbolic links followed before giving up with ELOOP, as the kernel does.
constexpr int kMaxLinks = 40;

// The folder part of a path with its final slash ("" for a bare name).
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ReadLink(const std::string& path, const std::string& reported) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) Fail(reported, errno);
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// The file that writing to path should replace: path itself, or where the
// symbolic link at path leads, following links until a name that is not one
// (which need not exist yet: a dangling link is written through, creating its
// target). Only the last part of the path is resolved here; folders on the
// way the kernel follows by itself.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    if (links == kMaxLinks) Fail(path, ELOOP);
    const std::string target = ReadLink(current, path);
    if (target.empty()) Fail(path, ENOENT);
    // A relative link is relative to the folder that holds it.
    current = target.front() == '/' ? target : FolderOf(current) + target;
  }
}

// A random name for a temporary file, short so that it fits beside a target
// whose own name is as long as the file system allows: ".kestrova-XXXXXXXX",
// or ".kestrova-<owner>-XXXXXXXX" for a write that names its owner.
std::string TemporaryName(std::string_view owner) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string name(kTemporaryPrefix);
  if (!owner.empty()) name.append(owner).push_back('-');
  for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) name += kLetters[pick(random)];
  return name;
}

// Creates the file `name` in the folder open as `folder` (AT_FDCWD: names
// then carry their folder) with O_EXCL, so that nothing already there (a
// link least of all) is ever opened; a random name is tried again while it
// is taken. Returns the descriptor and sets name to the name made.
int CreateUnique(int folder, const std::string& prefix, std::string_view owner, mode_t mode,
                 std::string& name, const std::string& reported) {
  for (int attempt = 0;; ++attempt) {
    name = prefix + TemporaryName(owner);
    const int fd =
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST || attempt == 100) Fail(reported, errno);
  }
}

// The permissions a new file gets in a folder: 0666 less the process's umask
// (or whatever a default ACL of the folder says instead), found by making an
// empty file and removing it again, since reading the umask means setting it
// for every thread meanwhile.
mode_t NewFileMode(int folder, const std::string& prefix, std::string_view owner,
                   const std::string& reported) {
  std::string name;
  const int fd = CreateUnique(folder, prefix, owner, 0666, name, reported);
  struct stat st {};
  const int result = ::fstat(fd, &st);
  const int code = errno;
  ::unlinkat(folder, name.c_str(), 0);
  ::close(fd);
  if (result != 0) Fail(reported, code);
  return static_cast<mode_t>(st.st_mode & 07777);
}

// The temporary file a write goes into, removed unless it was renamed into
// place. It is created readable by the user only, and given its final
// permissions only once every byte is written and flushed, just before the
// rename: a private file's new content is never readable by others, not even
// while it is being written.
class TemporaryFile {
 public:
  TemporaryFile(int folder, const std::string& prefix, std::string reported, std::string_view owner)
      : reported_(std::move(reported)), folder_(folder) {
    fd_ = CreateUnique(folder_, prefix, owner, 0600, path_, reported_);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(reported_, errno);
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlinkat(folder_, path_.c_str(), 0);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void Write(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      const ssize_t n = ::write(fd_, p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(reported_, errno);
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }

  void Flush() {
    if (::fsync(fd_) != 0) Fail(reported_, errno);
  }

  // Gives the file its final permissions, closes it and renames it over
  // target (a name in the same folder); returns 0 or the error that kept it
  // from being renamed, the temporary being removed again then.
  int RenameOver(const std::string& target, mode_t mode) {
    if (::fchmod(fd_, mode) != 0) return errno;
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return errno;
    if (::renameat(folder_, path_.c_str(), folder_, target.c_str()) != 0) return errno;
    committed_ = true;
    return 0;
  }

  // Whether the file at name (in the same folder) is this one.
  bool IsAt(const std::string& name) const {
    struct stat st {};
    return ::fstatat(folder_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           st.st_dev == device_ && st.st_ino == inode_;
  }

 private:
  std::string reported_;
  int folder_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// Flushes a folder's entries, so that a rename in it survives a power cut;
// returns 0 or the error that kept it from being flushed. A folder this
// process may write but not read cannot be opened for that, and a file system
// that cannot flush folders says EINVAL: neither is a failure of the write.
int SyncFolderFd(int fd) {
  const int result = ::fsync(fd);
  return result != 0 && errno != EINVAL ? errno : 0;
}

int SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES || errno == EPERM ? 0 : errno;
  const int code = SyncFolderFd(fd);
  ::close(fd);
  return code;
}

// Refuses what may not be read or replaced as a tile or variable file: a
// folder (EISDIR) and anything else that is not a regular file.
void RequireRegular(const struct stat& st, const std::string& reported) {
  if (S_ISDIR(st.st_mode)) Fail(reported, EISDIR);
  if (!S_ISREG(st.st_mode)) throw NotRegularFile(reported);
}

// What writing to a path replaces, checked before anything is written.
struct Target {
  const FileToWrite* file;
  std::string resolved;  // the path after following links
  std::string folder;    // its folder part, with the final slash
  // The permissions of the file being replaced; none for a new file.
  std::optional<mode_t> mode;
};

Target CheckTarget(const FileToWrite& file) {
  const std::string& path = file.path;
  if (path.empty()) Fail(path, ENOENT);
  Target target{&file, FollowLinks(path), {}, {}};
  target.folder = FolderOf(target.resolved);
  // A file being replaced keeps its permissions. One the user may not write
  // is not replaced, although the rename would be allowed: a file with no
  // write bit at all counts as read-only even for root, whom access() lets
  // write anything.
  struct stat st {};
  if (::stat(target.resolved.c_str(), &st) == 0) {
    RequireRegular(st, path);
    if ((st.st_mode & 0222) == 0 ||
        (::access(target.resolved.c_str(), W_OK) != 0 && errno == EACCES)) {
      throw ReadOnlyFile(path);
    }
    target.mode = static_cast<mode_t>(st.st_mode & 07777);
  } else if (errno != ENOENT) {
    Fail(path, errno);
  }
  return target;
}

// Where a target's name lives: its folder (as device and inode, however the
// folder is spelled) and the name within it.
struct Entry {
  dev_t device;
  ino_t folder;
  std::string name;
  bool operator==(const Entry&) const = default;
};

Entry EntryOf(const Target& target) {
  struct stat st {};
  if (::stat(target.folder.empty() ? "." : target.folder.c_str(), &st) != 0)
    Fail(target.file->path, errno);
  return {st.st_dev, st.st_ino, target.resolved.substr(target.folder.size())};
}

// The file a rename of a group replaced, kept under a temporary name until
// every rename of the group succeeded, so that a later failure can put it
// back. It is a second link to the file, so the file stays in place
// meanwhile; where the file system has no hard links, the file itself is
// renamed away just before it is replaced.
struct Kept {
  std::string path;
  bool movedAway = false;
};

Kept Keep(const Target& target, std::string_view owner) {
  for (int attempt = 0;; ++attempt) {
    Kept kept{target.folder + TemporaryName(owner)};
    if (::linkat(AT_FDCWD, target.resolved.c_str(), AT_FDCWD, kept.path.c_str(), 0) == 0) {
      return kept;
    }
    if (errno == EEXIST && attempt < 100) continue;
    if (errno == EEXIST || errno == ENOSPC || errno == EDQUOT || errno == EACCES ||
        errno == EROFS || errno == EIO) {
      Fail(target.file->path, errno);
    }
    // No hard links here (EPERM, EOPNOTSUPP, EMLINK...).
    kept.movedAway = true;
    return kept;
  }
}

void WriteAll(std::span<const FileToWrite> files, std::string_view owner) {
  std::vector<Target> targets;
  targets.reserve(files.size());
  for (const FileToWrite& file : files) targets.push_back(CheckTarget(file));
  // Two names for one file would leave only the later's bytes.
  if (targets.size() > 1) {
    std::vector<Entry> entries;
    for (const Target& target : targets) {
      Entry entry = EntryOf(target);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == entry) {
          throw FileError(target.file->path,
                          "It is the same file as \"" + targets[i].file->path + "\"");
        }
      }
      entries.push_back(std::move(entry));
    }
  }
  // A new file's permissions, found before anything is written.
  std::vector<mode_t> modes;
  modes.reserve(targets.size());
  for (const Target& target : targets) {
    modes.push_back(target.mode ? *target.mode
                                : NewFileMode(AT_FDCWD, target.folder, owner, target.file->path));
  }
  // Every temporary is written and flushed before the first is renamed; those
  // not renamed remove themselves, whatever fails.
  std::vector<std::unique_ptr<TemporaryFile>> temporaries;
  temporaries.reserve(targets.size());
  for (const Target& target : targets) {
    temporaries.push_back(
        std::make_unique<TemporaryFile>(AT_FDCWD, target.folder, target.file->path, owner));
    temporaries.back()->Write(target.file->bytes);
    temporaries.back()->Flush();
  }
  // The renames. In a group, what each one replaces is kept until the last
  // succeeded: when one fails, those before it are undone, so that the group
  // is new as a whole or not at all. The last file's own rename keeps nothing,
  // as nothing after it can fail.
  std::vector<std::optional<Kept>> kept(targets.size());
  const auto dropKept = [&] {
    for (const std::optional<Kept>& k : kept) {
      if (k) ::unlink(k->path.c_str());
    }
  };
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Target& target = targets[i];
    int code = 0;
    try {
      if (targets.size() > 1 && i + 1 < targets.size() && target.mode)
        kept[i] = Keep(target, owner);
    } catch (const IoError& error) {
      code = error.Code();
    }
    if (code == 0 && kept[i] && kept[i]->movedAway &&
        ::rename(target.resolved.c_str(), kept[i]->path.c_str()) != 0) {
      code = errno;
      kept[i].reset();
    }
    if (code == 0) code = temporaries[i]->RenameOver(target.resolved, modes[i]);
    if (code == 0) continue;
    // Undone from this file back to the first. A file that was new is
    // removed again, and only while it is still the one written here.
    for (std::size_t j = i + 1; j-- > 0;) {
      if (kept[j]) {
        if (j == i && !kept[j]->movedAway) {
          ::unlink(kept[j]->path.c_str());  // this target was not replaced
        } else if (::rename(kept[j]->path.c_str(), targets[j].resolved.c_str()) != 0) {
          // Left under its temporary name rather than lost.
          kept[j].reset();
          continue;
        }
        kept[j].reset();
      } else if (j < i && temporaries[j]->IsAt(targets[j].resolved)) {
        ::unlink(targets[j].resolved.c_str());
      }
    }
    Fail(target.file->path, code);
  }
  dropKept();
  // Every file is in place now: a folder that cannot be flushed takes
  // nothing back, and the others are still flushed.
  std::vector<std::string> flushed;
  std::optional<UnconfirmedWrite> unconfirmed;
  for (const Target& target : targets) {
    if (std::find(flushed.begin(), flushed.end(), target.folder) != flushed.end()) continue;
    const int code = SyncFolder(target.folder);
    if (code != 0 && !unconfirmed) unconfirmed.emplace(target.file->path, code);
    flushed.push_back(target.folder);
  }
  if (unconfirmed) throw *unconfirmed;
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string_view owner) {
  const FileToWrite file{path, bytes};
  WriteAll(std::span(&file, 1), owner);
}

void WriteFilesAtomically(std::span<const FileToWrite> files) {
  WriteAll(files, {});
}

void WritePrivateFileAt(int folder, const std::string& name, std::span<const std::uint8_t> bytes,
                        std::string_view owner, const std::string& reported) {
  if (name.empty() || name.find('/') != std::string::npos) Fail(reported, EINVAL);
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
    Fail(reported, EISDIR);
  }
  TemporaryFile temporary(folder, {}, reported, owner);
  temporary.Write(bytes);
  temporary.Flush();
  // The rename replaces whatever has the name, a link included, never what a
  // link leads to.
  if (const int code = temporary.RenameOver(name, 0600); code != 0) Fail(reported, code);
  if (const int code = SyncFolderFd(folder); code != 0) throw UnconfirmedWrite(reported, code);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

InputFile::InputFile(const std::string& path) : path_(path) {
  if (path.empty()) Fail(path, ENOENT);
  // What is not a regular file is refused before it is opened, since opening
  // some devices does something; O_NONBLOCK keeps a FIFO put in its place
  // meanwhile from holding the open up until a writer comes.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) Fail(path, errno);
  RequireRegular(st, path);
  Open(AT_FDCWD, path, 0);
}

InputFile::InputFile(int folder, const std::string& name, const std::string& reported)
    : path_(reported) {
  if (name.empty() || name.find('/') != std::string::npos) Fail(path_, EINVAL);
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) Fail(path_, errno);
  RequireRegular(st, path_);
  Open(folder, name, O_NOFOLLOW);
}

void InputFile::Open(int folder, const std::string& name, int flags) {
  fd_ = ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
  if (fd_ < 0) {
    // A link put in the file's place meanwhile.
    if (errno == ELOOP && (flags & O_NOFOLLOW) != 0) throw NotRegularFile(path_);
    Fail(path_, errno);
  }
  try {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(path_, errno);
    RequireRegular(st, path_);
    const int status = ::fcntl(fd_, F_GETFL);
    if (status < 0 || ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK) != 0) Fail(path_, errno);
    size_ = static_cast<std::uint64_t>(st.st_size);
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void InputFile::ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) const {
  while (count > 0) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) Fail(path_, EIO);
    const ssize_t n = ::pread(fd_, out, count, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(path_, errno);
    }
    if (n == 0) Fail(path_, EIO);  // the file shrank while being read
    out += n;
    offset += static_cast<std::uint64_t>(n);
    count -= static_cast<std::size_t>(n);
  }
}

std::string WrittenPath(const std::string& path) {
  return FollowLinks(path);
}

}  // namespace kestrova
