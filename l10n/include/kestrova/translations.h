// The translations of the programs' texts and of Qt's own.
#pragma once

#include <QString>

namespace kestrova {

// Installs, on the running application (a QCoreApplication must exist), the
// translation of Kestrova's texts (kestrova_<language>.qm) into the first of
// the user's interface languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) that
// has one, and Qt's own texts (qtbase_<language>.qm) in the same language.
// Without a match the texts stay in English, with the English plural forms
// (kestrova_en.qm). Returns the language installed ("fr", "de", "en"), or an
// empty string when no translation was found at all.
QString InstallTranslations();

}  // namespace kestrova
