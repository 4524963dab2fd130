// Preloaded into the converter by its tests: a .tsx may not be replaced, as
// one owned by another user in a sticky folder or marked immutable, so that
// its rename fails after the picture beside it was renamed into place.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  const std::size_t length = std::strlen(to);
  if (length >= 4 && std::strcmp(to + length - 4, ".tsx") == 0) {
    errno = EPERM;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_renameat, fromFolder, from, toFolder, to));
}

extern "C" int rename(const char* from, const char* to) {
  return renameat(AT_FDCWD, from, AT_FDCWD, to);
}
