// The soak's own write() and fsync(), which stand in for the C library's in
// this program and fail as the armed fault asks.
#include "disk_fault.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kestrova::soak {

DiskFault diskFault;

namespace {

bool InSoakFolder(int fd) {
  if (diskFault.folder.empty()) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return std::strncmp(target, diskFault.folder.c_str(), diskFault.folder.size()) == 0;
}

// Fires the armed fault for fd when it is due; true when the call must fail.
bool FaultFires(int fd, bool isFsync) {
  if (fd <= 2 || !diskFault.armed.load() || diskFault.atFsync != isFsync) return false;
  if (!InSoakFolder(fd)) return false;
  bool expected = true;
  if (!diskFault.armed.compare_exchange_strong(expected, false)) return false;
  diskFault.fired = true;
  return true;
}

}  // namespace
}  // namespace kestrova::soak

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
  if (kestrova::soak::FaultFires(fd, false)) {
    errno = kestrova::soak::diskFault.error;
    return -1;
  }
  return ::syscall(SYS_write, fd, buffer, count);
}

extern "C" int fsync(int fd) {
  if (kestrova::soak::FaultFires(fd, true)) {
    errno = kestrova::soak::diskFault.error;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}
