// The window in French and in German, with the programs' translations and
// Qt's own loaded as the editor loads them: the menus, a question with Qt's
// buttons, a count in the singular and the plural, the Undo item, and every
// control's text whole inside its control and the window; and in these and
// in English, the menus' access keys.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <memory>
#include <ostream>
#include <vector>

#include "kestrova/controls.h"
#include "kestrova/main_form.h"
#include "kestrova/render.h"
#include "kestrova/transfer_dialogs.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

struct Language {
  const char* code;
  std::vector<QString> menus;  // the menu bar's titles, without their & marks
  QString undoPaint;           // the Undo item after a stroke, without its &
  QString yes, no, cancel;     // Qt's own buttons
  QString oneBlankSkipped, twoBlanksSkipped;
  // Menu items that read the same as in English.
  QStringList alike;
  QString notAFile;    // what a reader says of a named pipe
  QString quotedPipe;  // "%1" in the language's quotation marks
  // A paste into the selected tile of a picture of 2 and of 6 tiles.
  QString oneTileLeftOut, fiveTilesLeftOut;
};

const Language kLanguages[] = {
    {"fr",
     {"Fichier", "Édition", "Tuile", "Affichage", "Outils", "Aide"},
     "Annuler\u00a0: tracé au crayon",
     "&Oui",
     "&Non",
     "Annuler",
     "1 tuile vide a été omise.",
     "2 tuiles vides ont été omises.",
     {"Rectangle", "Ellipse"},
     "Ce n'est pas un fichier ordinaire",
     "«\u00a0%1\u00a0»",
     "Seule la tuile en haut à gauche de l'image a été collée\u00a0; l'autre tuile qu'elle "
     "contient a été laissée de côté. «\u00a0Coller comme nouvelle tuile\u00a0» les prend toutes.",
     "Seule la tuile en haut à gauche de l'image a été collée\u00a0; les 5 autres tuiles "
     "qu'elle contient ont été laissées de côté. «\u00a0Coller comme nouvelle tuile\u00a0» les "
     "prend toutes."},
    {"de",
     {"Datei", "Bearbeiten", "Kachel", "Ansicht", "Werkzeuge", "Hilfe"},
     "Rückgängig: Malen",
     "&Ja",
     "&Nein",
     "Abbrechen",
     "1 leere Kachel wurde übersprungen.",
     "2 leere Kacheln wurden übersprungen.",
     {"Block", "Ellipse"},
     "Keine reguläre Datei",
     "„%1“",
     "Nur die Kachel oben links im Bild wurde eingefügt; die andere Kachel darin wurde "
     "weggelassen. „Als neue Kachel einfügen“ übernimmt alle.",
     "Nur die Kachel oben links im Bild wurde eingefügt; die 5 anderen Kacheln darin wurden "
     "weggelassen. „Als neue Kachel einfügen“ übernimmt alle."},
};

// English, for the tests that read only the program's own texts.
const Language kEnglish = {"en", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};

void PrintTo(const Language& language, std::ostream* out) {
  *out << language.code;
}

