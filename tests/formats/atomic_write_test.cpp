// Writing goes through a temporary file beside the target that is renamed over
// it, so a failure leaves the previous file exactly as it was; what must not be
// replaced (a read-only file, a FIFO, a device) is refused before that.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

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

// The two ways the program writes a document, and the bytes each writes.
struct Writer {
  const char* what;
  std::function<void(const std::string&, const std::vector<Tile>&)> write;
  std::function<std::vector<std::uint8_t>(const std::vector<Tile>&)> encode;
};

const Writer kWriters[] = {
    {"tile file",
     [](const std::string& path, const std::vector<Tile>& tiles) {
       WriteTileFile(path, "tiles", tiles);
     },
     [](const std::vector<Tile>& tiles) { return EncodeTileFile("tiles", tiles); }},
    {"variable file",
     [](const std::string& path, const std::vector<Tile>& tiles) {
       WriteVariableFile(path, kSignatureTI89, "tiles", tiles);
     },
     [](const std::vector<Tile>& tiles) {
       return EncodeVariableFile(kSignatureTI89, "tiles", tiles);
     }},
};

// True when the folder holds a file whose name begins like the temporary
// files the writer makes.
bool HasTemporary(const std::string& dir) {
  for (const std::string& name : ListDir(dir)) {
    if (name.rfind(".kestrova-", 0) == 0) return true;
  }
  return false;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path);
  return st.st_mode;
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
      EXPECT_FALSE(HasTemporary(dir.Dir()));
      EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"doc"});
    }
  }
  if (skipped)
    GTEST_SKIP() << "the read-only folder was not tried: " << testing::kCannotDropPrivileges;
}

TEST(AtomicWrite, ReplacingAFileKeepsItsPermissions) {
  for (mode_t mode : {0600, 0640, 0755, 0604, 0200, 0666}) {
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

// A file the user may not write is left alone, although the folder would let
// the rename replace it. Root may write anything, so for root a file with no
// write bit at all is what counts as read-only; the other cases run without
// privileges.
TEST(AtomicWrite, RefusesToReplaceAReadOnlyFile) {
  struct Case {
    mode_t mode;
    bool dropPrivileges;
  };
  const Case cases[] = {{0444, false}, {0400, false}, {0555, false}, {0464, true}, {0446, true}};
  bool skipped = false;
  for (const Writer& writer : kWriters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(writer.what) + ", mode " + std::to_string(c.mode));
      TempDir dir;
      const std::string path = dir.Path("doc");
      writer.write(path, PatternTiles(2));
      const std::vector<std::uint8_t> before = ReadBytes(path);
      ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);

      const std::string result = RunInChild(
          [&] {
            try {
              writer.write(path, PatternTiles(3, 9));
            } catch (const ReadOnlyFile& error) {
              return "read-only: " + error.Path() + ": " + error.what();
            }
            return std::string("written");
          },
          c.dropPrivileges);
      if (result == testing::kCannotDropPrivileges) {
        skipped = true;
        continue;
      }
      EXPECT_EQ(result, "read-only: " + path + ": The file is read-only");
      EXPECT_EQ(ReadBytes(path), before);
      EXPECT_EQ(ModeOf(path) & 07777, c.mode);
      EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"doc"});
    }
  }
  if (skipped) GTEST_SKIP() << "some cases were not tried: " << testing::kCannotDropPrivileges;
}

