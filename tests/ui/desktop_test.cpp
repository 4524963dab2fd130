// The editor as a desktop program: the caption names the document, the
// files opened or saved last are offered again, the file dialogs are made on
// first use and start where they were last, and a file dropped on the window
// opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <memory>

#include "kestrova/main_form.h"
#include "kestrova/tile_file.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

using test::EnterFileName;
using test::PressSave;
using test::WaitFor;

class DesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QSettings().clear();
    Start();
  }
  void TearDown() override { Stop(); }
  void Start() {
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void Stop() {
    if (form && form->isVisible() && form->IsModified()) {
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
    answers.ExpectAllAnswered();
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString Title() const { return form->windowHandle()->title(); }
  void MakeTileFile(const QString& name) {
    const std::vector<Tile> one(1);
    WriteTileFile(QFile::encodeName(Path(name)).toStdString(), "t", one);
  }
  void SaveAs(const QString& name) {
    answers.Dialog([=, this](QFileDialog* dialog) {
      dialog->setDirectory(dir.path());
      EnterFileName(dialog, name);
      PressSave(dialog);
    });
    form->SaveAsMenu->trigger();
    answers.ExpectAllAnswered();
  }
  // Paints a pixel black, or white again when it is black.
  void Paint() {
    GetPixel(form->Tiles().CurrentTileData(), 0, 0) == 3 ? form->Color1PanelClick()
                                                         : form->Color4PanelClick();
    QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(4, 4));
  }
  void Drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form.get(), &event);
  }
  QStringList RecentTexts() {
    emit form->RecentMenu->aboutToShow();
    QStringList texts;
    for (QAction* action : form->RecentMenu->actions()) {
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
  }

  QTemporaryDir dir;
  test::ModalAnswers answers;
  std::unique_ptr<TMainForm> form;
};

TEST_F(DesktopTest, TheCaptionNamesTheDocumentAndItsUnsavedWork) {
  EXPECT_EQ(Title(), "Kestrova");
  // No file: unsaved work shows as "Untitled", with the marker.
  Paint();
  EXPECT_EQ(Title(), "Untitled*");
  EXPECT_TRUE(form->isWindowModified());
  Paint();
  EXPECT_EQ(Title(), "Kestrova");
  form->VarNameEdit->setText("renamed");
  EXPECT_EQ(Title(), "Untitled*");
  form->VarNameEdit->setText("tiles");
  Paint();
  SaveAs("tiles.t16");
  EXPECT_EQ(form->windowFilePath(), Path("tiles.t16"));
  EXPECT_FALSE(form->isWindowModified());
  // The platform adds the program's name its own way (" \u2014 Kestrova" on
  // X11, tested there).
  EXPECT_EQ(Title(), "tiles.t16");
  Paint();
  EXPECT_TRUE(form->isWindowModified());
  EXPECT_EQ(Title(), "tiles.t16*");
  form->UndoMenu->trigger();
  EXPECT_FALSE(form->isWindowModified());
  form->VarNameEdit->setText("other");  // a rename is unsaved work too
  EXPECT_TRUE(form->isWindowModified());
  form->VarNameEdit->setText("tiles");
  EXPECT_FALSE(form->isWindowModified());
  answers.AnswerBox(QMessageBox::No);
  Paint();
  form->NewMenu->trigger();
  answers.ExpectAllAnswered();
  EXPECT_EQ(Title(), "Kestrova");
  EXPECT_FALSE(form->isWindowModified());
}

TEST_F(DesktopTest, RecentFilesNewestFirstAtMostEight) {
  EXPECT_EQ(RecentTexts(), QStringList({"-", "&Clear Recent"}));
  for (int i = 0; i < 10; ++i) MakeTileFile(QString("f%1.t16").arg(i));
  for (int i = 0; i < 10; ++i) form->OpenFile(Path(QString("f%1.t16").arg(i)));
  form->OpenFile(Path("f5.t16"));  // again: it moves to the top, once
  QStringList expected;
  for (int i : {5, 9, 8, 7, 6, 4, 3, 2}) {
    expected << QString("&%1 %2").arg(expected.size() + 1).arg(Path(QString("f%1.t16").arg(i)));
  }
  expected << "-"
           << "&Clear Recent";
  EXPECT_EQ(RecentTexts(), expected);
  // Saving puts a file in the list too; the list outlives the window.
  SaveAs("saved.t16");
  Stop();
  Start();
  QStringList texts = RecentTexts();
  EXPECT_EQ(texts.value(0), "&1 " + Path("saved.t16"));
  EXPECT_EQ(texts.size(), 10);

  // Choosing a file that is gone takes it off the list, with a message.
  ASSERT_TRUE(QFile::remove(Path("f5.t16")));
  const auto box = answers.AnswerBox(QMessageBox::Ok);
  form->RecentMenu->actions().at(1)->trigger();
  answers.ExpectAllAnswered();
  EXPECT_TRUE(box->text.contains(Path("f5.t16"))) << box->text.toStdString();
  EXPECT_FALSE(RecentTexts().join(' ').contains("f5.t16"));
  // Choosing one that is there opens it, after the question.
  Paint();
  answers.AnswerBox(QMessageBox::No);
  form->RecentMenu->actions().at(1)->trigger();
  answers.ExpectAllAnswered();
  EXPECT_EQ(form->DocumentPath(), Path("f9.t16"));
  // Clear Recent empties it.
  form->RecentMenu->actions().last()->trigger();
  EXPECT_EQ(RecentTexts(), QStringList({"-", "&Clear Recent"}));
  EXPECT_FALSE(form->RecentMenu->actions().last()->isEnabled());
}

