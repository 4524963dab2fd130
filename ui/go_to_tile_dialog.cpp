#include "kestrova/go_to_tile_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "kestrova/tile_set.h"

namespace kestrova {

GoToTileDialog::GoToTileDialog(QWidget* parent, int count, int number)
    : QDialog(parent), count_(count) {
  setWindowTitle(tr("Go to Tile"));
  Prompt = new QLabel(tr("Type the number of the tile to go to, from 1 to %L1.").arg(count), this);
  NumberBox = new QLineEdit(QString::number(number), this);
  // As many digits as the largest set's numbers have; whatever is typed
  // stays as it was typed, in range or not.
  const int digits = static_cast<int>(QString::number(TileSet::kMaxTiles).size());
  NumberBox->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)),  // no-tr: a pattern
      NumberBox));
  NumberBox->selectAll();
  NumberBox->setFocus();
  // The label names the box for screen readers.
  Prompt->setBuddy(NumberBox);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = Buttons->button(QDialogButtonBox::Ok);
  ok->setDefault(true);
  const auto follow = [this, ok] { ok->setEnabled(Number() != 0); };
  connect(NumberBox, &QLineEdit::textChanged, this, follow);
  follow();
  connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Number() != 0) accept();
  });
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Prompt);
  layout->addWidget(NumberBox);
  layout->addWidget(Buttons);
}

int GoToTileDialog::Number() const {
  bool ok = false;
  const int number = NumberBox->text().toInt(&ok);
  return ok && number >= 1 && number <= count_ ? number : 0;
}

}  // namespace kestrova
