// The window in another language: every text it shows goes through the
// installed translation, in the context the translation files give it. A
// translation that marks each of the program's texts shows the ones that
// still come out as they are in the sources.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <memory>
#include <set>
#include <string>

#include "kestrova/controls.h"
#include "kestrova/history_texts.h"
#include "kestrova/main_form.h"
#include "kestrova/tile_list_view.h"
#include "kestrova/transfer_dialogs.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

// Puts the program's texts in brackets: "&Open" becomes "[&Open]". Qt's own
// texts stay as they are.
class BracketingTranslator : public QTranslator {
 public:
  QString translate(const char* context, const char* source, const char*, int) const override {
    const std::string name = context ? context : "";
    static const std::set<std::string> kOwn = {"Colour", "EditHistory", "FileDialogs",
                                               "RecoveryStore"};
    if (!source || (name.rfind("kestrova::", 0) != 0 && !kOwn.count(name))) return {};
    return QLatin1Char('[') + QString::fromUtf8(source) + QLatin1Char(']');
  }
  bool isEmpty() const override { return false; }
};

bool Bracketed(const QString& text) {
  return text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
}

class TranslationTest : public testing::Test {
 protected:
  void SetUp() override {
    QApplication::installTranslator(&translator);
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override {
    if (form->IsModified()) {
      test::ModalAnswers answers;
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
    QApplication::removeTranslator(&translator);
  }

  BracketingTranslator translator;
  std::unique_ptr<TMainForm> form;
};

// Every menu and every item in them, the tools' and the list's buttons, the
// swatches, the label of the name box and what screen readers hear of the
// grid and the list.
TEST_F(TranslationTest, EveryTextOfTheWindowIsTranslated) {
  std::vector<QString> untranslated;
  const auto check = [&](const QString& text) {
    if (!Bracketed(text)) untranslated.push_back(text);
  };
  std::vector<QMenu*> menus;
  for (QAction* action : form->menuBar()->actions()) {
    if (action->menu()) menus.push_back(action->menu());
  }
  for (std::size_t k = 0; k < menus.size(); ++k) {
    check(menus[k]->title());
    for (QAction* action : menus[k]->actions()) {
      if (action->isSeparator()) continue;
      if (action->menu()) {
        menus.push_back(action->menu());
        continue;
      }
      check(action->text());
      if (!action->toolTip().isEmpty() && action->toolTip() != action->text()) {
        check(action->toolTip());
      }
    }
  }
  EXPECT_GE(menus.size(), 9u);
  for (QToolButton* button : form->ToolButtons) check(button->accessibleName());
  for (QPushButton* button : {form->AddTileButton, form->RemoveTileButton, form->MoveTileUpButton,
                              form->MoveTileDownButton}) {
    check(button->accessibleName());
    check(button->toolTip());
  }
  for (SwatchPanel* swatch :
       {form->Color1Panel, form->Color2Panel, form->Color3Panel, form->Color4Panel}) {
    check(swatch->text());
    check(swatch->toolTip());
  }
  check(form->VarNameLabel->text());
  check(form->TileList->accessibleName());
  check(form->TileListItems->index(0).data(Qt::AccessibleTextRole).toString());
  check(form->DrawBox->AccessibleName());
  check(form->DrawBox->CursorDescription());
  for (const QString& text : untranslated) ADD_FAILURE() << text.toStdString();

  EXPECT_EQ(form->TileListItems->index(0).data(Qt::AccessibleTextRole).toString(), "[Tile 1]");
  EXPECT_EQ(form->DrawBox->CursorDescription(), "[Column 1, row 1: [White]]");
}

// The Undo and Redo items name the step in the translation's words, also a
// step the table does not know.
TEST_F(TranslationTest, UndoAndRedoNameTheStepInTheTranslation) {
  EXPECT_EQ(form->UndoMenu->text(), "[&Undo]");
  form->InvertMenu->trigger();
  EXPECT_EQ(form->UndoMenu->text(), "[&Undo Invert]");
  form->UndoMenu->trigger();
  EXPECT_EQ(form->RedoMenu->text(), "[&Redo Invert]");
  EXPECT_EQ(UndoText("Frobnicate"), "[&Undo Frobnicate]");
  EXPECT_EQ(RedoText("Frobnicate"), "[&Redo Frobnicate]");
  EXPECT_TRUE(HasHistoryTexts("Paint"));
  EXPECT_FALSE(HasHistoryTexts("Frobnicate"));
}

// The file dialogs' types, the tile formats' among them.
TEST_F(TranslationTest, FileTypesAreTranslated) {
  EXPECT_EQ(FormatFilter(FileFormat::TI89), "[TI 89 File (*.89z)]");
  EXPECT_EQ(FormatFilter(FileFormat::TileFile), "[16x16 Tile File (*.t16)]");
  EXPECT_TRUE(Bracketed(PicturesFilter()));
  EXPECT_EQ(AllFilesFilter(), "[All files (*)]");
}

}  // namespace
}  // namespace kestrova
