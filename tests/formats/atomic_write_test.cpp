// Writing goes through a temporary file beside the target that is renamed over
// it, so a failure leaves the previous file exactly as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/file_io.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

namespace kestrova {
namespace {

using testing::ListDir;
using testing::PatternTiles;
using testing::ReadBytes;
using testing::RunInChild;
using testing::TempDir;

// The two ways the program writes a document.
struct Writer {
  const char* what;
  std::function<void(const std::string&, const std::vector<Tile>&)> write;
};

const Writer kWriters[] = {
    {"tile file", [](const std::string& path,
                     const std::vector<Tile>& tiles) { WriteTileFile(path, "tiles", tiles); }},
    {"variable file",
     [](const std::string& path, const std::vector<Tile>& tiles) {
       WriteVariableFile(path, kSignatureTI89, "tiles", tiles);
     }},
};

// True when the folder holds a file whose name begins like the temporary
// files written beside `base`.
bool HasTemporaryFor(const std::string& dir, const std::string& base) {
  for (const std::string& name : ListDir(dir)) {
    if (name.rfind("." + base, 0) == 0) return true;
  }
  return false;
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNothingElse) {
  TempDir dir;
  const std::string path = dir.Path("doc.t16");
  WriteTileFile(path, "first", PatternTiles(3));
  const std::vector<Tile> tiles = PatternTiles(2, 100);
  WriteTileFile(path, "second", tiles);
  EXPECT_EQ(ReadBytes(path), EncodeTileFile("second", tiles));
  EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"doc.t16"});
}

TEST(AtomicWrite, WritesBesideARelativePath) {
  TempDir dir;
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.Dir());
  const std::vector<Tile> tiles = PatternTiles(1);
  WriteTileFile("here.t16", "here", tiles);
  std::filesystem::current_path(previous);
  EXPECT_EQ(ReadBytes(dir.Path("here.t16")), EncodeTileFile("here", tiles));
  EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"here.t16"});
}

TEST(AtomicWrite, ReportsAMissingFolderOrAFolderInTheWay) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.what);
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.Path("taken").c_str(), 0755), 0);
    testing::WriteBytes(dir.Path("taken/inside"), std::vector<std::uint8_t>{1, 2, 3});
    struct Case {
      std::string path;
      int code;
      const char* message;
    };
    const Case cases[] = {
        {dir.Path("absent/doc.t16"), ENOENT, "No such file or directory"},
        {dir.Path("taken"), EISDIR, "Is a directory"},
        {"", ENOENT, "No such file or directory"},
    };
    for (const Case& c : cases) {
      try {
        writer.write(c.path, PatternTiles(2));
        ADD_FAILURE() << c.path << " was written";
      } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), c.message) << c.path;
        EXPECT_EQ(error.Code(), c.code) << c.path;
      }
    }
    EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"taken"});
    EXPECT_EQ(ListDir(dir.Path("taken")), std::vector<std::string>{"inside"});
    EXPECT_EQ(ReadBytes(dir.Path("taken/inside")), (std::vector<std::uint8_t>{1, 2, 3}));
  }
}

// A failed write, run in a child process whose limits and privileges the
// case sets, must leave the previous file as it was and no temporary file.
TEST(AtomicWrite, FailureKeepsThePreviousFile) {
  struct Case {
    const char* what;
    std::function<void(const std::string& dir)> prepare;  // runs in the child
    bool dropPrivileges;
    const char* message;
  };
  const Case cases[] = {
      {"folder that cannot be written",
       [](const std::string& dir) {
         if (::chmod(dir.c_str(), 0555) != 0) throw std::runtime_error("chmod failed");
       },
       true, "Permission denied"},
      {"file size limit",
       [](const std::string&) {
         // The limit makes a write past 4 KiB fail with EFBIG instead of
         // raising SIGXFSZ.
         ::signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{4096, RLIM_INFINITY};
         if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
       },
       false, "File too large"},
  };
  bool skipped = false;
  for (const Writer& writer : kWriters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(writer.what) + ", " + c.what);
      TempDir dir;
      const std::string path = dir.Path("doc");
      writer.write(path, PatternTiles(2));
      const std::vector<std::uint8_t> before = ReadBytes(path);

      // 100 tiles take over 6 KiB in either format.
      const std::string result = RunInChild(
          [&] {
            c.prepare(dir.Dir());
            writer.write(path, PatternTiles(100, 9));
            return std::string("written");
          },
          c.dropPrivileges);
      ::chmod(dir.Dir().c_str(), 0755);
      if (result == testing::kCannotDropPrivileges) {
        skipped = true;
        continue;
      }

      EXPECT_EQ(result, std::string("threw: ") + c.message);
      EXPECT_EQ(ReadBytes(path), before);
      EXPECT_FALSE(HasTemporaryFor(dir.Dir(), "doc"));
      EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"doc"});
    }
  }
  if (skipped)
    GTEST_SKIP() << "the read-only folder was not tried: " << testing::kCannotDropPrivileges;
}

TEST(AtomicWrite, ReplacingAFileKeepsItsPermissions) {
  for (mode_t mode : {0600, 0640, 0444, 0755, 0604}) {
    TempDir dir;
    const std::string path = dir.Path("doc.89z");
    WriteDocument(path, FileFormat::TI89, "old", PatternTiles(1));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    WriteDocument(path, FileFormat::TI89, "new", PatternTiles(2));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(ReadBytes(path), EncodeVariableFile(kSignatureTI89, "new", PatternTiles(2)));
  }
}

TEST(AtomicWrite, NewFileFollowsTheUmask) {
  TempDir dir;
  for (mode_t mask : {022, 077, 027}) {
    const std::string path = dir.Path("new" + std::to_string(mask) + ".t16");
    const mode_t previous = ::umask(mask);
    WriteTileFile(path, "new", PatternTiles(1));
    ::umask(previous);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
  }
}

}  // namespace
}  // namespace kestrova
