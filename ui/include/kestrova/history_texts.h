// The Edit menu's Undo and Redo items name the step they would take back or
// do again ("Undo Paint"). The edit history keeps each step's label as a
// plain English word or two; these give the whole item text for it in the
// user's language.
#pragma once

#include <QString>
#include <string>

namespace kestrova {

// "&Undo Paint" for the step labelled "Paint"; "&Undo" when there is no step
// (an empty label). A label without a text of its own is put into a general
// "&Undo %1".
QString UndoText(const std::string& label);
QString RedoText(const std::string& label);

// Whether the label has texts of its own.
bool HasHistoryTexts(const std::string& label);

}  // namespace kestrova
