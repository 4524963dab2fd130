// Small file-system helpers shared by the format and converter tests.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/tile.h"

namespace kestrova::testing {

// A fresh folder under the system's temporary folder, removed with everything
// in it (whatever its permissions) when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrova-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }
  ~TempDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(dir_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(dir_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Dir() const { return dir_; }
  std::string Path(std::string_view name) const { return dir_ + "/" + std::string(name); }

 private:
  std::string dir_;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The names in a folder, sorted.
inline std::vector<std::string> ListDir(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A tile whose 64 bytes all depend on seed, so that tiles with different seeds
// differ everywhere and a shifted or swapped tile shows.
inline Tile PatternTile(unsigned seed) {
  Tile tile{};
  for (std::size_t i = 0; i < tile.size(); ++i) {
    tile[i] = static_cast<std::uint8_t>(seed * 131u + i * 7u + (seed >> 8) * 17u + 1u);
  }
  return tile;
}

inline std::vector<Tile> PatternTiles(std::size_t count, unsigned firstSeed = 0) {
  std::vector<Tile> tiles;
  tiles.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    tiles.push_back(PatternTile(firstSeed + static_cast<unsigned>(i)));
  return tiles;
}

// What RunInChild returns when the system would not let the child give up its
// privileges.
inline constexpr std::string_view kCannotDropPrivileges = "cannot drop privileges";

// Runs body in a child process and returns what it returned, or the what() of
// what it threw prefixed with "threw: ". With dropPrivileges the child first
// gives up every capability, so that file permissions bind it even when the
// tests run as root. The child's changes to process limits, signal handling
// and capabilities do not reach the test process.
inline std::string RunInChild(const std::function<std::string()>& body, bool dropPrivileges) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(fds[0]);
    std::string result;
    if (dropPrivileges) {
      __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
      __user_cap_data_struct data[2] = {};
      if (::syscall(SYS_capset, &header, data) != 0) result = kCannotDropPrivileges;
    }
    if (result.empty()) {
      try {
        result = body();
      } catch (const std::exception& error) {
        result = std::string("threw: ") + error.what();
      } catch (...) {
        result = "threw something else";
      }
    }
    const char* p = result.data();
    std::size_t left = result.size();
    while (left > 0) {
      const ssize_t n = ::write(fds[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
    result.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child did not exit normally";
  return result;
}

}  // namespace kestrova::testing
