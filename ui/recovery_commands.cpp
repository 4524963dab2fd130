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
  window.unsaved = [this] { return document_.IsModified(); };
  window.snapshot = [this] {
    RecoveryContents contents;
    contents.name = document_.Name();
    // Absolute, so that the work comes back to its own file whatever the
    // folder the next editor starts in.
    if (!document_.Path().empty()) {
      contents.path = QFile::encodeName(QFileInfo(DocumentPath()).absoluteFilePath()).toStdString();
    }
    contents.format = document_.Format();
    contents.tiles = document_.Tiles().Tiles();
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
    // The work comes back unsaved, with its name, file and format. A file
    // named relative to a folder that is not known any more (as older copies
    // have them) is not guessed at: Save asks where the work goes.
    const QString path = QFile::decodeName(QByteArray::fromStdString(copy.path));
    document_.OpenUnsaved(std::move(copy.tiles), copy.name,
                          QFileInfo(path).isAbsolute() ? path.toStdString() : std::string(),
                          copy.format);
    ShowName();
    UpdateTitle();
  });
}

}  // namespace kestrova
