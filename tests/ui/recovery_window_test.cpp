// Crash recovery in the real window: the copy follows the unsaved work and
// stays while the work is in the window, goes when the work is saved,
// replaced or closed, and an editor that ended without closing has its work
// offered at the next start, to restore, discard or keep for later.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <vector>

#include "kestrova/main_form.h"
#include "kestrova/recovery_controller.h"
#include "kestrova/recovery_file.h"
#include "kestrova/recovery_store.h"
#include "kestrova/tile_file.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

using test::WaitFor;

std::string Local(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// What the restore question showed, and the button that answered it.
struct Question {
  bool shown = false;
  QString text;
  QString informative;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

class RecoveryWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // No copies left by earlier tests.
    QDir(RecoveryStore().Folder()).removeRecursively();
    Start();
  }
  void TearDown() override {
    if (form && form->isVisible() && form->IsModified()) {
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
    answers.ExpectAllAnswered();
  }
  void Start() {
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_NE(form->Recovery(), nullptr);
  }
  // The editor ends without closing, as in a crash: its copy stays.
  void Crash() {
    form->Recovery()->WriteNow();
    form.reset();
  }
  QString Copy() const { return form->Recovery()->CopyPath(); }
  bool CopyIsThere() const {
    form->Recovery()->Flush();
    return QFile::exists(Copy());
  }
  RecoveryContents ReadCopy() const {
    form->Recovery()->Flush();
    return ReadRecoveryFile(Local(Copy()));
  }
  void Paint(int x) {
    form->Color4PanelClick();
    QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(8 * x + 4, 4));
  }
  static bool Within(int ms, const std::function<bool()>& condition) {
    for (int waited = 0; waited < ms && !condition(); waited += 20) QTest::qWait(20);
    return condition();
  }
  // Answers the restore question with the button named `button`, or with
  // Escape or by closing the box when it is "Escape" or "close".
  std::shared_ptr<Question> Answer(const QString& button) {
    auto seen = std::make_shared<Question>();
    answers.Then([seen, button](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      ASSERT_NE(box, nullptr) << test::Describe(widget).toStdString();
      seen->shown = true;
      seen->text = box->text();
      seen->informative = box->informativeText();
      seen->icon = box->icon();
      for (QAbstractButton* b : box->buttons()) seen->buttons << b->text().remove('&');
      seen->buttons.sort();
      if (button == "Escape") {
        QTest::keyClick(box, Qt::Key_Escape);
      } else if (button == "close") {
        box->close();
      } else {
        for (QAbstractButton* b : box->buttons()) {
          if (b->text().remove('&') == button) return b->click();
        }
        ADD_FAILURE() << "no button " << button.toStdString();
      }
    });
    return seen;
  }
  // The copies of editors that are not running, as the next editor sees them.
  static std::vector<QString> Orphans() {
    std::vector<QString> paths;
    for (const auto& orphan : RecoveryStore().FindOrphans()) paths.push_back(orphan.copyPath);
    return paths;
  }

  test::ModalAnswers answers;
  std::unique_ptr<TMainForm> form;
};

TEST_F(RecoveryWindowTest, TheCopyFollowsUnsavedWorkWithinTwoSeconds) {
  EXPECT_FALSE(CopyIsThere());
  Paint(0);
  ASSERT_TRUE(Within(3000, [&] { return QFile::exists(Copy()); }));
  RecoveryContents copy = ReadCopy();
  EXPECT_EQ(copy.tiles, form->Tiles().Tiles());
  EXPECT_EQ(copy.name, "tiles");
  // A later change and a rename are there two seconds later.
  Paint(1);
  form->VarNameEdit->setText("later");
  ASSERT_TRUE(Within(3000, [&] {
    copy = ReadCopy();
    return copy.tiles == form->Tiles().Tiles() && copy.name == "later";
  }));
  // Undoing back to the saved state leaves nothing to recover.
  form->VarNameEdit->setText("tiles");
  form->UndoMenu->trigger();
  form->UndoMenu->trigger();
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(CopyIsThere());
}

// A gesture that waits for its last key (a shape begun with Space) holds
// back none of the work before it: the copy still follows within two
// seconds, with the tiles as the last completed change left them.
TEST_F(RecoveryWindowTest, TheCopyFollowsAlsoWhileAGestureWaits) {
  Paint(0);
  form->ToolItems[static_cast<int>(TileCanvas::Tool::Rectangle)]->trigger();
  form->DrawBox->setFocus(Qt::TabFocusReason);
  form->DrawBox->SetCursor({5, 5});
  QTest::keyClick(form->DrawBox, Qt::Key_Space);
  ASSERT_TRUE(form->Drawing());
  ASSERT_TRUE(Within(3000, [&] { return QFile::exists(Copy()); }));
  EXPECT_EQ(ReadCopy().tiles, form->Tiles().Tiles());
  EXPECT_TRUE(form->Drawing());
}

