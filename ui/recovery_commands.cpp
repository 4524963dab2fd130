// Crash recovery in the window: the window's side of its RecoveryController,
// which keeps a copy of the unsaved work and offers what editors that ended
// without closing left behind.
#include <QFile>
#include <QFileInfo>

#include "kestrova/main_form.h"
#include "kestrova/recovery_controller.h"

namespace kestrova {

void TMainForm::StartRecovery() {
  RecoveryController::Window window;
  window.unsaved = [this] { return IsModified(); };
  window.busy = [this] { return DrawBox->Drawing(); };
  window.snapshot = [this] {
    RecoveryContents contents;
    contents.name = VariableName().toLatin1().toStdString();
    // Absolute, so that the work comes back to its own file whatever the
    // folder the next editor starts in.
    if (!documentPath_.isEmpty()) {
      contents.path = QFile::encodeName(QFileInfo(documentPath_).absoluteFilePath()).toStdString();
    }
    contents.format = documentFormat_;
    contents.tiles = tiles_.Tiles();
    return contents;
  };
  window.run = [this](const std::function<void()>& step) { Run(step); };
  window.warn = [this](const QString& text) { ShowWarning(text); };
  window.inform = [this](const QString& text) { ShowInformation(text); };
  recovery_ = new RecoveryController(this, std::move(window));
}

void TMainForm::ScheduleRecovery() {
  if (recovery_) recovery_->Changed();
}

void TMainForm::OfferRecovery() {
  if (!recovery_) return;
  recovery_->Offer([this](RecoveryContents copy) {
    // The work comes back unsaved, with its name, file and format.
    tiles_.Load(std::move(copy.tiles));
    history_.Clear(/*saved=*/false);
    tiles_.MarkUnsaved();
    VarNameEdit->setText(
        QString::fromLatin1(copy.name.data(), static_cast<qsizetype>(copy.name.size())));
    // A file named relative to a folder that is not known any more (as older
    // copies have them) is not guessed at: Save asks where the work goes.
    const QString path = QFile::decodeName(QByteArray::fromStdString(copy.path));
    documentPath_ = QFileInfo(path).isAbsolute() ? path : QString();
    documentFormat_ = copy.format;
    UpdateTitle();
  });
}

}  // namespace kestrova
