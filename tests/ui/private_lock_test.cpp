// The editor's lock files and their folder: held by one process at a time,
// free again when that process is gone however it ended, private to the
// user, and never written through a link.
#include "kestrova/private_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <string>
#include <vector>

#include "../formats/file_helpers.h"
#include "kestrova/private_folder.h"

namespace kestrova {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

QString Q(const std::string& path) {
  return QString::fromStdString(path);
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode;
}

// A child process that takes the lock, says so through a pipe, and then
// either waits until the pipe back is closed or ends at once as a crash does
// (no destructor, no unlock).
class Child {
 public:
  Child(const QString& path, bool stay) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(down[1]);
      auto* lock = new PrivateLock(path);
      const char taken = lock->TryLock() ? 'y' : 'n';
      (void)!::write(up[1], &taken, 1);
      char c;
      while (stay && ::read(down[0], &c, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    toChild_ = down[1];
    char taken = 'n';
    (void)!::read(up[0], &taken, 1);
    ::close(up[0]);
    took_ = taken == 'y';
    if (!stay) End();
  }
  ~Child() { End(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Took() const { return took_; }
  pid_t Pid() const { return pid_; }
  void End() {
    if (pid_ <= 0) return;
    ::close(toChild_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  bool took_ = false;
};

TEST(PrivateLock, OneHolderAtATimeUntilItUnlocksOrIsGone) {
  TempDir dir;
  const QString path = Q(dir.Path("locks/a.lock"));
  EXPECT_FALSE(PrivateLock::IsHeld(path));
  {
    PrivateLock first(path), second(path);
    ASSERT_TRUE(first.TryLock());
    EXPECT_TRUE(first.TryLock());  // held already
    EXPECT_FALSE(second.TryLock());
    EXPECT_TRUE(second.Error().isEmpty()) << second.Error().toStdString();
    const auto holder = PrivateLock::HolderOf(path);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->pid, QCoreApplication::applicationPid());
    EXPECT_EQ(holder->host, QSysInfo::machineHostName());
    first.Unlock();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(PrivateLock::IsHeld(path));
    ASSERT_TRUE(second.TryLock());
  }
  // Given up when its object goes.
  EXPECT_FALSE(QFile::exists(path));

  // Another process's lock: held while it runs, free once it has crashed,
  // though its file is still there.
  {
    Child running(path, true);
    ASSERT_TRUE(running.Took());
    const auto holder = PrivateLock::HolderOf(path);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->pid, running.Pid());
    PrivateLock mine(path);
    EXPECT_FALSE(mine.TryLock());
  }
  const Child crashed(path, false);
  ASSERT_TRUE(crashed.Took());
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_FALSE(PrivateLock::IsHeld(path));
  PrivateLock mine(path);
  EXPECT_TRUE(mine.TryLock());
  EXPECT_EQ(PrivateLock::HolderOf(path)->pid, QCoreApplication::applicationPid());

  // A file left by something else (another program's lock, a half-written
  // one) is free as well.
  const std::string other = dir.Path("locks/b.lock");
  WriteBytes(other, std::vector<std::uint8_t>{'1', '\n'});
  ASSERT_EQ(::chmod(other.c_str(), 0600), 0);
  EXPECT_FALSE(PrivateLock::IsHeld(Q(other)));
  PrivateLock taken(Q(other));
  EXPECT_TRUE(taken.TryLock());
}

// The folder is made 0700, the lock file 0600 whatever the umask.
TEST(PrivateLock, FolderAndLockArePrivate) {
  TempDir dir;
  const mode_t mask = ::umask(0);
  PrivateLock lock(Q(dir.Path("made/below/x.lock")));
  const bool taken = lock.TryLock();
  ::umask(mask);
  ASSERT_TRUE(taken) << lock.Error().toStdString();
  EXPECT_EQ(ModeOf(dir.Path("made/below")) & 07777, 0700u);
  EXPECT_EQ(ModeOf(dir.Path("made/below/x.lock")) & 07777, 0600u);
}

// A link at the lock's name is neither followed nor removed, and the file it
// leads to is left as it was.
TEST(PrivateLock, ALinkAtItsNameIsRefused) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.Path("locks").c_str(), 0700), 0);
  const std::vector<std::uint8_t> bytes = {'m', 'i', 'n', 'e'};
  for (const char* target : {"outside", "missing"}) {
    SCOPED_TRACE(target);
    const std::string outside = dir.Path(target);
    if (std::string(target) == "outside") WriteBytes(outside, bytes);
    const std::string path = dir.Path("locks/a.lock");
    ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0);
    PrivateLock lock(Q(path));
    EXPECT_FALSE(lock.TryLock());
    EXPECT_FALSE(lock.Error().isEmpty());
    EXPECT_FALSE(PrivateLock::IsHeld(Q(path)));
    EXPECT_TRUE(S_ISLNK(ModeOf(path)));
    if (std::string(target) == "outside") {
      EXPECT_EQ(ReadBytes(outside), bytes);
    } else {
      EXPECT_EQ(ModeOf(outside), 0u);
    }
    ASSERT_EQ(::unlink(path.c_str()), 0);
  }
}

// Folders that others may change, or that are not the user's, are not used:
// nothing is made in them, and the reason is given.
TEST(PrivateFolder, OnlyTheUsersOwnUnchangeableFolderIsUsed) {
  TempDir dir;
  struct Case {
    const char* name;
    mode_t mode;
    uid_t owner;  // ~0: the user
    const char* why;
  };
  std::vector<Case> cases = {
      {"group", 0770, static_cast<uid_t>(-1), "Other users may change the folder"},
      {"everyone", 0777, static_cast<uid_t>(-1), "Other users may change the folder"},
      {"sticky", 01777, static_cast<uid_t>(-1), "Other users may change the folder"},
  };
  // Only a privileged process can give a folder to someone else; tests run
  // as root in the checks before a merge.
  if (::geteuid() == 0) {
    cases.push_back({"foreign", 0700, 65534, "The folder belongs to another user"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path(c.name);
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (c.owner != static_cast<uid_t>(-1)) {
      ASSERT_EQ(::chown(path.c_str(), c.owner, 0), 0);
    }
    PrivateFolder folder(Q(path));
    EXPECT_FALSE(folder.Open());
    EXPECT_EQ(folder.Error().toStdString(), c.why);
    PrivateLock lock(Q(path + "/x.lock"));
    EXPECT_FALSE(lock.TryLock());
    EXPECT_EQ(lock.Error().toStdString(), c.why);
    EXPECT_TRUE(testing::ListDir(path).empty());
    // Left as it was.
    EXPECT_EQ(ModeOf(path) & 07777, c.mode);
  }

  // A link to a private folder is not followed.
  ASSERT_EQ(::mkdir(dir.Path("private").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(dir.Path("private").c_str(), dir.Path("link").c_str()), 0);
  PrivateFolder link(Q(dir.Path("link")));
  EXPECT_FALSE(link.Open());
  EXPECT_EQ(link.Error().toStdString(), "The folder is a symbolic link");
  PrivateFolder real(Q(dir.Path("private")));
  EXPECT_TRUE(real.Open());
  EXPECT_GE(real.Fd(), 0);
}

}  // namespace
}  // namespace kestrova
