// Tile > Go to Tile...: asks for the number of the tile to go to.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace kestrova {

// The number of a tile, 1 to the set's count, in a box that takes digits
// only; the label says the range. OK is enabled only while the box holds a
// number in that range, so that Enter goes to the tile typed or nowhere.
class GoToTileDialog : public QDialog {
  Q_OBJECT
 public:
  // Starts with `number` in the box, selected.
  GoToTileDialog(QWidget* parent, int count, int number);

  // The number in the box when it is one of a tile; 0 otherwise.
  int Number() const;

  QLabel* Prompt = nullptr;
  QLineEdit* NumberBox = nullptr;
  QDialogButtonBox* Buttons = nullptr;

 private:
  int count_;
};

}  // namespace kestrova