TEST_F(DesktopTest, DialogsAreMadeOnFirstUseAndStartWhereTheyWereLast) {
  EXPECT_EQ(form->OpenDialog, nullptr);
  EXPECT_EQ(form->SaveDialog, nullptr);
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  MakeTileFile("sub/in.t16");
  answers.Dialog([&](QFileDialog* dialog) {
    dialog->setDirectory(Path("sub"));
    EnterFileName(dialog, "in.t16");
    PressSave(dialog);
  });
  form->OpenMenu->trigger();
  answers.ExpectAllAnswered();
  ASSERT_EQ(form->DocumentPath(), Path("sub/in.t16"));

  // After a restart both dialogs start in that folder.
  Stop();
  Start();
  for (QAction* action : {form->OpenMenu, form->SaveAsMenu}) {
    answers.Dialog([&](QFileDialog* dialog) {
      EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(Path("sub")).absolutePath());
      dialog->reject();
    });
    action->trigger();
    answers.ExpectAllAnswered();
  }
  // Save As on a document with a file starts at that file, name and type.
  form->OpenFile(Path("sub/in.t16"));
  answers.Dialog([&](QFileDialog* dialog) {
    dialog->setDirectory(dir.path());
    dialog->reject();
  });
  form->SaveAsMenu->trigger();
  answers.Dialog([&](QFileDialog* dialog) {
    EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(Path("sub")).absolutePath());
    EXPECT_EQ(test::FileNameBox(dialog)->text(), "in.t16");
    EXPECT_EQ(dialog->selectedNameFilter(), "16x16 Tile File (*.t16)");
    dialog->reject();
  });
  form->SaveAsMenu->trigger();
  answers.ExpectAllAnswered();
}

TEST_F(DesktopTest, AFileDroppedOnTheWindowOpens) {
  MakeTileFile("dropped.t16");
  // Unsaved work is asked about first; Cancel keeps it.
  Paint();
  const auto prompt = answers.AnswerBox(QMessageBox::Cancel);
  Drop(Path("dropped.t16"));
  EXPECT_TRUE(WaitFor([&] { return prompt->shown; }));
  answers.ExpectAllAnswered();
  EXPECT_TRUE(form->DocumentPath().isEmpty());
  answers.AnswerBox(QMessageBox::No);
  Drop(Path("dropped.t16"));
  EXPECT_TRUE(WaitFor([&] { return form->DocumentPath() == Path("dropped.t16"); }));
  answers.ExpectAllAnswered();
  EXPECT_FALSE(form->IsModified());
}

// A picture dropped on the window opens as Open opens it, a new unsaved
// document without a file, and the recent files offer it again: it opens as
// the picture once more.
TEST_F(DesktopTest, APictureOpensFromADropAndFromTheRecentFiles) {
  QImage picture(32, 16, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
  ASSERT_TRUE(picture.save(Path("pic.png")));
  Tile black;
  black.fill(0xFF);
  const std::vector<Tile> cells = {black, Tile{}};

  Drop(Path("pic.png"));
  EXPECT_TRUE(WaitFor([&] { return form->Tiles().Tiles() == cells; }));
  EXPECT_TRUE(form->DocumentPath().isEmpty());
  EXPECT_TRUE(form->IsModified());
  EXPECT_EQ(Title(), "Untitled*");
  const QString entry = QStringLiteral("&1 %1").arg(QDir::toNativeSeparators(Path("pic.png")));
  ASSERT_EQ(RecentTexts().value(0), entry);

  // Its unsaved tiles are asked about before it opens again.
  form->Color1PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(4, 4));
  ASSERT_NE(form->Tiles().Tiles(), cells);
  const auto prompt = answers.AnswerBox(QMessageBox::No);
  for (QAction* action : form->RecentMenu->actions()) {
    if (action->text() == entry) action->trigger();
  }
  answers.ExpectAllAnswered();
  EXPECT_TRUE(prompt->shown);
  EXPECT_EQ(form->Tiles().Tiles(), cells);
  EXPECT_TRUE(form->DocumentPath().isEmpty());
  EXPECT_TRUE(form->IsModified());
}

}  // namespace
}  // namespace kestrova
