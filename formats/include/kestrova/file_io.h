// Whole-file reads and atomic writes, reporting failures as IoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrova {

// Writes bytes into a temporary file beside path, flushes it to disk and
// renames it over path. On failure the previous file is untouched and the
// temporary is gone.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// An open file for reading that closes itself.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::uint64_t Size() const { return size_; }
  // Reads exactly count bytes at offset into out.
  void ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) const;

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace kestrova
