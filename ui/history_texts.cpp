#include "kestrova/history_texts.h"

#include <QCoreApplication>

namespace kestrova {
namespace {

// Every label the program gives a step, with its items' texts: each text is
// a whole phrase of its own, so that a language may put the verb and the
// step's name in whatever form and order it needs.
struct StepTexts {
  const char* label;  // as the edit history keeps it
  const char* undo;
  const char* redo;
};
constexpr StepTexts kStepTexts[] = {
    {"Paint",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Paint"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Paint")},
    {"Line",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Line"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Line")},
    {"Rectangle",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Rectangle"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Rectangle")},
    {"Filled Rectangle",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Filled Rectangle"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Filled Rectangle")},
    {"Ellipse",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Ellipse"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Ellipse")},
    {"Filled Ellipse",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Filled Ellipse"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Filled Ellipse")},
    {"Fill",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Fill"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Fill")},
    {"Move Selection",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Move Selection"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Move Selection")},
    {"Clear Selection",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Clear Selection"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Clear Selection")},
    {"Flip Horizontal",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Flip Horizontal"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Flip Horizontal")},
    {"Flip Vertical",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Flip Vertical"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Flip Vertical")},
    {"Rotate Clockwise",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Rotate Clockwise"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Rotate Clockwise")},
    {"Rotate Counter-clockwise",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Rotate Counter-clockwise"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Rotate Counter-clockwise")},
    {"Shift Left",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Shift Left"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Shift Left")},
    {"Shift Right",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Shift Right"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Shift Right")},
    {"Shift Up",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Shift Up"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Shift Up")},
    {"Shift Down",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Shift Down"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Shift Down")},
    {"Invert",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Invert"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Invert")},
    {"Clear",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Clear"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Clear")},
    {"Insert Blank Tile",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Insert Blank Tile"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Insert Blank Tile")},
    {"Duplicate Tile",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Duplicate Tile"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Duplicate Tile")},
    {"Add Tile",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Add Tile"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Add Tile")},
    {"Remove Tile",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Remove Tile"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Remove Tile")},
    {"Move Tile",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Move Tile"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Move Tile")},
    {"Move Up",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Move Up"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Move Up")},
    {"Move Down",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Move Down"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Move Down")},
    {"Paste",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Paste"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Paste")},
    {"Paste as New Tile",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Paste as New Tile"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Paste as New Tile")},
    {"Import Picture",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Import Picture"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Import Picture")},
    {"Rename",  // no-tr: step label
     QT_TRANSLATE_NOOP("EditHistory", "&Undo Rename"),
     QT_TRANSLATE_NOOP("EditHistory", "&Redo Rename")},
};

const StepTexts* Find(const std::string& label) {
  for (const StepTexts& texts : kStepTexts) {
    if (label == texts.label) return &texts;
  }
  return nullptr;
}

}  // namespace

QString UndoText(const std::string& label) {
  if (label.empty()) return QCoreApplication::translate("EditHistory", "&Undo");
  if (const StepTexts* texts = Find(label)) {
    return QCoreApplication::translate("EditHistory", texts->undo);
  }
  //: The Edit menu's item that takes back the last step; %1 is the step's
  //: name as the program keeps it (English).
  return QCoreApplication::translate("EditHistory", "&Undo %1").arg(QString::fromStdString(label));
}

QString RedoText(const std::string& label) {
  if (label.empty()) return QCoreApplication::translate("EditHistory", "&Redo");
  if (const StepTexts* texts = Find(label)) {
    return QCoreApplication::translate("EditHistory", texts->redo);
  }
  //: The Edit menu's item that does the last step taken back again; %1 is
  //: the step's name as the program keeps it (English).
  return QCoreApplication::translate("EditHistory", "&Redo %1").arg(QString::fromStdString(label));
}

bool HasHistoryTexts(const std::string& label) {
  return Find(label) != nullptr;
}

}  // namespace kestrova
