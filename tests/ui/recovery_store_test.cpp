// The recovery copies of several editors in one folder: each editor's own
// copy, the copies of editors that ended without discarding theirs (orphans),
// claiming them so that only one editor offers each, and copies that cannot
// be read, which are moved aside and reported, never removed. Other editors
// are other RecoveryStore objects in this process, or child processes that
// run and then end as a crash does.
#include "kestrova/recovery_store.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "../formats/file_helpers.h"
#include "kestrova/errors.h"

namespace kestrova {
namespace {

using testing::ListDir;
using testing::PatternTiles;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

std::string Local(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

RecoveryContents Contents(unsigned seed, std::size_t count = 3) {
  RecoveryContents contents;
  contents.name = "tiles" + std::to_string(seed);
  contents.path = "/home/u/t\xC3\xA9st" + std::to_string(seed) + ".89z";
  contents.format = FileFormat::TI89;
  contents.savedAt = 1765790000 + seed;
  contents.tiles = PatternTiles(count, seed);
  return contents;
}

// The file names in a folder, sorted, and the names ending in `suffix`.
std::vector<std::string> Names(const QString& folder, const std::string& suffix = {}) {
  std::vector<std::string> names;
  for (const std::string& name : ListDir(Local(folder))) {
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      names.push_back(name);
    }
  }
  return names;
}

QString LockPathOf(const QString& copyPath) {
  return copyPath.chopped(QStringLiteral(".recovery").size()) + ".lock";
}

std::vector<QString> CopyPaths(const std::vector<RecoveryStore::Orphan>& orphans) {
  std::vector<QString> paths;
  for (const auto& orphan : orphans) paths.push_back(orphan.copyPath);
  return paths;
}

// Another editor, in a child process: it takes its slot and saves a copy,
// then waits until End(), and ends as a crash does, without discarding its
// copy or unlocking.
class ChildEditor {
 public:
  ChildEditor(const QString& folder, const RecoveryContents& contents) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(down[1]);
      std::string said;
      try {
        RecoveryStore store(folder);
        if (!store.Open()) throw std::runtime_error("cannot open");
        store.Save(contents);
        said = Local(store.CopyPath());
        Send(up[1], said);
        ::close(up[1]);
        char c;
        while (::read(down[0], &c, 1) > 0) {
        }
        ::_exit(0);  // with the store still there: no destructor runs, as in a crash
      } catch (const std::exception& error) {
        Send(up[1], std::string("error: ") + error.what());
      }
      ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    toChild_ = down[1];
    char buffer[256];
    ssize_t n;
    std::string said;
    while ((n = ::read(up[0], buffer, sizeof buffer)) > 0) said.append(buffer, std::size_t(n));
    ::close(up[0]);
    copyPath_ = QFile::decodeName(QByteArray::fromStdString(said));
  }
  ~ChildEditor() { End(); }
  ChildEditor(const ChildEditor&) = delete;
  ChildEditor& operator=(const ChildEditor&) = delete;

  // The copy the child saved, or what went wrong in it.
  QString CopyPath() const { return copyPath_; }

