// What the picture tests share: running the other programs that make and
// read pictures (ImageMagick, Tiled), reading their PPM output, and the
// pictures and tiles the tests compare.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/tile.h"

extern char** environ;

namespace kestrova::testing {

// The programs the build found (see tests/pictures/CMakeLists.txt); a name
// CMake could not find ends in -NOTFOUND.
inline bool Found(std::string_view program) {
  return !program.empty() && !program.ends_with("-NOTFOUND") &&
         ::access(std::string(program).c_str(), X_OK) == 0;
}

#define ASSERT_PROGRAM(program, package)              \
  ASSERT_TRUE(::kestrova::testing::Found(program))    \
      << "the program " #program " (package " package \
         ") was not found when the build "            \
         "was configured; install it and configure again"

struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out, err;
};

// Runs the program with args (args[0] is the program's path) and the test's
// environment plus `environment` ("NAME=value", replacing the same names),
// collecting what it writes.
inline ProgramRun RunProgram(const std::vector<std::string>& args,
                             const std::vector<std::string>& environment = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& own : environment) {
      const auto eq = own.find('=');
      if (entry.substr(0, eq + 1) == std::string_view(own).substr(0, eq + 1)) replaced = true;
    }
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  ProgramRun run;
  if (spawned != 0) {
    ::close(out[0]);
    ::close(err[0]);
    run.err = "could not start " + args[0] + ": " + std::strerror(spawned);
    return run;
  }
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The command line, for messages.
inline std::string Joined(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
  return line;
}

// An 8-bit RGB picture, as ImageMagick writes it to "ppm:-".
struct Rgb8Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row

  Rgb At(int x, int y) const {
    const std::size_t at = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x));
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

// Reads a binary PPM (P6) with a maximum of 255; throws on anything else.
inline Rgb8Picture ParsePpm(const std::string& bytes) {
  std::size_t at = 0;
  auto token = [&] {
    for (;;) {
      while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
      if (at < bytes.size() && bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
        continue;
      }
      break;
    }
    const std::size_t start = at;
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    return bytes.substr(start, at - start);
  };
  if (token() != "P6") throw std::runtime_error("not a binary PPM");
  Rgb8Picture picture;
  picture.width = std::stoi(token());
  picture.height = std::stoi(token());
  if (token() != "255") throw std::runtime_error("not an 8-bit PPM");
  ++at;  // the one whitespace byte before the pixels
  const std::size_t size =
      3 * static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  if (bytes.size() - at != size) throw std::runtime_error("PPM of the wrong size");
  picture.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  return picture;
}

// A picture described pixel by pixel in the four grays (or any colour), which
// the tests write as PPM or PAM for ImageMagick to turn into other formats.
struct RgbaPixel {
  std::uint8_t r, g, b, a;
};

inline std::string PamBytes(int width, int height, const std::vector<RgbaPixel>& pixels) {
  std::string bytes = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                      "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  for (const RgbaPixel& p : pixels) {
    bytes += static_cast<char>(p.r);
    bytes += static_cast<char>(p.g);
    bytes += static_cast<char>(p.b);
    bytes += static_cast<char>(p.a);
  }
  return bytes;
}

inline std::string PpmBytes(int width, int height, const std::vector<RgbaPixel>& pixels) {
  std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (const RgbaPixel& p : pixels) {
    bytes += static_cast<char>(p.r);
    bytes += static_cast<char>(p.g);
    bytes += static_cast<char>(p.b);
  }
  return bytes;
}

inline RgbaPixel Opaque(ColorIndex color) {
  const Rgb& rgb = Palette[color & 3u];
  return {rgb.r, rgb.g, rgb.b, 255};
}

// The colour of pixel (x, y) of a sheet of tiles in `columns` columns at
// `scale`: the tile's pixel, or white past the last tile.
inline Rgb SheetPixel(const std::vector<Tile>& tiles, int columns, int scale, int x, int y) {
  const int cell = kTileSide * scale;
  const auto index = static_cast<std::size_t>((y / cell) * columns + x / cell);
  if (index >= tiles.size()) return Palette[0];
  return Palette[GetPixel(tiles[index], (x % cell) / scale, (y % cell) / scale)];
}

// Picture headers built byte by byte, for sizes no real picture of a test
// could have.
inline std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    crc ^= static_cast<std::uint8_t>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::string BigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

inline std::string LittleEndian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

inline std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  return BigEndian32(static_cast<std::uint32_t>(data.size())) + body + BigEndian32(Crc32(body));
}

// A PNG of a gray picture of that size whose pixel data is an empty zlib
// stream: the header is whole, the pixels are missing.
inline std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  return "\x89PNG\r\n\x1a\n" +
         PngChunk("IHDR", BigEndian32(width) + BigEndian32(height) +
                              std::string("\x08\x00\x00\x00\x00", 5)) +
         PngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
         PngChunk("IEND", "");
}

// A 24-bit BMP header of that size, with no pixels.
inline std::string BmpHeader(std::uint32_t width, std::uint32_t height) {
  return "BM" + LittleEndian(54, 4) + LittleEndian(0, 4) + LittleEndian(54, 4) +
         LittleEndian(40, 4) + LittleEndian(width, 4) + LittleEndian(height, 4) +
         LittleEndian(1, 2) + LittleEndian(24, 2) + LittleEndian(0, 4) + LittleEndian(0, 4) +
         LittleEndian(2835, 4) + LittleEndian(2835, 4) + LittleEndian(0, 4) + LittleEndian(0, 4);
}

// A GIF whose screen and only image are that size, with an empty image.
inline std::string GifHeader(std::uint32_t width, std::uint32_t height) {
  return "GIF89a" + LittleEndian(width, 2) + LittleEndian(height, 2) +
         std::string("\x80\x00\x00", 3) + std::string(6, '\0') + "," + LittleEndian(0, 4) +
         LittleEndian(width, 2) + LittleEndian(height, 2) + std::string("\x00\x02\x00;", 4);
}

}  // namespace kestrova::testing
