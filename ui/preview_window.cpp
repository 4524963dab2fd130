/*
 * Shows a block's preview in a tool window of fixed size, asking the supplied function for the
 * block again at each sizing and each paint, so a changed block needs FitBlock() to resize and
 * repaint.
 */
#include "kestrova/preview_window.h"

#include <QCloseEvent>
#include <QPainter>

#include "kestrova/render.h"

namespace kestrova {

PreviewWindow::PreviewWindow(QWidget* owner, std::function<Block()> block)
    : QWidget(owner, Qt::Tool), block_(std::move(block)) {
  setWindowTitle(tr("Preview"));
  // Qt skips clearing the background, so Picture() has to cover the whole window.
  setAttribute(Qt::WA_OpaquePaintEvent);
  FitBlock();
}

void PreviewWindow::FitBlock() {
  const Block block = block_();
  setFixedSize(PreviewSize(block.Width(), block.Height()));
  update();
}

QImage PreviewWindow::Picture() const {
  return PreviewPicture(block_(), palette().color(QPalette::Window));
}

void PreviewWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Picture());
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit closed();
}

}  // namespace kestrova