  void End() {
    if (pid_ <= 0) return;
    ::close(toChild_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  static void Send(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += std::size_t(n);
    }
  }

  pid_t pid_ = -1;
  int toChild_ = -1;
  QString copyPath_;
};

class RecoveryStoreTest : public ::testing::Test {
 protected:
  TempDir dir_;
  // Made by the first store that opens.
  QString folder_ = QString::fromStdString(dir_.Path("recovery"));
};

TEST_F(RecoveryStoreTest, RunningEditorsCopiesAreNotOrphans) {
  RecoveryStore a(folder_), b(folder_);
  ASSERT_TRUE(a.Open());
  ASSERT_TRUE(b.Open());
  EXPECT_NE(a.CopyPath(), b.CopyPath());
  a.Save(Contents(1));
  b.Save(Contents(2));
  ChildEditor child(folder_, Contents(3));
  ASSERT_TRUE(child.CopyPath().endsWith(".recovery")) << child.CopyPath().toStdString();
  EXPECT_EQ(Names(folder_, ".recovery").size(), 3u);

  EXPECT_TRUE(a.FindOrphans().empty());
  EXPECT_TRUE(b.FindOrphans().empty());
  // Once the child has ended, its copy is an orphan, and only its.
  child.End();
  EXPECT_EQ(CopyPaths(a.FindOrphans()), std::vector<QString>{child.CopyPath()});
  EXPECT_EQ(CopyPaths(b.FindOrphans()), std::vector<QString>{child.CopyPath()});
  // Each store's copy is its own.
  EXPECT_EQ(ReadRecoveryFile(Local(a.CopyPath())), Contents(1));
  EXPECT_EQ(ReadRecoveryFile(Local(b.CopyPath())), Contents(2));
}

TEST_F(RecoveryStoreTest, AnOrphanIsFoundOnceAndClaimedByOneEditor) {
  RecoveryStore a(folder_), b(folder_);
  ASSERT_TRUE(a.Open());
  ASSERT_TRUE(b.Open());
  QString orphanPath;
  {
    ChildEditor crashed(folder_, Contents(7, 40));
    orphanPath = crashed.CopyPath();
  }
  // It left its copy and its lock.
  const QString base = QFileInfo(orphanPath).completeBaseName();
  EXPECT_TRUE(QFile::exists(folder_ + "/" + base + ".lock"));

  const std::vector<RecoveryStore::Orphan> found = a.FindOrphans();
  ASSERT_EQ(CopyPaths(found), std::vector<QString>{orphanPath});
  const RecoveryStore::Orphan orphan = found.front();
  EXPECT_EQ(orphan.lockPath, folder_ + "/" + base + ".lock");
  EXPECT_EQ(b.FindOrphans().size(), 1u);

  // Both editors found it; the first to claim it has it.
  const std::optional<RecoveryContents> claimed = a.Claim(orphan);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(*claimed, Contents(7, 40));
  EXPECT_FALSE(b.Claim(orphan));
  EXPECT_FALSE(b.Delete(orphan));
  EXPECT_TRUE(b.FindOrphans().empty());
  EXPECT_TRUE(QFile::exists(orphanPath));

  // Given back, it is offered again; deleted, it is gone with its lock.
  a.Release(orphan);
  EXPECT_EQ(CopyPaths(b.FindOrphans()), std::vector<QString>{orphanPath});
  ASSERT_TRUE(b.Claim(orphan));
  EXPECT_TRUE(b.Delete(orphan));
  EXPECT_FALSE(QFile::exists(orphanPath));
  EXPECT_FALSE(QFile::exists(orphan.lockPath));
  EXPECT_TRUE(a.FindOrphans().empty());
  EXPECT_FALSE(a.Claim(orphan));
}

TEST_F(RecoveryStoreTest, AClaimEndsWithItsEditor) {
  { ChildEditor crashed(folder_, Contents(4)); }
  RecoveryStore b(folder_);
  {
    RecoveryStore a(folder_);
    const auto found = a.FindOrphans();
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(a.Claim(found.front()));
    EXPECT_TRUE(b.FindOrphans().empty());
  }
  const auto found = b.FindOrphans();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(b.Claim(found.front()), Contents(4));
}

TEST_F(RecoveryStoreTest, SaveReplacesAndDiscardRemovesTheCopy) {
  {
    RecoveryStore store(folder_);
    // Saving opens the slot when that was not done.
    store.Save(Contents(1));
    ASSERT_TRUE(store.IsOpen());
    store.Save(Contents(2, 65535));
    EXPECT_EQ(ReadRecoveryFile(Local(store.CopyPath())), Contents(2, 65535));
    const std::string base = Local(QFileInfo(store.CopyPath()).completeBaseName());
    EXPECT_EQ(Names(folder_), (std::vector<std::string>{base + ".lock", base + ".recovery"}));

    EXPECT_TRUE(store.Discard());
    EXPECT_EQ(Names(folder_), std::vector<std::string>{base + ".lock"});
    EXPECT_TRUE(store.Discard());
    // The slot is still this editor's, for the next change.
    store.Save(Contents(3));
    EXPECT_EQ(ReadRecoveryFile(Local(store.CopyPath())), Contents(3));
    EXPECT_TRUE(store.Discard());
  }
  // A normal exit leaves nothing.
  EXPECT_TRUE(Names(folder_).empty());

  // A folder removed while the editor runs is made again, with a new slot.
  {
    RecoveryStore store(folder_);
    store.Save(Contents(1));
    ASSERT_TRUE(QDir(folder_).removeRecursively());
    store.Save(Contents(2));
    EXPECT_EQ(ReadRecoveryFile(Local(store.CopyPath())), Contents(2));
    EXPECT_TRUE(store.Discard());
  }
  EXPECT_TRUE(Names(folder_).empty());

  // An editor that ends without discarding its copy leaves an orphan.
  QString left;
  {
    RecoveryStore store(folder_);
    store.Save(Contents(5));
    left = store.CopyPath();
  }
  RecoveryStore next(folder_);
  const auto found = next.FindOrphans();
  ASSERT_EQ(CopyPaths(found), std::vector<QString>{left});
  EXPECT_EQ(next.Claim(found.front()), Contents(5));
}

// Lock files that crashed editors left without a copy go; those of running
// editors stay.
TEST_F(RecoveryStoreTest, LeftoverLocksAreRemoved) {
  RecoveryStore running(folder_);
  ASSERT_TRUE(running.Open());
  {
    ChildEditor crashed(folder_, Contents(1));
    ASSERT_TRUE(QFile::remove(crashed.CopyPath()));
  }
  EXPECT_EQ(Names(folder_, ".lock").size(), 2u);
  RecoveryStore other(folder_);
  EXPECT_TRUE(other.FindOrphans().empty());
  EXPECT_EQ(
      Names(folder_, ".lock"),
      std::vector<std::string>{Local(QFileInfo(running.CopyPath()).completeBaseName()) + ".lock"});
}

// The names of the files made or renamed into a folder while `action` runs.
std::vector<std::string> NamesMadeDuring(const QString& folder,
                                         const std::function<void()>& action) {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0 || ::inotify_add_watch(fd, Local(folder).c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    throw std::runtime_error("inotify failed");
  }
  action();
  std::vector<std::string> names;
  alignas(inotify_event) char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      if (event->len > 0) names.emplace_back(event->name);
      p += sizeof(inotify_event) + event->len;
    }
  }
  ::close(fd);
  return names;
}

