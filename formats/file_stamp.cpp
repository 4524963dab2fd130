/*
 * Fingerprints a file by its stat metadata plus a hash of its content, and later decides whether
 * the disk still matches. StampFile brackets the hashing with two looks at the metadata and reads
 * again when they differ. CompareWithDisk goes from cheap to costly: metadata, then size, then a
 * full StampFile. No state is kept between calls; the caller holds the stamp.
 */
#include "kestrova/file_stamp.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>

#include "kestrova/errors.h"
#include "kestrova/file_io.h"

namespace kestrova {
namespace {

// The cast comes first so the product is computed in 64 bits: 2 s and 5 ns give 2000000005.
std::int64_t Nanoseconds(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// FNV-1a, 64 bits: enough to tell one version of a file from the next.
std::uint64_t HashOf(const InputFile& file) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  std::array<std::uint8_t, 65536> buffer{};
  for (std::uint64_t offset = 0; offset < file.Size();) {
    // The last block is cut to what remains: 70000 bytes are read as 65536, then 4464.
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), file.Size() - offset));
    file.ReadAt(offset, count, buffer.data());
    for (std::size_t i = 0; i < count; ++i) {
      hash ^= buffer[i];
      hash *= 0x100000001b3u;
    }
    offset += count;
  }
  return hash;
}

// Leaves out the hash, which MetadataOf does not fill in.
bool SameMetadata(const FileStamp& a, const FileStamp& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs;
}

std::optional<FileStamp> MetadataOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // ENOTDIR means a parent in the path is not a folder, so no file can be there either.
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw IoError(path, errno);
  }
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.modifiedNs = Nanoseconds(st.st_mtim);
  stamp.changedNs = Nanoseconds(st.st_ctim);
  return stamp;
}

}  // namespace

std::optional<FileStamp> StampFile(const std::string& path) {
  std::optional<FileStamp> stamp = MetadataOf(path);
  if (!stamp) return std::nullopt;
  const InputFile file(path);
  stamp->hash = HashOf(file);
  // A write while it was read shows in the metadata: the stamp then holds
  // the newer metadata with the hash of what was read, and is taken again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<FileStamp> after = MetadataOf(path);
    if (!after) return std::nullopt;
    if (SameMetadata(*after, *stamp)) return stamp;
    const InputFile again(path);
    // This metadata predates the new read, so the next pass can detect a write during it.
    FileStamp next = *after;
    next.hash = HashOf(again);
    stamp = next;
  }
  return stamp;
}

DiskState CompareWithDisk(const std::string& path, const FileStamp& stamp) {
  try {
    const std::optional<FileStamp> now = MetadataOf(path);
    if (!now) return DiskState::Gone;
    if (SameMetadata(*now, stamp)) return DiskState::Same;
    if (now->size != stamp.size) return DiskState::Changed;
    const std::optional<FileStamp> read = StampFile(path);
    if (!read) return DiskState::Gone;
    // Size is compared again because StampFile took a fresh look; inode and times are ignored
    // here.
    return read->size == stamp.size && read->hash == stamp.hash ? DiskState::Same
                                                                : DiskState::Changed;
  } catch (const std::exception&) {
    return DiskState::Changed;
  }
}

}  // namespace kestrova
