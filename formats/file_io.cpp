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

// The temporary file a write goes into, removed unless it was renamed into
// place. Created with 0666 so that the process's umask decides a new file's
// permissions, as for any other program.
class TemporaryFile {
 public:
  TemporaryFile(const std::string& folder, std::string reported, std::string_view owner)
      : reported_(std::move(reported)) {
    for (int attempt = 0; fd_ < 0; ++attempt) {
      path_ = folder + TemporaryName(owner);
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && (errno != EEXIST || attempt == 100)) Fail(reported_, errno);
    }
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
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

  // Gives the file the mode asked for (if any), flushes it and closes it.
  void Flush(std::optional<mode_t> mode) {
    if (mode && ::fchmod(fd_, *mode) != 0) Fail(reported_, errno);
    if (::fsync(fd_) != 0) Fail(reported_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(reported_, errno);
  }

  // Renames the flushed file over target.
  void RenameOver(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) Fail(reported_, errno);
    committed_ = true;
  }

 private:
  std::string reported_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

// Flushes a folder's entries, so that a rename in it survives a power cut;
// returns 0 or the error that kept it from being flushed. A folder this
// process may write but not read cannot be opened for that, and a file system
// that cannot flush folders says EINVAL: neither is a failure of the write.
int SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES || errno == EPERM ? 0 : errno;
  const int result = ::fsync(fd);
  const int code = errno;
  ::close(fd);
  return result != 0 && code != EINVAL ? code : 0;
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
  // Every temporary is written and flushed before the first is renamed; those
  // not renamed remove themselves, whatever fails.
  std::vector<std::unique_ptr<TemporaryFile>> temporaries;
  temporaries.reserve(targets.size());
  for (const Target& target : targets) {
    temporaries.push_back(std::make_unique<TemporaryFile>(target.folder, target.file->path, owner));
    temporaries.back()->Write(target.file->bytes);
    temporaries.back()->Flush(target.mode);
  }
  for (std::size_t i = 0; i < targets.size(); ++i) temporaries[i]->RenameOver(targets[i].resolved);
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
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) Fail(path, errno);
  try {
    if (::fstat(fd_, &st) != 0) Fail(path, errno);
    RequireRegular(st, path);
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) Fail(path, errno);
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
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
