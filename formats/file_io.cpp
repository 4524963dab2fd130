#include "kestrova/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "kestrova/errors.h"

namespace kestrova {
namespace {

[[noreturn]] void Fail(const std::string& path, int code) {
  throw IoError(path, code);
}

// Removes the temporary file unless the write went through.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string target) : target_(std::move(target)) {
    const auto slash = target_.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    path_ = dir + "." + base + ".XXXXXX";
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) Fail(target_, errno);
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
        Fail(target_, errno);
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }

  void Commit(mode_t mode) {
    if (::fchmod(fd_, mode) != 0) Fail(target_, errno);
    if (::fsync(fd_) != 0) Fail(target_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(target_, errno);
    if (::rename(path_.c_str(), target_.c_str()) != 0) Fail(target_, errno);
    committed_ = true;
  }

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) Fail(path, ENOENT);
  // A file being replaced keeps its permissions; a folder is never replaced.
  mode_t mode = NewFileMode();
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Fail(path, EISDIR);
    mode = st.st_mode & 07777;
  }
  TemporaryFile temporary(path);
  temporary.Write(bytes);
  temporary.Commit(mode);
}

InputFile::InputFile(const std::string& path) : path_(path) {
  if (path.empty()) Fail(path, ENOENT);
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) Fail(path, errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int code = errno;
    ::close(fd_);
    Fail(path, code);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd_);
    Fail(path, EISDIR);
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

}  // namespace kestrova
