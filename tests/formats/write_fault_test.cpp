// Failures that need a full or failing disk. This program replaces the C
// library's write(), fsync(), rename(), renameat() and linkat() with versions
// that fail on request (ENOSPC as from a full file system, EIO from a failing
// one, EPERM where a file may not be replaced or linked), so no mounting or
// privileges are needed; it is a program of its own so that no other test
// runs with the replacements. It also replaces umask(), to see that writing
// never changes the process's mask (which other threads may be using), and
// notes the permissions of every file while it is written and flushed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/file_io.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

namespace {

// What the replacements do to files other than the standard streams.
struct Faults {
  long writesBeforeFailure = -1;    // -1: never fail
  std::size_t shortWriteBytes = 0;  // >0: writes pass at most this many bytes
  int writeError = 0;
  int interruptions = 0;           // EINTR answers before the next real write
  int fsyncError = 0;              // for files
  int folderFsyncError = 0;        // for folders
  long renamesBeforeFailure = -1;  // -1: never fail
  long failingRename = -1;         // the one rename that fails; -1: none
  int renameError = 0;
  int linkError = 0;  // for every hard link
  int renamesSeen = 0;
  int writesSeen = 0;
  int folderFsyncs = 0;
  int umaskCalls = 0;
  // The permission bits of the files written to or flushed, together.
  mode_t modesWhileWritten = 0;
  // What the folder held when it was flushed.
  std::vector<std::string> entriesAtFolderFsync{};
  std::string folder{};  // the folder whose entries are recorded
};

Faults faults;

bool IsFolder(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

void NoteMode(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) faults.modesWhileWritten |= st.st_mode & 07777;
}

bool RenameFails() {
  const int seen = faults.renamesSeen++;
  return (faults.renamesBeforeFailure >= 0 && seen >= faults.renamesBeforeFailure) ||
         seen == faults.failingRename;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
  if (fd > 2) {
    NoteMode(fd);
    if (faults.interruptions > 0) {
      --faults.interruptions;
      errno = EINTR;
      return -1;
    }
    if (faults.writesBeforeFailure >= 0 && faults.writesSeen++ >= faults.writesBeforeFailure) {
      errno = faults.writeError;
      return -1;
    }
    if (faults.shortWriteBytes > 0 && count > faults.shortWriteBytes) {
      count = faults.shortWriteBytes;
    }
  }
  return ::syscall(SYS_write, fd, buffer, count);
}

extern "C" int fsync(int fd) {
  if (IsFolder(fd)) {
    ++faults.folderFsyncs;
    if (!faults.folder.empty())
      faults.entriesAtFolderFsync = kestrova::testing::ListDir(faults.folder);
    if (faults.folderFsyncError != 0) {
      errno = faults.folderFsyncError;
      return -1;
    }
  } else {
    NoteMode(fd);
    if (faults.fsyncError != 0) {
      errno = faults.fsyncError;
      return -1;
    }
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  if (RenameFails()) {
    errno = faults.renameError;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_renameat, fromFolder, from, toFolder, to));
}

extern "C" int rename(const char* from, const char* to) {
  return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  if (faults.linkError != 0) {
    errno = faults.linkError;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

extern "C" mode_t umask(mode_t mask) {
  ++faults.umaskCalls;
  return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace kestrova {
namespace {

using testing::ListDir;
using testing::PatternTiles;
using testing::ReadBytes;
using testing::TempDir;

class WriteFault : public ::testing::Test {
 protected:
  void TearDown() override { faults = Faults{}; }
};

TEST_F(WriteFault, FailedWriteKeepsThePreviousFile) {
  struct Case {
    const char* what;
    Faults faults;
    const char* message;
  };
  const Case cases[] = {
      {"disk full at once",
       {.writesBeforeFailure = 0, .writeError = ENOSPC},
       "No space left on device"},
      // A disk that fills up part way: a short write, then the error.
      {"disk full part way",
       {.writesBeforeFailure = 2, .shortWriteBytes = 100, .writeError = ENOSPC},
       "No space left on device"},
      {"disk error on write",
       {.writesBeforeFailure = 1, .shortWriteBytes = 64, .writeError = EIO},
       "Input/output error"},
      {"disk full found at flush", {.fsyncError = ENOSPC}, "No space left on device"},
      {"disk error at flush", {.fsyncError = EIO}, "Input/output error"},
  };
  for (const Case& c : cases) {
    for (bool variable : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (variable ? ", variable file" : ", tile file"));
      TempDir dir;
      const std::string path = dir.Path("doc");
      auto write = [&](const std::vector<Tile>& tiles) {
        if (variable) {
          WriteVariableFile(path, kSignatureTI92Plus, "doc", tiles);
        } else {
          WriteTileFile(path, "doc", tiles);
        }
      };
      write(PatternTiles(3));
      const std::vector<std::uint8_t> before = ReadBytes(path);

      faults = c.faults;
      try {
        write(PatternTiles(20, 50));
        ADD_FAILURE() << "written";
      } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), c.message);
        EXPECT_EQ(error.Path(), path);
      }
      faults = Faults{};

      EXPECT_EQ(ReadBytes(path), before);
      EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"doc"});
    }
  }
}

