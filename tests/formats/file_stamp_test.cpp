#include "kestrova/file_stamp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/file_io.h"

namespace kestrova {
namespace {

using testing::TempDir;
using testing::WriteBytes;

std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t first) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i * 7);
  return bytes;
}

// Sets a file's modification time, as cp -p or a touch would.
void SetModified(const std::string& path, std::int64_t seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileStamp, TellsAnotherProgramsChangesFromTheSameBytes) {
  TempDir dir;
  const std::string path = dir.Path("tiles.89z");
  const std::vector<std::uint8_t> original = Bytes(100'000, 3);
  WriteBytes(path, original);
  SetModified(path, 1'000'000);
  const auto stamp = StampFile(path);
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->size, original.size());
  EXPECT_EQ(CompareWithDisk(path, *stamp), DiskState::Same);

  // One byte changed in place, with the same size and modification time
  // put back: only the content tells.
  std::vector<std::uint8_t> edited = original;
  edited[70'000] ^= 1;
  WriteBytes(path, edited);
  SetModified(path, 1'000'000);
  EXPECT_EQ(CompareWithDisk(path, *stamp), DiskState::Changed);

  // The same bytes again, written by an atomic replace (a new inode and
  // times): the file holds what it held.
  WriteFileAtomically(path, original);
  EXPECT_EQ(CompareWithDisk(path, *stamp), DiskState::Same);

  // Touched only.
  SetModified(path, 2'000'000);
  EXPECT_EQ(CompareWithDisk(path, *stamp), DiskState::Same);

  // Other bytes, another size.
  WriteFileAtomically(path, Bytes(10, 1));
  EXPECT_EQ(CompareWithDisk(path, *stamp), DiskState::Changed);

  std::filesystem::remove(path);
  EXPECT_EQ(CompareWithDisk(path, *stamp), DiskState::Gone);
  EXPECT_FALSE(StampFile(path));
}

TEST(FileStamp, RefusesWhatIsNotARegularFileWithoutWaiting) {
  TempDir dir;
  const std::string fifo = dir.Path("pipe.t16");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(StampFile(fifo), NotRegularFile);
  EXPECT_THROW(StampFile(dir.Dir()), FileError);

  // A file that became a FIFO is no longer the file the stamp describes.
  const std::string path = dir.Path("tiles.t16");
  WriteBytes(path, Bytes(74, 0));
  const auto stamp = StampFile(path);
  ASSERT_TRUE(stamp);
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(CompareWithDisk(path, *stamp), DiskState::Changed);
}

}  // namespace
}  // namespace kestrova
