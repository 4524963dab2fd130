// What the readers and writers throw. None of them shows anything.
#pragma once

#include <stdexcept>
#include <string>

namespace kestrova {

// A failure of the operating system while reading or writing a file. what()
// is the system's own description ("No such file or directory").
class IoError : public std::runtime_error {
 public:
  IoError(std::string path, int code);
  const std::string& Path() const { return path_; }
  int Code() const { return code_; }

 private:
  std::string path_;
  int code_;
};

// A tile file whose size does not fit its tile count (or that has none).
class BadFileSize : public std::runtime_error {
 public:
  BadFileSize() : std::runtime_error("Bad file size") {}
};

// A set too large for one calculator variable.
class TooManyTiles : public std::runtime_error {
 public:
  explicit TooManyTiles(std::size_t count);
};

}  // namespace kestrova