// The rename is flushed by flushing the folder afterwards. When that fails
// the new file is already in place: the caller hears that it was written but
// may not survive a power cut (UnconfirmedWrite), not that it failed.
TEST_F(WriteFault, FlushesTheFolderAfterTheRename) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replacing" : "new file");
    TempDir dir;
    const std::string path = dir.Path("doc.t16");
    if (replace) WriteTileFile(path, "old", PatternTiles(1));
    const std::vector<Tile> tiles = PatternTiles(3, 8);
    faults.folderFsyncs = 0;
    faults.folder = dir.Dir();
    WriteTileFile(path, "doc", tiles);
    const Faults seen = faults;
    faults = Faults{};
    EXPECT_EQ(seen.folderFsyncs, 1);
    EXPECT_EQ(seen.entriesAtFolderFsync, std::vector<std::string>{"doc.t16"});
    EXPECT_EQ(ReadBytes(path), EncodeTileFile("doc", tiles));
  }

  struct Case {
    int error;
    const char* message;  // nullptr: not a failure
  };
  // EINVAL: a file system that cannot flush folders.
  for (const Case& c : {Case{EIO, "Input/output error"}, Case{ENOSPC, "No space left on device"},
                        Case{EINVAL, nullptr}}) {
    SCOPED_TRACE(c.error);
    TempDir dir;
    const std::string path = dir.Path("doc.89z");
    WriteVariableFile(path, kSignatureTI89, "old", PatternTiles(1));
    const std::vector<Tile> tiles = PatternTiles(2, 4);
    faults.folderFsyncError = c.error;
    try {
      WriteVariableFile(path, kSignatureTI89, "doc", tiles);
      EXPECT_EQ(c.message, nullptr) << "no error";
    } catch (const UnconfirmedWrite& error) {
      ASSERT_NE(c.message, nullptr) << error.what();
      EXPECT_STREQ(error.what(), c.message);
      EXPECT_EQ(error.Code(), c.error);
      EXPECT_EQ(error.Path(), path);
    }
    faults = Faults{};
    EXPECT_EQ(ReadBytes(path), EncodeVariableFile(kSignatureTI89, "doc", tiles));
    EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"doc.89z"});
  }

  // A group in two folders: both are flushed although the first fails, and
  // the first file of that folder is named.
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.Path("sub").c_str(), 0700), 0);
  const std::vector<std::uint8_t> picture = {'p'}, tileset = {'t'};
  const std::vector<FileToWrite> files = {{dir.Path("sub/set.png"), picture},
                                          {dir.Path("set.tsx"), tileset}};
  faults.folderFsyncError = EIO;
  try {
    WriteFilesAtomically(files);
    ADD_FAILURE() << "no error";
  } catch (const UnconfirmedWrite& error) {
    EXPECT_EQ(error.Path(), files[0].path);
  }
  const int flushes = faults.folderFsyncs;
  faults = Faults{};
  EXPECT_EQ(flushes, 2);
  EXPECT_EQ(ReadBytes(files[0].path), picture);
  EXPECT_EQ(ReadBytes(files[1].path), tileset);
}

