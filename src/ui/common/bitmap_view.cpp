/*
 * Paints a bitmap the widget owns and passes mouse events on as signals. Each paint lays down any
 * background first, then draws the picture by one of three sizing rules. SetBitmap schedules a
 * repaint itself, but the zoom and shown size are merely stored until the next paint.
 */
#include "common/bitmap_view.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

namespace korvix {

TBitmapView::TBitmapView(TScaling scaling, QWidget* parent) : QWidget(parent), scaling_(scaling) {
  setAttribute(Qt::WA_OpaquePaintEvent, scaling == TScaling::Stretch);
}

void TBitmapView::SetBitmap(TBitmap32 bitmap) {
  bitmap_ = std::move(bitmap);
  update();
}

void TBitmapView::SetBackground(QColor colour) {
  background_ = colour;
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage TBitmapView::WrappedImage() const {
  // The row stride is passed explicitly, and RGB32 makes Qt disregard the alpha byte.
  return QImage(reinterpret_cast<const uchar*>(bitmap_.Bits()), bitmap_.Width(), bitmap_.Height(),
                bitmap_.BytesPerLine(), QImage::Format_RGB32);
}

void TBitmapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_) {
    painter.fillRect(rect(), *background_);
  } else if (scaling_ == TScaling::Actual) {
    painter.fillRect(rect(), palette().window());
  }
  if (bitmap_.Empty()) return;
  // Wrapped, not copied: the bitmap outlives this paint.
  const QImage image = WrappedImage();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (scaling_ == TScaling::Stretch) {
    painter.drawImage(rect(), image);
  } else if (!shownSize_.isEmpty()) {
    painter.drawImage(QRect(QPoint(0, 0), shownSize_), image);
  } else {
    painter.drawImage(QRect(0, 0, image.width() * zoom_, image.height() * zoom_), image);
  }
}

void TBitmapView::mousePressEvent(QMouseEvent* event) {
  emit MousePressed(event->position().toPoint(), event->button(), event->modifiers());
}

void TBitmapView::mouseMoveEvent(QMouseEvent* event) {
  // Moves report the set of buttons held, because Qt names no single button for a move event.
  emit MouseMoved(event->position().toPoint(), event->buttons(), event->modifiers());
}

void TBitmapView::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseReleased(event->position().toPoint(), event->button(), event->modifiers());
}

}  // namespace korvix
