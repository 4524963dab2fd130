// The preview: a small tool window beside the main window showing the block
// being edited (the selected tile, or it and the tiles after it) at the
// calculator's own size, at twice that, and repeated 3 x 3 so that the artist
// sees whether its edges meet.
#pragma once

#include <QWidget>
#include <functional>

#include "kestrova/block.h"

namespace kestrova {

class PreviewWindow : public QWidget {
  Q_OBJECT
 public:
  // `block` gives the block to show whenever the window paints.
  PreviewWindow(QWidget* owner, std::function<Block()> block);

  // Takes the size the block's pictures need, and shows them anew.
  void FitBlock();

  // The picture as the window shows it now.
  QImage Picture() const;

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<Block()> block_;
};

}  // namespace kestrova