QString WithoutMarks(QString text) {
  // "&&" stays a single "&"; every other "&" marks the next letter.
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

class TranslatedWindowTest : public testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    const QString code = QString::fromLatin1(GetParam().code);
    // English is the program's own language.
    if (code != QLatin1String("en")) {
      ASSERT_TRUE(program.load(QStringLiteral("kestrova_") + code,
                               QStringLiteral(KESTROVA_TRANSLATIONS_DIR)));
      ASSERT_TRUE(qt.load(QStringLiteral("qtbase_") + code,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
      QApplication::installTranslator(&program);
      QApplication::installTranslator(&qt);
      QLocale::setDefault(QLocale(code));
    }
    ASSERT_TRUE(dir.isValid());
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override {
    if (form->isVisible() && form->IsModified()) {
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
    answers.ExpectAllAnswered();
    QApplication::removeTranslator(&qt);
    QApplication::removeTranslator(&program);
    QLocale::setDefault(QLocale::c());
  }
  QString Path(const QString& name) const { return dir.filePath(name); }

  QTranslator program, qt;
  QTemporaryDir dir;
  test::ModalAnswers answers;
  std::unique_ptr<TMainForm> form;
};

TEST_P(TranslatedWindowTest, MenusUndoAndQtsButtonsSpeakTheLanguage) {
  const Language& language = GetParam();
  std::vector<QString> titles;
  for (QAction* action : form->menuBar()->actions()) titles.push_back(WithoutMarks(action->text()));
  EXPECT_EQ(titles, language.menus);
  // No item of any menu is left in English: each differs from the English
  // window's item in its place, but for those that read the same.
  const auto items = [](TMainForm& window) {
    std::vector<QString> texts;
    std::vector<QMenu*> menus = {window.FileMenu, window.EditMenu,  window.TileMenu,
                                 window.ViewMenu, window.ToolsMenu, window.HelpMenu};
    for (std::size_t k = 0; k < menus.size(); ++k) {
      for (QAction* action : menus[k]->actions()) {
        if (action->menu()) menus.push_back(action->menu());
        if (!action->isSeparator()) texts.push_back(WithoutMarks(action->text()));
      }
    }
    return texts;
  };
  const std::vector<QString> translated = items(*form);
  QApplication::removeTranslator(&qt);
  QApplication::removeTranslator(&program);
  std::vector<QString> english;
  {
    TMainForm window;
    english = items(window);
  }
  QApplication::installTranslator(&program);
  QApplication::installTranslator(&qt);
  ASSERT_EQ(translated.size(), english.size());
  for (std::size_t k = 0; k < english.size(); ++k) {
    // The block sizes have no words.
    if (translated[k] == english[k] &&
        english[k].contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) {
      EXPECT_TRUE(language.alike.contains(english[k])) << english[k].toStdString();
    }
  }

  // A stroke: the Undo item names it in the language.
  form->Color4PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(WithoutMarks(form->UndoMenu->text()), language.undoPaint);

  // Closing with unsaved work asks, with Qt's own buttons translated.
  std::vector<QString> buttons;
  answers.Then([&](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    ASSERT_NE(box, nullptr);
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
      if (QAbstractButton* button = box->button(b)) buttons.push_back(button->text());
    box->button(QMessageBox::Cancel)->click();
  });
  form->close();
  answers.ExpectAllAnswered();
  EXPECT_EQ(buttons, (std::vector<QString>{language.yes, language.no, language.cancel}));
  EXPECT_TRUE(form->isVisible());
}

// A count in a message, at 1 and at 2: each language's own singular and
// plural sentence.
// How many tiles a paste into the selected tile left out, in the language's
// singular and plural.
TEST_P(TranslatedWindowTest, TilesLeftOutOfAPasteTakeTheLanguagesForms) {
  const Language& language = GetParam();
  for (const auto& [size, expected] : {std::pair{QSize(32, 16), language.oneTileLeftOut},
                                       std::pair{QSize(48, 32), language.fiveTilesLeftOut}}) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QGuiApplication::clipboard()->setImage(picture);
    const auto told = answers.AnswerBox(QMessageBox::Ok);
    form->PasteMenuClick();
    answers.ExpectAllAnswered();
    EXPECT_EQ(told->text, expected) << size.width();
  }
}

TEST_P(TranslatedWindowTest, CountsTakeTheLanguagesForms) {
  const Language& language = GetParam();
  Tile mark{};
  SetPixel(mark, 3, 3, 3);
  for (const auto& [blanks, expected] :
       {std::pair{1, language.oneBlankSkipped}, std::pair{2, language.twoBlanksSkipped}}) {
    std::vector<Tile> cells(static_cast<std::size_t>(blanks), Tile{});
    cells.push_back(mark);
    const QImage picture = [&] {
      QImage image(16 * static_cast<int>(cells.size()), 16, QImage::Format_RGB32);
      QPainter painter(&image);
      for (std::size_t k = 0; k < cells.size(); ++k)
        painter.drawImage(16 * static_cast<int>(k), 0, TileImage(cells[k]));
      return image;
    }();
    ASSERT_TRUE(picture.save(Path(QStringLiteral("cells.png"))));
    std::shared_ptr<test::SeenBox> told;
    answers.Dialog([&](QFileDialog* dialog) {
      auto* import = qobject_cast<ImportPictureDialog*>(dialog);
      ASSERT_NE(import, nullptr);
      import->SkipBlank->setChecked(true);
      import->SkipDuplicates->setChecked(false);
      dialog->setDirectory(dir.path());
      test::EnterFileName(dialog, QStringLiteral("cells.png"));
      test::PressSave(dialog);
    });
    told = answers.AnswerBox(QMessageBox::Ok);
    form->ImportPictureMenu->trigger();
    answers.ExpectAllAnswered();
    EXPECT_EQ(told->text, expected) << blanks;
  }
}

// What a reader says went wrong is said in the language too, inside the
// message's own sentence.
TEST_P(TranslatedWindowTest, AReadersRefusalIsInTheLanguage) {
  const QString folder = Path(QStringLiteral("pipe.t16"));
  ASSERT_EQ(mkfifo(QFile::encodeName(folder).constData(), 0600), 0);
  std::shared_ptr<test::SeenBox> told = answers.AnswerBox(QMessageBox::Ok);
  EXPECT_FALSE(form->OpenFile(folder));
  answers.ExpectAllAnswered();
  EXPECT_TRUE(told->text.contains(GetParam().notAFile)) << told->text.toStdString();
  EXPECT_TRUE(told->text.contains(GetParam().quotedPipe.arg(folder))) << told->text.toStdString();
  EXPECT_FALSE(told->text.contains(QLatin1String("Could not"))) << told->text.toStdString();
}

// Every control's text is whole: nothing elided, nothing past its control,
// no control past the window; the menu bar shows every menu.
TEST_P(TranslatedWindowTest, EveryTextFitsItsControl) {
  for (int zoom = 0; zoom < 2; ++zoom) {
    for (auto* label : form->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(form.get()) || label->text().isEmpty()) continue;
      SCOPED_TRACE(label->text().toStdString());
      EXPECT_GE(label->contentsRect().width(),
                label->fontMetrics().horizontalAdvance(WithoutMarks(label->text())));
      EXPECT_TRUE(form->rect().contains(QRect(label->mapTo(form.get(), QPoint()), label->size())));
    }
    for (auto* button : form->findChildren<QAbstractButton*>()) {
      if (!button->isVisibleTo(form.get()) || button->text().isEmpty()) continue;
      // The tool buttons show their pictures only, the swatches their colour:
      // their texts are for screen readers.
      if (auto* tool = qobject_cast<QToolButton*>(button);
          (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) ||
          qobject_cast<SwatchPanel*>(button))
        continue;
      SCOPED_TRACE(button->text().toStdString());
      EXPECT_GE(button->contentsRect().width(),
                button->fontMetrics().horizontalAdvance(WithoutMarks(button->text())));
      EXPECT_TRUE(
          form->rect().contains(QRect(button->mapTo(form.get(), QPoint()), button->size())));
    }
    QMenuBar* bar = form->menuBar();
    for (QAction* action : bar->actions()) {
      SCOPED_TRACE(action->text().toStdString());
      const QRect place = bar->actionGeometry(action);
      EXPECT_FALSE(place.isEmpty());
      EXPECT_TRUE(bar->rect().contains(place));
    }
    form->ZoomInMenu->trigger();
  }
}

// The same window in English too.
class EveryLanguageTest : public TranslatedWindowTest {};

// Alt and a letter open a menu, and that letter alone an item of the open
// menu: within the menu bar and within each menu and submenu, every item has
// a letter of its own. Undo and Redo keep theirs whatever step they name, and
// so do the recent files.
TEST_P(EveryLanguageTest, EachMenuItemHasAnAccessKeyOfItsOwn) {
  const auto faults = [&] {
    return test::AccessKeyFaults(form->menuBar()).join(QLatin1Char('\n')).toStdString();
  };
  EXPECT_EQ(faults(), "");
  form->Color4PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(4, 4));
  form->AddTileClick();
  form->UndoMenu->trigger();
  ASSERT_TRUE(form->RedoMenu->isEnabled());
  ASSERT_TRUE(form->SaveToFile(Path(QStringLiteral("one.t16")), FileFormat::TileFile));
  ASSERT_TRUE(form->SaveToFile(Path(QStringLiteral("two.89z")), FileFormat::TI89));
  emit form->RecentMenu->aboutToShow();
  ASSERT_GE(form->RecentMenu->actions().size(), 4);
  emit form->EditMenu->aboutToShow();
  EXPECT_EQ(faults(), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedWindowTest, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<Language>& param) {
                           return std::string(param.param.code);
                         });
INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguageTest,
                         testing::Values(kEnglish, kLanguages[0], kLanguages[1]),
                         [](const testing::TestParamInfo<Language>& param) {
                           return std::string(param.param.code);
                         });

}  // namespace
}  // namespace kestrova
