// Crash recovery in the real window when copies cannot be written: a data
// folder that cannot be used, a full disk. The window says once that the
// work is not protected, keeps trying, and a copy it restored stays until the
// work is safe in another. This program replaces the C library's write() for
// the copies (not their lock files) with one that fails on request, so it is a
// program of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kestrova/main_form.h"
#include "kestrova/recovery_controller.h"
#include "kestrova/recovery_file.h"
#include "kestrova/recovery_store.h"
#include "ui_test_support.h"

namespace {

// While armed, writes to files in `folder` fail with ENOSPC, as on a full
// disk; lock files are spared, so that an editor still takes its slot.
std::atomic<bool> diskFull{false};
std::string folder;  // with its final slash; set before any editor starts

bool IsCopyFile(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  const std::string path(target, static_cast<std::size_t>(n));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return path.starts_with(folder) && !path.ends_with(".lock");
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
  if (fd > 2 && diskFull.load() && IsCopyFile(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return ::syscall(SYS_write, fd, buffer, count);
}

namespace kestrova {
namespace {

using test::WaitFor;

std::string Local(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

class RecoveryFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = RecoveryStore().Folder();
    QDir(folder_).removeRecursively();
    folder = Local(folder_) + '/';
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override {
    diskFull = false;
    if (form && form->isVisible() && form->IsModified()) {
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
    answers.ExpectAllAnswered();
    QFile::remove(folder_);
  }
  void Paint(int x) {
    form->Color4PanelClick();
    QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(8 * x + 4, 4));
  }
  // Writes the copy now and lets its result reach the window.
  void WriteCopy() {
    form->Recovery()->WriteNow();
    form->Recovery()->Flush();
    test::Settle();
  }
  // The message that the work is not protected, expected next.
  std::shared_ptr<test::SeenBox> ExpectWarning() { return answers.AnswerBox(QMessageBox::Ok); }
  static QString Warning(const QString& path, const QString& why) {
    return QStringLiteral("Unsaved work is not protected against a crash: %1: %2.")
        .arg(Quoted(path), why);
  }

  // A file where the recovery folder should be.
  void BlockFolder() {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder_).absolutePath()));
    QFile blocker(folder_);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }

  QString folder_;
  test::ModalAnswers answers;
  std::unique_ptr<TMainForm> form;
};

// Said once while the copies keep failing; after one is written, the next
// failure is said again.
TEST_F(RecoveryFaultTest, FailuresAreSaidOnceEachRunAndTriedAgain) {
  BlockFolder();
  Paint(0);
  const auto first = ExpectWarning();
  WriteCopy();
  ASSERT_TRUE(WaitFor([&] { return first->shown; }));
  answers.ExpectAllAnswered();
  EXPECT_EQ(first->title, "Error");
  EXPECT_EQ(first->icon, QMessageBox::Warning);
  EXPECT_EQ(first->text, Warning(folder_, "Not a directory"));
  // Tried again at every change, said no more.
  for (int x = 1; x <= 3; ++x) {
    Paint(x);
    WriteCopy();
  }
  EXPECT_TRUE(form->Recovery()->CopyPath().isEmpty());

  // The folder can be made again: the next try writes the copy.
  ASSERT_TRUE(QFile::remove(folder_));
  Paint(4);
  WriteCopy();
  const QString copy = form->Recovery()->CopyPath();
  ASSERT_FALSE(copy.isEmpty());
  EXPECT_EQ(ReadRecoveryFile(Local(copy)).tiles, form->Tiles().Tiles());

  // A full disk, after that success, is said again; the copy before stays.
  diskFull = true;
  Paint(5);
  const auto second = ExpectWarning();
  WriteCopy();
  ASSERT_TRUE(WaitFor([&] { return second->shown; }));
  answers.ExpectAllAnswered();
  EXPECT_EQ(second->text, Warning(copy, "No space left on device"));
  Paint(6);
  WriteCopy();
  EXPECT_NE(ReadRecoveryFile(Local(copy)).tiles, form->Tiles().Tiles());
  diskFull = false;
  Paint(7);
  WriteCopy();
  EXPECT_EQ(ReadRecoveryFile(Local(copy)).tiles, form->Tiles().Tiles());
}

// A folder that others may change is not used, and the window says so as
// for one that cannot be made; once it is the user's alone again, copies go
// into it.
TEST_F(RecoveryFaultTest, AFolderOthersMayChangeLeavesTheWorkUnprotected) {
  ASSERT_TRUE(QDir().mkpath(folder_));
  ASSERT_EQ(::chmod(Local(folder_).c_str(), 0777), 0);
  Paint(0);
  const auto warning = ExpectWarning();
  WriteCopy();
  ASSERT_TRUE(WaitFor([&] { return warning->shown; }));
  answers.ExpectAllAnswered();
  EXPECT_EQ(warning->text, Warning(folder_, "Other users may change the folder"));
  EXPECT_TRUE(
      QDir(folder_).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
  EXPECT_TRUE(form->Recovery()->CopyPath().isEmpty());

  ASSERT_EQ(::chmod(Local(folder_).c_str(), 0700), 0);
  Paint(1);
  WriteCopy();
  const QString copy = form->Recovery()->CopyPath();
  ASSERT_FALSE(copy.isEmpty());
  EXPECT_EQ(ReadRecoveryFile(Local(copy)).tiles, form->Tiles().Tiles());
}

// A failure while a dialog is open is said once the dialog is answered.
TEST_F(RecoveryFaultTest, TheMessageWaitsForAnOpenDialog) {
  BlockFolder();
  Paint(0);
  std::shared_ptr<test::SeenBox> warning;
  answers.Dialog([&](QFileDialog* dialog) {
    WriteCopy();
    QTest::qWait(300);
    EXPECT_FALSE(warning->shown);
    dialog->reject();
  });
  warning = ExpectWarning();
  form->SaveAsMenu->trigger();
  ASSERT_TRUE(WaitFor([&] { return warning->shown; }));
  answers.ExpectAllAnswered();
  EXPECT_EQ(warning->text, Warning(folder_, "Not a directory"));
}

// Restored work whose new copy cannot be written keeps the copy it came
// from, held by this editor: a second crash offers it again. Once the work
// is written as this editor's copy, the old one goes.
TEST_F(RecoveryFaultTest, ARestoredCopyStaysUntilItsWorkIsWrittenAgain) {
  RecoveryContents left;
  left.name = "lost";
  left.tiles = std::vector<Tile>(2);
  left.tiles[0][0] = 0x80;
  for (const bool crashAgain : {true, false}) {
    SCOPED_TRACE(crashAgain ? "crash again" : "room again");
    form.reset();
    diskFull = false;
    QDir(folder_).removeRecursively();
    QString orphan;
    {
      RecoveryStore crashed;
      crashed.Save(left);
      orphan = crashed.CopyPath();
    }
    form = std::make_unique<TMainForm>();
    form->show();
    diskFull = true;
    answers.Then([](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* button : box->buttons()) {
        if (button->text().remove('&') == "Restore") button->click();
      }
    });
    const auto warning = ExpectWarning();
    form->OfferRecovery();
    form->Recovery()->Flush();
    ASSERT_TRUE(WaitFor([&] { return warning->shown; }));
    answers.ExpectAllAnswered();
    EXPECT_TRUE(warning->text.startsWith("Unsaved work is not protected against a crash: "))
        << warning->text.toStdString();
    EXPECT_EQ(form->Tiles().Tiles(), left.tiles);
    // Kept, and held: no other editor offers it meanwhile.
    EXPECT_EQ(ReadRecoveryFile(Local(orphan)), left);
    EXPECT_TRUE(RecoveryStore().FindOrphans().empty());
    if (crashAgain) {
      form.reset();
      const auto found = RecoveryStore().FindOrphans();
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found.front().copyPath, orphan);
      continue;
    }
    diskFull = false;
    Paint(5);
    WriteCopy();
    EXPECT_EQ(ReadRecoveryFile(Local(form->Recovery()->CopyPath())).tiles, form->Tiles().Tiles());
    EXPECT_FALSE(QFile::exists(orphan));
    EXPECT_TRUE(RecoveryStore().FindOrphans().empty());
  }
}

}  // namespace
}  // namespace kestrova
