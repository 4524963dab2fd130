// Crash recovery in the real window: the copy follows the unsaved work, goes
// when the work is saved or let go, and an editor that ended without closing
// has its work offered at the next start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>
#include <vector>

#include "kestrova/main_form.h"
#include "kestrova/recovery_file.h"
#include "kestrova/recovery_store.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

using test::WaitFor;

class RecoveryWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // No copies left by earlier tests.
    QDir(RecoveryStore().Folder()).removeRecursively();
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_NE(form->Recovery(), nullptr);
  }
  void TearDown() override {
    if (form && form->isVisible() && form->IsModified()) {
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
    answers.ExpectAllAnswered();
  }
  QString Copy() const { return form->Recovery()->CopyPath(); }
  bool CopyIsThere() const { return QFile::exists(Copy()); }
  void Paint(int x) {
    form->Color4PanelClick();
    QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(8 * x + 4, 4));
  }
  static bool Within(int ms, const std::function<bool()>& condition) {
    for (int waited = 0; waited < ms && !condition(); waited += 20) QTest::qWait(20);
    return condition();
  }

  test::ModalAnswers answers;
  std::unique_ptr<TMainForm> form;
};

TEST_F(RecoveryWindowTest, TheCopyFollowsUnsavedWorkWithinTwoSeconds) {
  EXPECT_FALSE(CopyIsThere());
  Paint(0);
  ASSERT_TRUE(Within(3000, [&] { return CopyIsThere(); }));
  RecoveryContents copy = ReadRecoveryFile(QFile::encodeName(Copy()).toStdString());
  EXPECT_EQ(copy.tiles, form->Document().Tiles());
  EXPECT_EQ(copy.name, "tiles");
  // A later change and a rename are there two seconds later.
  Paint(1);
  form->VarNameEdit->setText("later");
  ASSERT_TRUE(Within(3000, [&] {
    copy = ReadRecoveryFile(QFile::encodeName(Copy()).toStdString());
    return copy.tiles == form->Document().Tiles() && copy.name == "later";
  }));
  // Undoing back to the saved state leaves nothing to recover.
  form->VarNameEdit->setText("tiles");
  form->UndoMenu->trigger();
  form->UndoMenu->trigger();
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(CopyIsThere());
}

TEST_F(RecoveryWindowTest, SavingNoAndANormalExitRemoveTheCopy) {
  Paint(0);
  ASSERT_TRUE(Within(3000, [&] { return CopyIsThere(); }));
  const QString copy = Copy();
  // "No" lets the work go, and its copy.
  answers.AnswerBox(QMessageBox::No);
  form->NewMenu->trigger();
  answers.ExpectAllAnswered();
  EXPECT_FALSE(QFile::exists(copy));
  // Closing normally leaves none either.
  Paint(1);
  ASSERT_TRUE(Within(3000, [&] { return CopyIsThere(); }));
  answers.AnswerBox(QMessageBox::No);
  EXPECT_TRUE(form->close());
  answers.ExpectAllAnswered();
  EXPECT_FALSE(QFile::exists(copy));
  form.reset();
  EXPECT_TRUE(RecoveryStore().FindOrphans().empty());
}

// An editor that ended without closing (its store went without a Discard)
// leaves its copy; the next editor offers it, and Yes brings the work back
// unsaved with its name, file and format.
TEST_F(RecoveryWindowTest, TheNextEditorOffersWhatWasLeft) {
  RecoveryContents left;
  left.name = "lost";
  left.path = QFile::encodeName(QDir::temp().filePath("lost.89z")).toStdString();
  left.format = FileFormat::TI89;
  left.savedAt = 1700000000;
  left.tiles = std::vector<Tile>(3);
  left.tiles[1][0] = 0x80;
  for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
    {
      RecoveryStore crashed;
      ASSERT_TRUE(crashed.Open());
      crashed.Save(left);
    }
    const auto box = answers.AnswerBox(answer);
    form->OfferRecovery();
    answers.ExpectAllAnswered();
    EXPECT_EQ(box->title, "Kestrova");
    EXPECT_EQ(box->icon, QMessageBox::Question);
    EXPECT_TRUE(
        box->text.startsWith("Kestrova did not close properly. Restore the unsaved work "
                             "from "))
        << box->text.toStdString();
    // Offered once: the copy is gone either way.
    form->OfferRecovery();
    answers.ExpectAllAnswered();
    if (answer == QMessageBox::No) {
      EXPECT_EQ(form->Document().Count(), 1u);
      EXPECT_FALSE(form->IsModified());
    } else {
      EXPECT_EQ(form->Document().Tiles(), left.tiles);
      EXPECT_EQ(form->VariableName(), "lost");
      EXPECT_EQ(form->DocumentPath(), QDir::temp().filePath("lost.89z"));
      EXPECT_EQ(form->DocumentFormat(), FileFormat::TI89);
      EXPECT_FALSE(form->Document().Saved());
      EXPECT_TRUE(form->IsModified());
      // It is this editor's copy now.
      EXPECT_TRUE(CopyIsThere());
      // No undo makes it saved: it never was, as it is.
      form->AddTileClick();
      form->UndoMenu->trigger();
      EXPECT_EQ(form->Document().Tiles(), left.tiles);
      EXPECT_FALSE(form->Document().Saved());
    }
  }
  std::size_t orphans = 0;
  for (const auto& orphan : RecoveryStore().FindOrphans()) orphans += orphan.copyPath != Copy();
  EXPECT_EQ(orphans, 0u);
}

TEST_F(RecoveryWindowTest, ACopyThatCannotBeReadIsMovedAsideAndSaid) {
  {
    RecoveryStore crashed;
    ASSERT_TRUE(crashed.Open());
    RecoveryContents contents;
    contents.tiles = std::vector<Tile>(1);
    crashed.Save(contents);
    QFile file(crashed.CopyPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(20);
    file.write("garbage");
  }
  const auto box = answers.AnswerBox(QMessageBox::Ok);
  form->OfferRecovery();
  answers.ExpectAllAnswered();
  EXPECT_EQ(box->title, "Error");
  EXPECT_TRUE(box->text.contains(".damaged-1")) << box->text.toStdString();
  const QStringList aside =
      QDir(RecoveryStore().Folder()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
  EXPECT_EQ(aside.size(), 1);
  EXPECT_EQ(form->Document().Count(), 1u);
}

}  // namespace
}  // namespace kestrova
