// A disk that fails on request: write() and fsync() fail once, for a file in
// the soak's folder, while a fault is armed.
#pragma once

#include <atomic>
#include <string>

namespace kestrova::soak {

struct DiskFault {
  std::atomic<bool> armed{false};
  bool atFsync = false;
  int error = 0;
  std::atomic<bool> fired{false};
  std::string folder;  // with its final slash
};

extern DiskFault diskFault;

}  // namespace kestrova::soak