// A new file's permissions come from the umask without the umask being read
// by setting it (which changes it for every thread meanwhile).
TEST_F(WriteFault, LeavesTheUmaskAlone) {
  TempDir dir;
  const mode_t previous = ::umask(027);
  faults.umaskCalls = 0;
  WriteTileFile(dir.Path("new.t16"), "new", PatternTiles(1));
  WriteTileFile(dir.Path("new.t16"), "new", PatternTiles(2));
  WriteVariableFile(dir.Path("new.89z"), kSignatureTI89, "new", PatternTiles(1));
  const int calls = faults.umaskCalls;
  ::umask(previous);
  EXPECT_EQ(calls, 0);
  for (const char* name : {"new.t16", "new.89z"}) {
    struct stat st {};
    ASSERT_EQ(::stat(dir.Path(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << name;
  }
}

TEST_F(WriteFault, ShortAndInterruptedWritesStillWriteEverything) {
  struct Case {
    const char* what;
    Faults faults;
  };
  const Case cases[] = {
      {"one byte at a time", {.shortWriteBytes = 1}},
      {"odd pieces", {.shortWriteBytes = 37}},
      {"interrupted", {.interruptions = 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::vector<Tile> tiles = PatternTiles(5, 3);
    faults = c.faults;
    WriteTileFile(dir.Path("a.t16"), "pieces", tiles);
    WriteVariableFile(dir.Path("a.89z"), kSignatureTI89, "pieces", tiles);
    faults = Faults{};
    EXPECT_EQ(ReadBytes(dir.Path("a.t16")), EncodeTileFile("pieces", tiles));
    EXPECT_EQ(ReadBytes(dir.Path("a.89z")), EncodeVariableFile(kSignatureTI89, "pieces", tiles));
  }
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Two files written as a group: one that cannot be written, flushed or
// renamed leaves neither new. When the second rename fails after the first
// succeeded (a tileset that may not be replaced, a folder changed meanwhile),
// the first file is put back as it was, or removed when it was new, and no
// temporary nor kept copy is left. Where the file system has no hard links,
// what the first replaced is renamed away instead, and back.
TEST_F(WriteFault, AGroupIsWrittenWholeOrNotAtAll) {
  struct Case {
    const char* what;
    Faults faults;
    std::size_t failing;  // the file the error names
    const char* message;
  };
  const Case cases[] = {
      {"disk full on the second",
       {.writesBeforeFailure = 1, .writeError = ENOSPC},
       1,
       "No space left on device"},
      {"disk error at flush", {.fsyncError = EIO}, 0, "Input/output error"},
      {"second rename fails",
       {.failingRename = 1, .renameError = EPERM},
       1,
       "Operation not permitted"},
      {"first rename fails", {.failingRename = 0, .renameError = EIO}, 0, "Input/output error"},
      // Renames when the old picture is moved away: it, the new picture,
      // then the new tileset.
      {"second rename fails without hard links",
       {.failingRename = 2, .renameError = EPERM, .linkError = EPERM},
       1,
       "Operation not permitted"},
      {"first rename fails without hard links",
       {.failingRename = 1, .renameError = EIO, .linkError = EOPNOTSUPP},
       0,
       "Input/output error"},
  };
  const auto text = [](std::string_view t) {
    return std::vector<std::uint8_t>(t.begin(), t.end());
  };
  for (const Case& c : cases) {
    for (bool existing : {false, true}) {
      // New files keep nothing, with or without hard links.
      if (c.faults.linkError != 0 && !existing) continue;
      SCOPED_TRACE(std::string(c.what) + (existing ? ", replacing" : ", new files"));
      TempDir dir;
      const std::vector<FileToWrite> files = {{dir.Path("set.png"), BytesOf("new picture")},
                                              {dir.Path("set.tsx"), BytesOf("new tileset")}};
      struct stat before {};
      if (existing) {
        testing::WriteBytes(files[0].path, BytesOf("old picture"));
        testing::WriteBytes(files[1].path, BytesOf("old tileset"));
        ASSERT_EQ(::chmod(files[0].path.c_str(), 0640), 0);
        ASSERT_EQ(::stat(files[0].path.c_str(), &before), 0);
      }
      faults = c.faults;
      try {
        WriteFilesAtomically(files);
        ADD_FAILURE() << "written";
      } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), c.message);
        EXPECT_EQ(error.Path(), files[c.failing].path);
      }
      faults = Faults{};
      const std::vector<std::string> names =
          existing ? std::vector<std::string>{"set.png", "set.tsx"} : std::vector<std::string>{};
      EXPECT_EQ(ListDir(dir.Dir()), names);
      if (existing) {
        EXPECT_EQ(ReadBytes(files[0].path), text("old picture"));
        EXPECT_EQ(ReadBytes(files[1].path), text("old tileset"));
        // The very file, with its permissions and a single name again.
        struct stat after {};
        ASSERT_EQ(::stat(files[0].path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_nlink, 1u);
      }
    }
  }

  // Without hard links a group that is written keeps nothing either.
  TempDir dir;
  testing::WriteBytes(dir.Path("set.png"), BytesOf("old picture"));
  const std::vector<FileToWrite> files = {{dir.Path("set.png"), BytesOf("new picture")},
                                          {dir.Path("set.tsx"), BytesOf("new tileset")}};
  faults.linkError = EPERM;
  WriteFilesAtomically(files);
  faults = Faults{};
  EXPECT_EQ(ListDir(dir.Dir()), (std::vector<std::string>{"set.png", "set.tsx"}));
  EXPECT_EQ(ReadBytes(files[0].path), text("new picture"));
}

// A file's new content is readable by no one but the user until it is
// complete: the temporary is 0600 while it is written and flushed, whatever
// the permissions it ends with (those of the file it replaces, or 0666 less
// the umask for a new one).
TEST_F(WriteFault, TheNewContentIsPrivateUntilTheRename) {
  const mode_t mask = ::umask(022);
  struct Case {
    std::optional<mode_t> before;  // none: a new file
    mode_t after;
  };
  for (const Case& c : {Case{0600, 0600}, Case{0644, 0644}, Case{0666, 0666}, Case{0604, 0604},
                        Case{std::nullopt, 0644}}) {
    SCOPED_TRACE(c.before ? *c.before : 0);
    TempDir dir;
    const std::string path = dir.Path("doc.t16");
    if (c.before) {
      WriteTileFile(path, "old", PatternTiles(1));
      ASSERT_EQ(::chmod(path.c_str(), *c.before), 0);
    }
    faults.modesWhileWritten = 0;
    WriteTileFile(path, "doc", PatternTiles(3));
    const mode_t seen = faults.modesWhileWritten;
    faults = Faults{};
    EXPECT_EQ(seen, 0600u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after);
  }
  ::umask(mask);
}

}  // namespace
}  // namespace kestrova