// A symbolic link saved to stays a link, and the file it leads to gets the
// new contents and keeps its permissions.
TEST(AtomicWrite, WritesThroughSymbolicLinks) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it holds
    std::string target;  // the file that gets written, relative to the test folder
  };
  const Case cases[] = {
      {"relative link", {{"link", "real"}}, "real"},
      {"link into another folder", {{"link", "other/real"}}, "other/real"},
      {"relative link in another folder", {{"other/link", "../real"}}, "real"},
      {"chain of links", {{"link", "other/middle"}, {"other/middle", "real"}}, "other/real"},
      {"dangling link", {{"link", "other/new"}}, "other/new"},
  };
  const mode_t mask = ::umask(022);
  ::umask(mask);
  for (const Writer& writer : kWriters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(writer.what) + ", " + c.what);
      TempDir dir;
      ASSERT_EQ(::mkdir(dir.Path("other").c_str(), 0755), 0);
      const bool dangling = c.target == "other/new";
      if (!dangling) {
        writer.write(dir.Path(c.target), PatternTiles(1));
        ASSERT_EQ(::chmod(dir.Path(c.target).c_str(), 0640), 0);
      }
      for (const auto& [name, holds] : c.links) {
        ASSERT_EQ(::symlink(holds.c_str(), dir.Path(name).c_str()), 0) << name;
      }
      const std::string link = dir.Path(c.links.front().first);
      const std::vector<Tile> tiles = PatternTiles(4, 77);

      writer.write(link, tiles);

      EXPECT_EQ(ReadBytes(dir.Path(c.target)), writer.encode(tiles));
      EXPECT_EQ(ModeOf(dir.Path(c.target)) & 07777, dangling ? 0666 & ~mask : 0640);
      for (const auto& [name, holds] : c.links) {
        EXPECT_TRUE(S_ISLNK(ModeOf(dir.Path(name)))) << name;
        EXPECT_EQ(std::filesystem::read_symlink(dir.Path(name)).string(), holds) << name;
      }
      EXPECT_FALSE(HasTemporary(dir.Dir()));
      EXPECT_FALSE(HasTemporary(dir.Path("other")));
    }
  }
}

// The temporary file goes where the rename will put it, so a link may sit in a
// folder the user cannot write.
TEST(AtomicWrite, TheTemporaryGoesInTheTargetsFolder) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.Path("links").c_str(), 0755), 0);
  WriteTileFile(dir.Path("real.t16"), "old", PatternTiles(1));
  ASSERT_EQ(::symlink("../real.t16", dir.Path("links/doc.t16").c_str()), 0);
  const std::vector<Tile> tiles = PatternTiles(2, 5);
  const std::string result = RunInChild(
      [&] {
        if (::chmod(dir.Path("links").c_str(), 0555) != 0) throw std::runtime_error("chmod");
        WriteTileFile(dir.Path("links/doc.t16"), "new", tiles);
        return std::string("written");
      },
      /*dropPrivileges=*/true);
  ::chmod(dir.Path("links").c_str(), 0755);
  if (result == testing::kCannotDropPrivileges) GTEST_SKIP() << result;
  EXPECT_EQ(result, "written");
  EXPECT_EQ(ReadBytes(dir.Path("real.t16")), EncodeTileFile("new", tiles));
  EXPECT_EQ(ListDir(dir.Dir()), (std::vector<std::string>{"links", "real.t16"}));
}

TEST(AtomicWrite, RefusesALoopOfLinks) {
  TempDir dir;
  ASSERT_EQ(::symlink("b", dir.Path("a").c_str()), 0);
  ASSERT_EQ(::symlink("a", dir.Path("b").c_str()), 0);
  ASSERT_EQ(::symlink("self", dir.Path("self").c_str()), 0);
  for (const char* name : {"a", "self"}) {
    try {
      WriteTileFile(dir.Path(name), "loop", PatternTiles(1));
      ADD_FAILURE() << name << " was written";
    } catch (const IoError& error) {
      EXPECT_EQ(error.Code(), ELOOP) << name;
      EXPECT_EQ(error.Path(), dir.Path(name));
    }
  }
  EXPECT_EQ(ListDir(dir.Dir()), (std::vector<std::string>{"a", "b", "self"}));
}

// The temporary's name does not grow with the target's, so any name the file
// system takes can be saved.
TEST(AtomicWrite, SavesTheLongestNames) {
  for (std::size_t length : {248u, 250u, 255u}) {
    TempDir dir;
    const std::string name = std::string(length - 4, 'n') + ".t16";
    const std::vector<Tile> tiles = PatternTiles(2, 3);
    WriteTileFile(dir.Path(name), "long", tiles);  // new
    WriteTileFile(dir.Path(name), "long", tiles);  // replaced
    EXPECT_EQ(ReadBytes(dir.Path(name)), EncodeTileFile("long", tiles)) << length;
    EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{name});
  }
  TempDir dir;
  try {
    WriteTileFile(dir.Path(std::string(256, 'n')), "long", PatternTiles(1));
    ADD_FAILURE() << "a 256-byte name was written";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Code(), ENAMETOOLONG);
  }
  EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{});
}

