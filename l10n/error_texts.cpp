/*
 * Turns the English text an error carries into the user's language, with that text itself as the
 * lookup key. The table is not read at run time: QT_TRANSLATE_NOOP leaves each string as it is and
 * marks it for Qt's lupdate, which collects it under the context kestrova::Errors. The lookup asks
 * the installed translators, so a text fetched before InstallTranslations has run stays in
 * English.
 */
#include "kestrova/error_texts.h"

#include <QCoreApplication>

namespace kestrova {
namespace {

// The fixed descriptions of formats/ and pictures/, for the translations.
[[maybe_unused]] constexpr const char* kFixedDescriptions[] = {
    QT_TRANSLATE_NOOP("kestrova::Errors", "Not a regular file"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The file is read-only"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "Bad file size"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "This is a calculator variable file, not a tile file"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "There are no tiles to export."),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The variable's name must be at least one char."),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The symbol must have at least one character."),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The file is not a recovery file"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The file ends in the middle of its header"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The file is larger than any recovery file"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The file holds no tiles"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The checksum does not match"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The file is cut short"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The file is not a calculator variable file"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The file holds no variable"),
    QT_TRANSLATE_NOOP("kestrova::Errors",
                      "The file is a group of one variable in a folder, not one variable"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The variable's data starts inside the header"),
    QT_TRANSLATE_NOOP("kestrova::Errors",
                      "The file size in the header does not match the variable's size"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The variable has no \"TILE\" tag"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The variable is too short to hold a tile count"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The variable holds no tiles"),
    QT_TRANSLATE_NOOP("kestrova::Errors",
                      "The PNG picture is damaged: a part of it runs past its end"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The picture is empty"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "Not a picture Kestrova can read"),
    QT_TRANSLATE_NOOP("kestrova::Errors", "The file is empty"),
    QT_TRANSLATE_NOOP("kestrova::Errors",
                      "The file is not a tile file, a calculator file or a picture Kestrova reads"),
};

}  // namespace

// The whole text has to match, so a description reworded where it is thrown must be reworded in
// the table too, or it shows in English. "The file is cut short" can be found; "The tile count (3)
// does not match..." carries a number, matches no entry and comes back unchanged.
QString ErrorText(const char* what) {
  // The context must equal the one in the table's entries. Qt reads the text as UTF-8.
  return QCoreApplication::translate("kestrova::Errors", what);
}

}  // namespace kestrova
