// What every fuzz target needs: a check that stops the run, and the file the
// readers read, one in memory made once and rewritten for each input,
// reached by its /proc/self/fd path (which has no extension).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kestrova::fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

struct MemoryFile {
  int fd = -1;
  std::string path;
};

inline const MemoryFile& Input() {
  static const MemoryFile input = [] {
    MemoryFile made;
    made.fd = ::memfd_create("kestrova-fuzz", MFD_CLOEXEC);
    Check(made.fd >= 0);
    made.path = "/proc/self/fd/" + std::to_string(made.fd);
    return made;
  }();
  return input;
}

inline void Rewrite(const MemoryFile& file, const std::uint8_t* data, std::size_t size) {
  Check(::ftruncate(file.fd, 0) == 0);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(file.fd, data + done, size - done, static_cast<off_t>(done));
    Check(n > 0);
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace kestrova::fuzz
