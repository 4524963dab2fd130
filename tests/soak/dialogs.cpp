// Answering dialogs: every message box and file dialog the window opens is
// answered at random, from the action's own seed.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "kestrova/file_format.h"
#include "kestrova/go_to_tile_dialog.h"
#include "kestrova/transfer_dialogs.h"
#include "soak.h"

namespace kestrova::soak {
namespace {

// Puts a text on one line of at most 90 characters for a note; a longer one keeps its first 87 and
// gets three dots.
QString Short(QString text) {
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text.size() > 90 ? text.left(87) + QStringLiteral("...") : text;
}

}  // namespace

// Answers the modal window on top, if there is one and no earlier call is already at it. Calls
// nest: an answer that opens another dialog comes back here through the nested timer, and busy_
// keeps the outer dialog from being answered a second time meanwhile.
void Soak::Poll() {
  if (!answering_) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || std::find(busy_.begin(), busy_.end(), modal) != busy_.end()) {
    return;
  }
  busy_.emplace_back(modal);
  // Answering may open another modal window (the question before a file
  // is replaced); this timer is busy until the answer is given, so another
  // one watches meanwhile.
  QTimer nested;
  nested.setInterval(0);
  QObject::connect(&nested, &QTimer::timeout, [this] { Poll(); });
  nested.start();
  Answer(modal);
  // The answer may have destroyed the window, which empties its QPointer. Empty entries go too,
  // and modal is compared only as an address, not used.
  std::erase_if(busy_, [modal](const QPointer<QWidget>& w) { return !w || w == modal; });
}

void Soak::Answer(QWidget* modal) {
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    const QList<QAbstractButton*> buttons = box->buttons();
    if (buttons.isEmpty()) {
      Note("box \"" + Short(box->text()) + "\": no buttons, closed");
      box->reject();
      return;
    }
    QAbstractButton* button = buttons[Roll(0, static_cast<int>(buttons.size()) - 1)];
    // Declining to save is remembered in workLetGo_; any other button leaves the flag as it was.
    if (box->text().startsWith(QLatin1String("Do you want to save")) &&
        box->standardButton(button) == QMessageBox::No) {
      workLetGo_ = true;
    }
    // The button's text still has its mnemonic mark here; the mark is taken out only in the note.
    if (box->text().contains(QLatin1String("was changed by another program since")) &&
        button->text() == QLatin1String("&Overwrite")) {
      overwriteChosen_ = true;
    }
    // Written before the click, because the click may end the box or open another one, whose notes
    // then follow in order.
    Note(QStringLiteral("box \"%1\" (%2): %3")
             .arg(Short(box->text()), box->windowTitle(), button->text().remove('&')));
    button->click();
    return;
  }
  if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
    AnswerFileDialog(dialog);
    return;
  }
  // Needs the answer GoTo laid down before it opened the dialog. Without one, the number box is
  // handled as an unknown modal below and rejected.
  if (auto* input = qobject_cast<GoToTileDialog*>(modal); input && gotoAnswer_) {
    QLineEdit* box = input->NumberBox;
    if (gotoAnswer_->cancel) {
      Note("number box: cancelled");
      QTest::keyClick(input, Qt::Key_Escape);
      if (input->isVisible()) input->reject();
      return;
    }
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, QString::number(gotoAnswer_->number));
    // Read back before Return closes the dialog. The box may show something other than what was
    // typed, and GoTo judges the outcome by what it showed.
    gotoAnswer_->shown = box->text();
    Note(
        QStringLiteral("number box: typed %1, shows %2").arg(gotoAnswer_->number).arg(box->text()));
    QTest::keyClick(box, Qt::Key_Return);
    if (input->isVisible()) {
      Note("number box: still open, cancelled");
      input->reject();
    }
    return;
  }
  // A window of no known kind is noted by its class and closed, so that the run can go on.
  Note(QStringLiteral("unknown modal %1 \"%2\": closed")
           .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle()));
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
}