// "No" to the unsaved-work question lets the work go only once a command
// really replaces it: while the window still holds it, so does the copy.
TEST_F(RecoveryWindowTest, NoWithoutLeavingKeepsTheCopy) {
  QTemporaryDir dir;
  const QString bad = dir.filePath("bad.t16");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("short");
  file.close();
  const auto drop = [&](const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form.get(), &enter);
    QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form.get(), &event);
  };
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"Open, No, then the Open dialog cancelled",
       [&] {
         answers.AnswerBox(QMessageBox::No);
         answers.CancelDialog();
         form->OpenMenu->trigger();
       }},
      {"a dropped file that cannot be read",
       [&] {
         answers.AnswerBox(QMessageBox::No);
         const auto refusal = answers.AnswerBox(QMessageBox::Ok);
         drop(bad);
         EXPECT_TRUE(WaitFor([&] { return refusal->shown; }));
       }},
  };
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint(x++);
    form->Recovery()->WriteNow();
    ASSERT_TRUE(CopyIsThere());
    c.act();
    answers.ExpectAllAnswered();
    ASSERT_TRUE(form->IsModified());
    EXPECT_TRUE(CopyIsThere());
    EXPECT_EQ(ReadCopy().tiles, form->Tiles().Tiles());
  }
}

// The copy goes when the work is saved, replaced by New or Open after No, or
// the window closes; a write asked for just before never brings it back.
TEST_F(RecoveryWindowTest, TheCopyGoesWhenTheWorkIsSavedReplacedOrClosed) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.t16");
  WriteTileFile(Local(good), "good", std::vector<Tile>(2));
  QString copy;
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"Save",
       [&] { EXPECT_TRUE(form->SaveToFile(dir.filePath("saved.t16"), FileFormat::TileFile)); }},
      {"New, No",
       [&] {
         answers.AnswerBox(QMessageBox::No);
         form->NewMenu->trigger();
       }},
      {"Open, No",
       [&] {
         answers.AnswerBox(QMessageBox::No);
         answers.Dialog([&](QFileDialog* dialog) {
           dialog->setDirectory(dir.path());
           test::EnterFileName(dialog, "good.t16");
           test::PressSave(dialog);
         });
         form->OpenMenu->trigger();
         EXPECT_EQ(form->DocumentPath(), good);
       }},
      {"close, No",
       [&] {
         answers.AnswerBox(QMessageBox::No);
         EXPECT_TRUE(form->close());
         // Closing waits for the write in flight, then removes the copy;
         // none is written after, whatever result or timer comes late.
         EXPECT_FALSE(QFile::exists(copy));
         form->Recovery()->WriteNow();
       }},
  };
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint(x++);
    form->Recovery()->WriteNow();
    ASSERT_TRUE(CopyIsThere());
    copy = Copy();
    // Asked for, and maybe still being written, as the command runs.
    Paint(x++);
    form->Recovery()->WriteNow();
    c.act();
    answers.ExpectAllAnswered();
    EXPECT_EQ(form->IsModified(), form->isHidden());
    EXPECT_FALSE(CopyIsThere());
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(copy));
  }
  form.reset();
  EXPECT_TRUE(Orphans().empty());
}