// A copy is written through a temporary named after its slot, so that one
// left by an editor killed in the middle of a write is removed at the next
// start, while a running editor's, and any temporary beside the user's own
// files, stays.
TEST_F(RecoveryStoreTest, TemporariesOfEditorsThatAreGoneAreRemoved) {
  {
    RecoveryStore probe(folder_);
    ASSERT_TRUE(probe.Open());
    const std::string slot = Local(QFileInfo(probe.CopyPath()).completeBaseName());
    const std::vector<std::string> made =
        NamesMadeDuring(folder_, [&] { probe.Save(Contents(1)); });
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].rfind(".kestrova-" + slot + "-", 0), 0u) << made[0];
    EXPECT_EQ(made[0].size(), (".kestrova-" + slot + "-").size() + 8);
    EXPECT_EQ(made[1], slot + ".recovery");
    ASSERT_TRUE(probe.Discard());
  }

  // What a kill in the middle of a write leaves: the temporary of a slot.
  const auto temporaryOf = [&](const QString& copyPath, const char* random) {
    const std::string path = Local(folder_) + "/.kestrova-" +
                             Local(QFileInfo(copyPath).completeBaseName()) + "-" + random;
    WriteBytes(path, EncodeRecoveryFile(Contents(9)));
    return path.substr(path.rfind('/') + 1);
  };
  ChildEditor running(folder_, Contents(2));
  const std::string runningTemporary = temporaryOf(running.CopyPath(), "Run0ning");
  std::string goneTemporary;
  QString goneCopy;
  {
    ChildEditor killed(folder_, Contents(3));
    goneCopy = killed.CopyPath();
    goneTemporary = temporaryOf(goneCopy, "K1lled00");
  }
  // One of an earlier version tells no slot; one beside the user's files may
  // be another program's write.
  const std::string untied = ".kestrova-Untied00";
  const std::vector<std::uint8_t> bytes = {'o', 'l', 'd'};
  WriteBytes(Local(folder_) + "/" + untied, bytes);
  WriteBytes(dir_.Path(".kestrova-Document"), bytes);
  WriteBytes(dir_.Path(".kestrova-Untied00"), bytes);

  const auto temporaries = [&] {
    std::vector<std::string> names = Names(folder_);
    std::erase_if(names, [](const std::string& name) { return name.front() != '.'; });
    return names;
  };
  std::vector<std::string> all = {runningTemporary, goneTemporary, untied};
  std::sort(all.begin(), all.end());
  ASSERT_EQ(temporaries(), all);

  RecoveryStore next(folder_);
  EXPECT_EQ(CopyPaths(next.FindOrphans()), std::vector<QString>{goneCopy});
  // While another editor runs, the untied one may be its.
  std::vector<std::string> left = {runningTemporary, untied};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(temporaries(), left);

  running.End();
  next.FindOrphans();
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
  EXPECT_EQ(ListDir(dir_.Dir()),
            (std::vector<std::string>{".kestrova-Document", ".kestrova-Untied00", "recovery"}));
}