// A FIFO, a socket or a device in the target's place would be replaced by a
// plain file by the rename: each is refused and stays as it was.
TEST(AtomicWrite, RefusesToReplaceWhatIsNotARegularFile) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir.Path("socket");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(sock);
  ASSERT_EQ(::symlink("fifo", dir.Path("link-to-fifo").c_str()), 0);
  std::vector<std::string> names = {"fifo", "socket", "link-to-fifo"};
  // A device node of our own, like /dev/null, where the system lets us make one.
  if (::mknod(dir.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    names.push_back("null");
  }
  std::vector<std::string> before = ListDir(dir.Dir());

  for (const Writer& writer : kWriters) {
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(writer.what) + ", " + name);
      const mode_t type = ModeOf(dir.Path(name)) & S_IFMT;
      try {
        writer.write(dir.Path(name), PatternTiles(2));
        ADD_FAILURE() << "written";
      } catch (const NotRegularFile& error) {
        EXPECT_STREQ(error.what(), "Not a regular file");
        EXPECT_EQ(error.Path(), dir.Path(name));
      }
      EXPECT_EQ(ModeOf(dir.Path(name)) & S_IFMT, type);
    }
  }
  EXPECT_EQ(ListDir(dir.Dir()), before);
  EXPECT_TRUE(S_ISFIFO(ModeOf(dir.Path("fifo"))));
}

// Files written as a group.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::uint8_t> VectorOf(std::string_view text) {
  const std::span<const std::uint8_t> bytes = BytesOf(text);
  return {bytes.begin(), bytes.end()};
}

// A group is written whole or not at all: one target that would be refused on
// its own, first or last in the group, leaves the other target as it was (or
// not there) and no temporary.
TEST(AtomicGroupWrite, OneRefusedTargetWritesNone) {
  struct Case {
    const char* what;
    const char* bad;  // relative to the test folder
    std::function<void(const TempDir&)> prepare;
    const char* message;
  };
  const Case cases[] = {
      {"folder in the way", "bad", [](const TempDir& d) { ::mkdir(d.Path("bad").c_str(), 0755); },
       "Is a directory"},
      {"read-only file", "bad",
       [](const TempDir& d) {
         testing::WriteBytes(d.Path("bad"), BytesOf("old bad"));
         ::chmod(d.Path("bad").c_str(), 0444);
       },
       "The file is read-only"},
      {"FIFO", "bad", [](const TempDir& d) { ::mkfifo(d.Path("bad").c_str(), 0644); },
       "Not a regular file"},
      {"missing folder", "absent/bad", [](const TempDir&) {}, "No such file or directory"},
  };
  for (const Case& c : cases) {
    for (bool badFirst : {false, true}) {
      for (bool goodExists : {false, true}) {
        SCOPED_TRACE(std::string(c.what) +
                     (badFirst ? ", refused one first" : ", refused one last") +
                     (goodExists ? ", other replaced" : ", other new"));
        TempDir dir;
        c.prepare(dir);
        const std::string good = dir.Path("good.png");
        if (goodExists) testing::WriteBytes(good, BytesOf("old good"));
        const std::vector<std::string> before = ListDir(dir.Dir());
        const std::string bad = dir.Path(c.bad);
        std::vector<FileToWrite> files = {{good, BytesOf("new good")}, {bad, BytesOf("new bad")}};
        if (badFirst) std::swap(files[0], files[1]);
        try {
          WriteFilesAtomically(files);
          ADD_FAILURE() << "written";
        } catch (const FileError& error) {
          EXPECT_EQ(error.Path(), bad);
          EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(ListDir(dir.Dir()), before);
        if (goodExists) {
          EXPECT_EQ(ReadBytes(good), VectorOf("old good"));
        }
      }
    }
  }
}

// Every file of a group gets its bytes, a replaced one keeps its permissions,
// and a link is written through, into another folder.
TEST(AtomicGroupWrite, WritesEveryFile) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.Path("other").c_str(), 0755), 0);
  testing::WriteBytes(dir.Path("kept.tsx"), BytesOf("old"));
  ASSERT_EQ(::chmod(dir.Path("kept.tsx").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("other/real.png", dir.Path("link.png").c_str()), 0);
  const std::vector<FileToWrite> files = {{dir.Path("link.png"), BytesOf("picture")},
                                          {dir.Path("kept.tsx"), BytesOf("tileset")},
                                          {dir.Path("new.h"), BytesOf("header")}};
  WriteFilesAtomically(files);
  EXPECT_EQ(ReadBytes(dir.Path("other/real.png")), VectorOf("picture"));
  EXPECT_EQ(ReadBytes(dir.Path("kept.tsx")), VectorOf("tileset"));
  EXPECT_EQ(ReadBytes(dir.Path("new.h")), VectorOf("header"));
  EXPECT_EQ(ModeOf(dir.Path("kept.tsx")) & 07777, 0640u);
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.Path("link.png"))));
  EXPECT_EQ(ListDir(dir.Dir()),
            (std::vector<std::string>{"kept.tsx", "link.png", "new.h", "other"}));
  EXPECT_EQ(ListDir(dir.Path("other")), std::vector<std::string>{"real.png"});
}

