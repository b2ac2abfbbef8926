/*
 * Paints a bitmap held by the widget, at its own size or stretched over the whole control, and
 * passes mouse input on as signals. The owner draws into the bitmap and asks for a repaint.
 */
#include "dialogs/bitmap_view.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace korvix {

TBitmapView::TBitmapView(TScaling scaling, QWidget* parent) : QWidget(parent), scaling_(scaling) {
  setAttribute(Qt::WA_OpaquePaintEvent, scaling == TScaling::Stretch);
}

void TBitmapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // At actual size the picture may not cover the control, so the rest gets the window colour.
  if (scaling_ == TScaling::Actual) painter.fillRect(rect(), palette().window());
  if (bitmap_.Empty()) return;
  // Wrapped, not copied: the bitmap outlives this paint.
  const QImage image(reinterpret_cast<const uchar*>(bitmap_.Bits()), bitmap_.Width(),
                     bitmap_.Height(), bitmap_.BytesPerLine(), QImage::Format_RGB32);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (scaling_ == TScaling::Stretch) {
    painter.drawImage(rect(), image);
  } else {
    painter.drawImage(QPoint(0, 0), image);
  }
}

// The base handler is not called, as it would ignore the event and pass it on to the parent
// widget.
void TBitmapView::mousePressEvent(QMouseEvent* event) {
  emit MousePressed(event->position().toPoint(), event->button(), event->modifiers());
}

void TBitmapView::mouseMoveEvent(QMouseEvent* event) {
  // A move event has no single button that caused it, so the set of buttons held down is reported.
  emit MouseMoved(event->position().toPoint(), event->buttons(), event->modifiers());
}

void TBitmapView::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseReleased(event->position().toPoint(), event->button(), event->modifiers());
}

}  // namespace korvix