// Cancels the dialog or fills it in with random choices and presses Return, then records the files
// an accepted save or export may write. The rolls are drawn in a fixed order that depends on which
// controls exist and are enabled, so adding or moving one changes what a given seed does.
void Soak::AnswerFileDialog(QFileDialog* dialog) {
  const char* which = dialog == form_->SaveDialog                                    ? "save"
                      : dialog == form_->OpenDialog                                  ? "open"
                      : dialog == static_cast<QFileDialog*>(form_->ImportDialog)     ? "import"
                      : dialog == static_cast<QFileDialog*>(form_->ExportFileDialog) ? "export"
                                                                                     : "other";
  // Twelve of the hundred values from 0 to 99 cancel.
  if (Roll(0, 99) < 12) {
    Note(QStringLiteral("%1 dialog: cancelled").arg(QLatin1String(which)));
    QTest::keyClick(dialog, Qt::Key_Escape);
    if (dialog->isVisible()) dialog->reject();
    return;
  }
  dialog->activateWindow();
  // Gives the dialog up to 50 rounds of events to become the active window, then goes on whether
  // it has or not.
  for (int i = 0; i < 50 && QApplication::activeWindow() != dialog; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QString note = QStringLiteral("%1 dialog:").arg(QLatin1String(which));
  // A type, picked from the keyboard as a person does.
  if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      types && types->count() > 1 && Roll(0, 99) < 60) {
    const int type = Roll(0, types->count() - 1);
    types->setFocus(Qt::TabFocusReason);
    // Going from entry 0 to 3 takes three Downs, and the Up loop then has nothing to do. Eight
    // steps are the limit, so a list that ignores the keys cannot hold the loop; the note gives
    // the entry really reached.
    for (int step = 0; step < 8 && types->currentIndex() < type; ++step) {
      QTest::keyClick(types, Qt::Key_Down);
    }
    for (int step = 0; step < 8 && types->currentIndex() > type; ++step) {
      QTest::keyClick(types, Qt::Key_Up);
    }
    note += QStringLiteral(" type %1,").arg(types->currentIndex());
  }
  if (auto* exporting = qobject_cast<ExportDialog*>(dialog)) {
    if (exporting->Columns->isEnabled() && Roll(0, 1)) {
      exporting->Columns->setValue(Roll(1, 20));
    }
    if (exporting->Scale->isEnabled() && Roll(0, 1)) exporting->Scale->setValue(Roll(1, 8));
    if (exporting->Layout->isEnabled() && Roll(0, 1)) {
      exporting->Layout->setCurrentIndex(Roll(0, 1));
    }
    note += QStringLiteral(" columns %1 scale %2 layout %3,")
                .arg(exporting->Columns->value())
                .arg(exporting->Scale->value())
                .arg(exporting->Layout->currentIndex());
  }
  if (auto* importing = qobject_cast<ImportPictureDialog*>(dialog)) {
    importing->SkipBlank->setChecked(Roll(0, 1));
    importing->SkipDuplicates->setChecked(Roll(0, 1));
    note += QStringLiteral(" skip blank %1 duplicates %2,")
                .arg(int(importing->SkipBlank->isChecked()))
                .arg(int(importing->SkipDuplicates->isChecked()));
  }
  const std::string& name = kNames[static_cast<std::size_t>(Roll(0, int(kNames.size()) - 1))];
  const QString path = QDir(root_).filePath(QString::fromStdString(name));
  auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!box) {
    Note("the file dialog has no name box: cancelled");
    dialog->reject();
    return;
  }
  box->setFocus(Qt::TabFocusReason);
  box->setText(path);
  note += QStringLiteral(" name \"%1\"").arg(QString::fromStdString(name));
  Note(note);
  QTest::keyClick(box, Qt::Key_Return);
  // What Return did is told from the dialog itself: still visible means the name was not taken as
  // a file.
  if (dialog->isVisible()) {
    // A folder opened, or the name was refused: give up.
    Note(QStringLiteral("%1 dialog: still open, cancelled").arg(QLatin1String(which)));
    dialog->reject();
    return;
  }
  if (dialog->result() != QDialog::Accepted) return;
  const QString chosen = dialog->selectedFiles().value(0);
  if (std::strcmp(which, "save") == 0) {
    saveTargets_.push_back(chosen);
    // A name that does not end in a saved type's extension gets the type's.
    const qsizetype type = dialog->nameFilters().indexOf(dialog->selectedNameFilter());
    // The filter's position is used as an index into kAllFormats, so both must be in the same
    // order. A filter not found gives -1 and adds no second target.
    if (type >= 0 && type < qsizetype(kAllFormats.size())) {
      saveTargets_.push_back(QFile::decodeName(
          QByteArray::fromStdString(ChooseSaveTarget(QFile::encodeName(chosen).toStdString(),
                                                     kAllFormats[static_cast<std::size_t>(type)])
                                        .path)));
    }
  }
  if (std::strcmp(which, "export") == 0) {
    exportTargets_.push_back(chosen);
    // A tileset has its picture beside it.
    const QFileInfo info(chosen);
    // Both ways of naming the picture are recorded: for level.one.tsx these are level.one.png and
    // level.one.tsx.png.
    exportTargets_.push_back(info.dir().filePath(info.completeBaseName() + ".png"));
    exportTargets_.push_back(info.dir().filePath(info.fileName() + ".png"));
  }
}

}  // namespace kestrova::soak
