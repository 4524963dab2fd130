#include "kestrova/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace kestrova {

namespace {

// Where the .qm files are: installed, then in the build tree.
QStringList TranslationFolders() {
  const QString programs = QCoreApplication::applicationDirPath();
  return {programs + QStringLiteral("/" KESTROVA_INSTALLED_TRANSLATIONS),
          programs + QStringLiteral("/../translations")};
}

}  // namespace

QString InstallTranslations() {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return {};
  const QStringList folders = TranslationFolders();
  const QLocale system = QLocale::system();

  auto* own = new QTranslator(application);
  bool found = false;
  for (const QString& folder : folders) {
    found = own->load(system, QStringLiteral("kestrova"), QStringLiteral("_"), folder);
    if (found) break;
  }
  // English, the language of the sources, still needs its plural forms
  // ("1 tile", "2 tiles").
  for (int i = 0; !found && i < folders.size(); ++i) {
    found = own->load(QStringLiteral("kestrova_en"), folders[i]);
  }
  QString language;
  if (found) {
    language = own->language();
    QCoreApplication::installTranslator(own);
  } else {
    delete own;
  }

  // Qt's dialogs, buttons and command-line help in the same language as the
  // rest (or in the user's own when Kestrova has no translation at all).
  auto* qt = new QTranslator(application);
  const QLocale locale = found ? QLocale(language) : system;
  if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt);
  } else {
    delete qt;
  }
  return language;
}

}  // namespace kestrova
