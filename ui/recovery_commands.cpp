// Crash recovery in the window: while there is unsaved work, a copy of it is
// written within two seconds of each completed change, and at start the
// copies that an editor which ended without closing left behind are offered.
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

#include "kestrova/errors.h"
#include "kestrova/main_form.h"
#include "kestrova/recovery_store.h"

namespace kestrova {

namespace {
constexpr int kRecoveryDelay = 2000;  // ms after a completed change
}  // namespace

void TMainForm::StartRecovery() {
  // The store takes its place in the recovery folder when it first writes a
  // copy: taking a lock means a flush to disk, which start-up need not wait
  // for. Without a place for the copies the editor works on, unprotected.
  recovery_ = std::make_unique<RecoveryStore>();
  RecoveryTimer = new QTimer(this);
  RecoveryTimer->setSingleShot(true);
  RecoveryTimer->setInterval(kRecoveryDelay);
  connect(RecoveryTimer, &QTimer::timeout, this, [this] { WriteRecoveryCopy(); });
}

void TMainForm::ScheduleRecovery() {
  if (!recovery_ || !RecoveryTimer) return;
  if (!IsModified()) {
    RecoveryTimer->stop();
    recovery_->Discard();
    return;
  }
  // Not restarted by later changes: the copy is never more than two seconds
  // behind, however busy the artist is.
  if (!RecoveryTimer->isActive()) RecoveryTimer->start();
}

void TMainForm::WriteRecoveryCopy() {
  if (!recovery_) return;
  // A stroke in progress is no completed change; it ends soon.
  if (drawing_) {
    RecoveryTimer->start();
    return;
  }
  if (!IsModified()) {
    recovery_->Discard();
    return;
  }
  RecoveryContents contents;
  contents.name = VariableName().toLatin1().toStdString();
  contents.path = QFile::encodeName(documentPath_).toStdString();
  contents.format = documentFormat_;
  contents.savedAt = QDateTime::currentSecsSinceEpoch();
  contents.tiles = tiles_.Tiles();
  try {
    recovery_->Save(contents);
  } catch (const std::exception&) {
    // The work itself is untouched; the next change tries again.
  }
}

void TMainForm::DiscardRecoveryCopy() {
  if (RecoveryTimer) RecoveryTimer->stop();
  if (recovery_) recovery_->Discard();
}

void TMainForm::OfferRecovery() {
  if (!recovery_) return;
  for (const RecoveryStore::Orphan& orphan : recovery_->FindOrphans()) {
    std::optional<RecoveryContents> copy;
    try {
      copy = recovery_->Claim(orphan);
    } catch (const BadRecoveryFile& error) {
      ShowWarning(QStringLiteral("A recovery copy could not be read: %1.").arg(Described(error)));
      continue;
    }
    if (!copy) continue;  // another editor offers it
    const QString when =
        QLocale().toString(QDateTime::fromSecsSinceEpoch(copy->savedAt), QLocale::LongFormat);
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle),
                    QStringLiteral("Kestrova did not close properly. Restore the unsaved work "
                                   "from %1?")
                        .arg(when),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (box.exec() != QMessageBox::Yes) {
      recovery_->Delete(orphan);
      continue;
    }
    // The work comes back unsaved, with its name, file and format; it is
    // this editor's copy before the old one goes.
    tiles_.Load(std::move(copy->tiles));
    history_.Clear(/*saved=*/false);
    tiles_.MarkUnsaved();
    VarNameEdit->setText(
        QString::fromLatin1(copy->name.data(), static_cast<qsizetype>(copy->name.size())));
    documentPath_ = QFile::decodeName(QByteArray::fromStdString(copy->path));
    documentFormat_ = copy->format;
    UpdateTitle();
    WriteRecoveryCopy();
    recovery_->Delete(orphan);
    return;
  }
}

}  // namespace kestrova
