// What a file on disk was at one moment, to tell later whether another
// program has changed it since.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestrova {

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // the content's last change, in ns
  std::int64_t changedNs = 0;   // the inode's last change (ctime), in ns
  std::uint64_t hash = 0;       // of the whole content
};

// The stamp of the regular file at path (through links); nullopt when there
// is no file there. Anything that is not a regular file is refused as the
// readers refuse it (NotRegularFile, IoError EISDIR) without waiting on it;
// other failures throw IoError.
std::optional<FileStamp> StampFile(const std::string& path);

enum class DiskState {
  Same,     // the file holds what the stamp says
  Changed,  // other content, or a file that cannot be looked at any more
  Gone,     // no file there
};

// Compares the file at path with a stamp taken earlier. The content is read
// only when the file's metadata moved: a file whose inode, size and both
// times are as they were holds what it held (no program sets ctime), and one
// touched or replaced with the same bytes is the Same.
DiskState CompareWithDisk(const std::string& path, const FileStamp& stamp);

}  // namespace kestrova
