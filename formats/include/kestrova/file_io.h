// Whole-file reads and atomic writes. Every failure names the path it was
// given (FileError::Path()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// How the temporary files of a write are named: the prefix, then (for a
// write that names its owner) the owner and '-', then kTemporaryRandomLength
// random letters and digits.
inline constexpr std::string_view kTemporaryPrefix = ".kestrova-";
inline constexpr std::size_t kTemporaryRandomLength = 8;

// Writes bytes into a temporary file in the target's folder, flushes it to
// disk, renames it over the target and flushes the folder. On failure before
// the rename the previous file is untouched and the temporary is gone. When
// only the folder cannot be flushed, the new file is in place and
// UnconfirmedWrite says that the system could not confirm it is on disk.
//
// The target is the file a symbolic link at path leads to (through any number
// of links), so the link stays a link. An existing target is refused when it
// is a folder (IoError EISDIR), not a regular file (NotRegularFile) or not
// writable by this process (ReadOnlyFile; a file with no write permission bit
// at all counts as read-only even for a privileged process). A replaced file
// keeps its permission bits; a new one gets 0666 less the process's umask.
// The temporary is readable by the user only until every byte is written and
// flushed: it gets those permissions just before the rename.
//
// The temporary is ".kestrova-XXXXXXXX", or ".kestrova-<owner>-XXXXXXXX"
// when owner is given: one left behind by a process that was killed can then
// be told apart from one that a running writer is still writing.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string_view owner = {});

// One file of a group that WriteFilesAtomically writes.
struct FileToWrite {
  std::string path;
  std::span<const std::uint8_t> bytes;
};

// Writes several files together, each as WriteFileAtomically writes one, so
// that a failure leaves either all of them or none of them new: every target
// is checked first (as WriteFileAtomically checks its own), then every
// temporary is written and flushed, and only then are the temporaries renamed
// over their targets, in the order given, and the folders flushed (every
// one of them, even after one that cannot be: UnconfirmedWrite names the
// first file of the first such folder). A failure
// before the renames leaves every target as it was and no temporary. Two
// paths that lead to the same file (the same name in the same folder, after
// following links) are refused with a FileError naming the later one.
//
// A rename that fails after an earlier one succeeded (which only a change to
// the folder made meanwhile by someone else can cause, or a file that may not
// be replaced although it looked writable) undoes those before it: each file
// they replaced was kept under a temporary name until the last rename
// succeeded and is put back, and a file that was new is removed again, so
// the group is still new as a whole or not at all. List a file that others
// refer to before them (a picture before the tileset that names it), so that
// a file never names one that is not there, even for a moment.
void WriteFilesAtomically(std::span<const FileToWrite> files);

// Writes bytes as the file `name` in the folder open as `folder` (a
// descriptor), for a file only the user may read: a folder of the program's
// own, whose checks were made on that descriptor. Written as
// WriteFileAtomically writes, through a temporary made with O_EXCL (so never
// through a link) and readable by the user only, as the file is (0600). What
// has the name already is replaced, never followed: a symbolic link there is
// replaced by the file; a folder is refused (IoError EISDIR). Errors name
// `reported`.
void WritePrivateFileAt(int folder, const std::string& name, std::span<const std::uint8_t> bytes,
                        std::string_view owner, const std::string& reported);

// True when both paths lead (through any links) to one existing file: the
// same device and inode, however each path is spelled. False when either is
// missing or cannot be looked at.
bool IsSameFile(const std::string& a, const std::string& b);

// The file a write to path replaces: path itself, or where the symbolic
// links at path lead (the last part of the path only; a dangling link leads
// to the file it would create). Throws IoError for a loop of links.
std::string WrittenPath(const std::string& path);

// An open regular file for reading that closes itself. A folder is refused
// with IoError EISDIR, anything else that is not a regular file (a FIFO, a
// device, a socket) with NotRegularFile, without waiting on it.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  // The file `name` in the folder open as `folder`, never through a link: a
  // link there is refused with NotRegularFile. Errors name `reported`.
  InputFile(int folder, const std::string& name, const std::string& reported);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::uint64_t Size() const { return size_; }
  // Reads exactly count bytes at offset into out.
  void ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) const;

 private:
  void Open(int folder, const std::string& name, int flags);
  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace kestrova
