#include "main/maze_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvix {

TMazeView::TMazeView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("imgScreen"));
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMazeView::SetPicture(TBitmap32 picture) {
  picture_ = std::move(picture);
  // Maze colours leave the alpha byte 0, so the picture is shown as RGB32, which
  // ignores it.
  image_ = picture_.Empty()
               ? QImage()
               : QImage(reinterpret_cast<const uchar*>(picture_.Bits()), picture_.Width(),
                        picture_.Height(), picture_.BytesPerLine(), QImage::Format_RGB32);
  update();
}

void TMazeView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
}

void TMazeView::mousePressEvent(QMouseEvent* event) {
  emit MousePressed(event->position().toPoint(), event->button(), event->modifiers());
}

void TMazeView::mouseMoveEvent(QMouseEvent* event) {
  emit MouseMoved(event->position().toPoint(), event->buttons(), event->modifiers());
}

void TMazeView::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseReleased(event->position().toPoint(), event->button(), event->modifiers());
}

}  // namespace korvix