// Two names that lead to one file would leave only the later's bytes there:
// the group is refused, naming the later. Hard links are two names of their
// own, each replaced by its own file.
TEST(AtomicGroupWrite, RefusesTwoNamesForOneFile) {
  struct Case {
    const char* what;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"the same path", "a.png", "a.png"},
      {"another spelling", "a.png", "sub/.././/a.png"},
      {"a link to the other", "a.png", "link.png"},
      {"a link to a new file", "link-to-new", "new.png"},
      {"links to one file", "link.png", "sub/link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.Path("sub").c_str(), 0755), 0);
    testing::WriteBytes(dir.Path("a.png"), BytesOf("old"));
    ASSERT_EQ(::symlink("a.png", dir.Path("link.png").c_str()), 0);
    ASSERT_EQ(::symlink("../a.png", dir.Path("sub/link").c_str()), 0);
    ASSERT_EQ(::symlink("new.png", dir.Path("link-to-new").c_str()), 0);
    const std::vector<FileToWrite> files = {{dir.Path(c.first), BytesOf("one")},
                                            {dir.Path(c.second), BytesOf("two")}};
    try {
      WriteFilesAtomically(files);
      ADD_FAILURE() << "written";
    } catch (const FileError& error) {
      EXPECT_EQ(error.Path(), dir.Path(c.second));
      EXPECT_EQ(error.what(), "It is the same file as \"" + dir.Path(c.first) + "\"");
    }
    EXPECT_EQ(ReadBytes(dir.Path("a.png")), VectorOf("old"));
    EXPECT_EQ(ListDir(dir.Dir()),
              (std::vector<std::string>{"a.png", "link-to-new", "link.png", "sub"}));
  }

  TempDir dir;
  testing::WriteBytes(dir.Path("a.png"), BytesOf("old"));
  ASSERT_EQ(::link(dir.Path("a.png").c_str(), dir.Path("b.png").c_str()), 0);
  const std::vector<FileToWrite> files = {{dir.Path("a.png"), BytesOf("one")},
                                          {dir.Path("b.png"), BytesOf("two")}};
  WriteFilesAtomically(files);
  EXPECT_EQ(ReadBytes(dir.Path("a.png")), VectorOf("one"));
  EXPECT_EQ(ReadBytes(dir.Path("b.png")), VectorOf("two"));
}

// One file is one device and inode, however its path is spelled or linked
// to; a missing file is no file.
TEST(AtomicGroupWrite, SameFileComparesFilesNotNames) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.Path("sub").c_str(), 0755), 0);
  testing::WriteBytes(dir.Path("a.png"), BytesOf("a"));
  testing::WriteBytes(dir.Path("b.png"), BytesOf("a"));
  ASSERT_EQ(::symlink("../a.png", dir.Path("sub/link").c_str()), 0);
  ASSERT_EQ(::link(dir.Path("a.png").c_str(), dir.Path("hard.png").c_str()), 0);
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {"a.png", "a.png", true},        {"a.png", "sub/../a.png", true},
      {"a.png", "sub/link", true},     {"hard.png", "a.png", true},
      {"a.png", "b.png", false},       {"a.png", "gone.png", false},
      {"gone.png", "gone.png", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSameFile(dir.Path(c.first), dir.Path(c.second)), c.same)
        << c.first << " and " << c.second;
  }
}

}  // namespace
}  // namespace kestrova
