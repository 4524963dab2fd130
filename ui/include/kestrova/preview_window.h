// The preview: a small tool window beside the main window showing the
// selected tile at the calculator's own size, at twice that, and repeated
// 3 x 3 so that the artist sees whether its edges meet.
#pragma once

#include <QWidget>
#include <functional>

#include "kestrova/tile.h"

namespace kestrova {

class PreviewWindow : public QWidget {
  Q_OBJECT
 public:
  // `tile` gives the tile to show whenever the window paints.
  PreviewWindow(QWidget* owner, std::function<const Tile&()> tile);

  // The picture as the window shows it now.
  QImage Picture() const;

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<const Tile&()> tile_;
};

}  // namespace kestrova