// An editor that ended without closing leaves its copy; the next editor asks.
// Restore brings the work back unsaved with its name, file and format, as
// this editor's own copy; Discard deletes the copy and says so; Escape or
// closing the question keeps it, and the next editor asks again.
TEST_F(RecoveryWindowTest, TheNextEditorOffersWhatWasLeft) {
  RecoveryContents left;
  left.name = "lost";
  left.path = Local(QDir::temp().filePath("lost.89z"));
  left.format = FileFormat::TI89;
  left.savedAt = 1700000000;
  left.tiles = std::vector<Tile>(3);
  left.tiles[1][0] = 0x80;
  for (const QString answer : {"Later", "Escape", "close", "Discard", "Restore"}) {
    SCOPED_TRACE(answer.toStdString());
    QDir(RecoveryStore().Folder()).removeRecursively();
    QString orphan;
    {
      RecoveryStore crashed;
      crashed.Save(left);
      orphan = crashed.CopyPath();
    }
    const auto question = Answer(answer);
    std::shared_ptr<test::SeenBox> said;
    if (answer == "Discard") said = answers.AnswerBox(QMessageBox::Ok);
    form->OfferRecovery();
    answers.ExpectAllAnswered();
    const QString work =
        "the unsaved work on \"" + QDir::temp().filePath("lost.89z") + "\" from " +
        QLocale().toString(QDateTime::fromSecsSinceEpoch(left.savedAt), QLocale::LongFormat);
    EXPECT_EQ(question->text, "Kestrova did not close properly. Restore " + work + "?");
    EXPECT_EQ(question->informative,
              "Discard deletes this work for good. Later keeps it, and Kestrova asks again at "
              "its next start.");
    EXPECT_EQ(question->icon, QMessageBox::Question);
    EXPECT_EQ(question->buttons, QStringList({"Discard", "Later", "Restore"}));
    form->Recovery()->Flush();

    if (answer == "Restore") {
      EXPECT_EQ(form->Tiles().Tiles(), left.tiles);
      EXPECT_EQ(form->VariableName(), "lost");
      EXPECT_EQ(form->DocumentPath(), QDir::temp().filePath("lost.89z"));
      EXPECT_EQ(form->DocumentFormat(), FileFormat::TI89);
      EXPECT_TRUE(form->IsModified());
      // It is this editor's copy now, and the old one is gone.
      RecoveryContents own = ReadCopy();
      own.savedAt = left.savedAt;
      EXPECT_EQ(own, left);
      EXPECT_FALSE(QFile::exists(orphan));
      EXPECT_TRUE(Orphans().empty());
      // No undo makes it saved: it never was, as it is.
      form->AddTileClick();
      form->UndoMenu->trigger();
      EXPECT_EQ(form->Tiles().Tiles(), left.tiles);
      EXPECT_FALSE(form->Tiles().Saved());
      continue;
    }
    EXPECT_EQ(form->Tiles().Count(), 1u);
    EXPECT_FALSE(form->IsModified());
    if (answer == "Discard") {
      EXPECT_EQ(said->icon, QMessageBox::Information);
      EXPECT_EQ(said->text, "T" + work.mid(1) + " was deleted.");
      EXPECT_FALSE(QFile::exists(orphan));
      EXPECT_TRUE(Orphans().empty());
      continue;
    }
    // Kept, and not held: the next editor asks again.
    EXPECT_EQ(Orphans(), std::vector<QString>{orphan});
    form.reset();
    Start();
    const auto again = Answer("Later");
    form->OfferRecovery();
    answers.ExpectAllAnswered();
    EXPECT_TRUE(again->shown);
    EXPECT_EQ(Orphans(), std::vector<QString>{orphan});
  }

  // Work that had no file yet is called what it is.
  left.path.clear();
  {
    RecoveryStore crashed;
    crashed.Save(left);
  }
  const auto question = Answer("Later");
  form->OfferRecovery();
  answers.ExpectAllAnswered();
  EXPECT_EQ(
      question->text,
      "Kestrova did not close properly. Restore the unsaved work on an untitled set from " +
          QLocale().toString(QDateTime::fromSecsSinceEpoch(left.savedAt), QLocale::LongFormat) +
          "?");
}

// A document keeps the absolute path of its file: restored in an editor that
// starts in another folder, Save writes the file the work came from, not one
// of the same name there.
TEST_F(RecoveryWindowTest, RestoredWorkKeepsItsAbsolutePath) {
  QTemporaryDir first, second;
  const QString saved = QDir::currentPath();
  struct Back {
    QString folder;
    ~Back() { QDir::setCurrent(folder); }
  } back{saved};
  WriteTileFile(Local(first.filePath("tiles.t16")), "mine", std::vector<Tile>(1));
  const std::vector<Tile> unrelated(5);
  WriteTileFile(Local(second.filePath("tiles.t16")), "other", unrelated);

  ASSERT_TRUE(QDir::setCurrent(first.path()));
  ASSERT_TRUE(form->OpenFile("tiles.t16"));
  EXPECT_EQ(form->DocumentPath(), first.filePath("tiles.t16"));
  Paint(3);
  const std::vector<Tile> work = form->Tiles().Tiles();
  form->Recovery()->WriteNow();
  EXPECT_EQ(ReadCopy().path, Local(first.filePath("tiles.t16")));
  Crash();

  ASSERT_TRUE(QDir::setCurrent(second.path()));
  Start();
  Answer("Restore");
  form->OfferRecovery();
  answers.ExpectAllAnswered();
  EXPECT_EQ(form->DocumentPath(), first.filePath("tiles.t16"));
  ASSERT_TRUE(form->SaveMenuClick());
  EXPECT_EQ(ReadTileFile(Local(first.filePath("tiles.t16"))).tiles, work);
  EXPECT_EQ(ReadTileFile(Local(second.filePath("tiles.t16"))).tiles, unrelated);

  // A copy that names its file relative to a folder nobody knows any more
  // brings the work back without a file: Save asks where it goes.
  {
    RecoveryStore crashed;
    RecoveryContents contents;
    contents.path = "tiles.t16";
    contents.tiles = std::vector<Tile>(2);
    crashed.Save(contents);
  }
  Start();
  Answer("Restore");
  form->OfferRecovery();
  answers.ExpectAllAnswered();
  EXPECT_EQ(form->Tiles().Count(), 2u);
  EXPECT_TRUE(form->DocumentPath().isEmpty());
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
  EXPECT_EQ(form->Tiles().Count(), 1u);
}

}  // namespace
}  // namespace kestrova