// A copy that cannot be read is moved aside with its bytes, reported with its
// new name, and not offered again.
TEST_F(RecoveryStoreTest, DamagedCopiesAreMovedAsideAndReported) {
  RecoveryStore store(folder_);
  ASSERT_TRUE(store.Open());
  std::vector<std::uint8_t> cut = EncodeRecoveryFile(Contents(2));
  cut.resize(cut.size() - 10);
  std::vector<std::uint8_t> flipped = EncodeRecoveryFile(Contents(3));
  flipped[60] ^= 0x10;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string fault;
  };
  const Case cases[] = {
      {"cut", cut, "The file ends in the middle of the tiles"},
      {"flipped", flipped, "The checksum does not match"},
      {"other", {'h', 'e', 'l', 'l', 'o'}, "The file is not a recovery file"},
      {"empty", {}, "The file ends in the middle of its header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString copy = folder_ + "/" + c.name + ".recovery";
    // Twice under one name: the second does not replace the first.
    for (int n = 1; n <= 2; ++n) {
      WriteBytes(Local(copy), c.bytes);
      const auto found = store.FindOrphans();
      ASSERT_EQ(CopyPaths(found), std::vector<QString>{copy});
      const std::string moved = Local(copy) + ".damaged-" + std::to_string(n);
      try {
        store.Claim(found.front());
        ADD_FAILURE() << "claimed";
      } catch (const BadRecoveryFile& error) {
        EXPECT_EQ(error.Path(), moved);
        EXPECT_EQ(error.what(), c.fault + "; it was moved to \"" + moved + "\"");
      }
      EXPECT_EQ(ReadBytes(moved), c.bytes);
      EXPECT_FALSE(QFile::exists(copy));
      EXPECT_FALSE(QFile::exists(found.front().lockPath));
      EXPECT_TRUE(store.FindOrphans().empty());
    }
  }
  // What is not a file is moved aside as well, without waiting on it.
  const QString fifo = folder_ + "/fifo.recovery";
  ASSERT_EQ(::mkfifo(Local(fifo).c_str(), 0600), 0);
  const auto found = store.FindOrphans();
  ASSERT_EQ(CopyPaths(found), std::vector<QString>{fifo});
  EXPECT_THROW(store.Claim(found.front()), BadRecoveryFile);
  struct stat st {};
  ASSERT_EQ(::lstat((Local(fifo) + ".damaged-1").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Nothing is written where the folder cannot be made or written, and Save
// says why.
TEST_F(RecoveryStoreTest, AnUnusableFolderIsLeftAlone) {
  const std::vector<std::uint8_t> blocker = {'k', 'e', 'e', 'p'};
  WriteBytes(dir_.Path("blocker"), blocker);
  std::vector<std::pair<QString, std::string>> folders = {
      {QString::fromStdString(dir_.Path("blocker")), "Not a directory"},
      {QString::fromStdString(dir_.Path("blocker/recovery")), "Not a directory"}};
  // Permissions bind everyone but root.
  if (::geteuid() != 0) {
    ASSERT_EQ(::mkdir(dir_.Path("readonly").c_str(), 0555), 0);
    folders.emplace_back(QString::fromStdString(dir_.Path("readonly")), "Permission denied");
    folders.emplace_back(QString::fromStdString(dir_.Path("readonly/recovery")),
                         "Permission denied");
  }
  for (const auto& [folder, why] : folders) {
    SCOPED_TRACE(folder.toStdString());
    RecoveryStore store(folder);
    EXPECT_FALSE(store.Open());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(store.CopyPath().isEmpty());
    try {
      store.Save(Contents(1));
      ADD_FAILURE() << "saved";
    } catch (const FileError& error) {
      EXPECT_EQ(error.Path(), Local(folder));
      EXPECT_EQ(error.what(), why);
    }
    EXPECT_TRUE(store.FindOrphans().empty());
    EXPECT_TRUE(store.Discard());
  }
  EXPECT_EQ(ReadBytes(dir_.Path("blocker")), blocker);
  const std::vector<std::string> expected = ::geteuid() != 0
                                                ? std::vector<std::string>{"blocker", "readonly"}
                                                : std::vector<std::string>{"blocker"};
  EXPECT_EQ(ListDir(dir_.Dir()), expected);
  if (::geteuid() != 0) {
    EXPECT_TRUE(ListDir(dir_.Path("readonly")).empty());
  }
}

// A link put in the folder where a copy goes (by whoever could write the
// folder before it was the user's alone) is never written or read through:
// the copy replaces the link, and an orphan that is a link is refused and
// moved aside. The file the link leads to is left as it was.
TEST_F(RecoveryStoreTest, LinksInTheFolderAreNeverFollowed) {
  const std::vector<std::uint8_t> outsideBytes = EncodeRecoveryFile(Contents(8));
  const std::string outside = dir_.Path("outside");
  WriteBytes(outside, outsideBytes);
  RecoveryStore store(folder_);
  ASSERT_TRUE(store.Open());
  ASSERT_EQ(::symlink(outside.c_str(), Local(store.CopyPath()).c_str()), 0);
  store.Save(Contents(1));
  EXPECT_EQ(ReadBytes(outside), outsideBytes);
  struct stat st {};
  ASSERT_EQ(::lstat(Local(store.CopyPath()).c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadRecoveryFile(Local(store.CopyPath())), Contents(1));

  // A link named as an orphan's copy, to a readable recovery file elsewhere.
  const QString planted = folder_ + "/1-planted.recovery";
  ASSERT_EQ(::symlink(outside.c_str(), Local(planted).c_str()), 0);
  const auto found = store.FindOrphans();
  ASSERT_EQ(CopyPaths(found), std::vector<QString>{planted});
  EXPECT_THROW(store.Claim(found.front()), BadRecoveryFile);
  ASSERT_EQ(::lstat((Local(planted) + ".damaged-1").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes(outside), outsideBytes);

  // Discarding removes the copy's name only.
  ASSERT_EQ(::unlink(Local(store.CopyPath()).c_str()), 0);
  ASSERT_EQ(::symlink(outside.c_str(), Local(store.CopyPath()).c_str()), 0);
  EXPECT_TRUE(store.Discard());
  EXPECT_EQ(ReadBytes(outside), outsideBytes);
}

// A folder that another user owns or may change is not used: nothing is
// written or offered from it, and Save says why, as for a folder that cannot
// be made.
TEST_F(RecoveryStoreTest, AFolderOthersMayChangeIsNotUsed) {
  struct Case {
    const char* name;
    mode_t mode;
    bool foreign;
    const char* why;
  };
  std::vector<Case> cases = {
      {"group", 0770, false, "Other users may change the folder"},
      {"everyone", 0777, false, "Other users may change the folder"},
  };
  // Giving a folder to someone else needs root, which the checks before a
  // merge run as.
  if (::geteuid() == 0) {
    cases.push_back({"foreign", 0700, true, "The folder belongs to another user"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = QString::fromStdString(dir_.Path(c.name));
    ASSERT_EQ(::mkdir(Local(folder).c_str(), 0700), 0);
    // What a crashed editor would have left, or someone else put there.
    const std::string orphan = Local(folder) + "/1-00000000.recovery";
    WriteBytes(orphan, EncodeRecoveryFile(Contents(3)));
    ASSERT_EQ(::chmod(Local(folder).c_str(), c.mode), 0);
    if (c.foreign) {
      ASSERT_EQ(::chown(Local(folder).c_str(), 65534, 65534), 0);
    }
    RecoveryStore store(folder);
    EXPECT_TRUE(store.FindOrphans().empty());
    EXPECT_FALSE(store.Open());
    try {
      store.Save(Contents(1));
      ADD_FAILURE() << "saved";
    } catch (const FileError& error) {
      EXPECT_EQ(error.Path(), Local(folder));
      EXPECT_STREQ(error.what(), c.why);
    }
    EXPECT_EQ(ListDir(Local(folder)), std::vector<std::string>{"1-00000000.recovery"});
  }
}

// By default the copies go into the application's data folder, in a folder
// of their own that only the user can look into.
TEST_F(RecoveryStoreTest, DefaultFolderIsPrivate) {
  // Qt's test locations under a home of the test's own, put back afterwards.
  struct TestHome {
    explicit TestHome(const std::string& dir) : saved(qgetenv("HOME")) {
      qputenv("HOME", QByteArray::fromStdString(dir));
      QStandardPaths::setTestModeEnabled(true);
    }
    ~TestHome() {
      QStandardPaths::setTestModeEnabled(false);
      qputenv("HOME", saved);
    }
    QByteArray saved;
  } home(dir_.Dir());
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  ASSERT_TRUE(data.startsWith(QString::fromStdString(dir_.Dir() + "/")));
  RecoveryStore store;
  EXPECT_EQ(store.Folder(), data + "/recovery");
  ASSERT_TRUE(store.Open());
  EXPECT_EQ(QFileInfo(store.CopyPath()).absolutePath(), store.Folder());
  struct stat st {};
  ASSERT_EQ(::stat(Local(store.Folder()).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The copy and its lock are the user's alone, whatever the umask.
  const mode_t mask = ::umask(0);
  store.Save(Contents(1));
  ::umask(mask);
  for (const QString& path : {store.CopyPath(), LockPathOf(store.CopyPath())}) {
    ASSERT_EQ(::stat(Local(path).c_str(), &st), 0) << Local(path);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << Local(path);
  }
}

}  // namespace
}  // namespace kestrova
