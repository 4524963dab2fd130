#include "kestrova/preview_window.h"

#include <QCloseEvent>
#include <QPainter>

#include "kestrova/render.h"

namespace kestrova {

PreviewWindow::PreviewWindow(QWidget* owner, std::function<const Tile&()> tile)
    : QWidget(owner, Qt::Tool), tile_(std::move(tile)) {
  setWindowTitle(QStringLiteral("Preview"));
  setFixedSize(PreviewSize());
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage PreviewWindow::Picture() const {
  return PreviewPicture(tile_(), palette().color(QPalette::Window));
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
