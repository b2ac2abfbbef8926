#pragma once

#include <QWidget>

#include "rom/bitmap32.h"

namespace korvix {

// A picture view over a 32-bit bitmap of its own: shown at scale 1 from the
// top-left corner, or stretched to the whole control with nearest-pixel
// enlargement. The view ignores the bitmap's alpha byte, as the NES colour table
// leaves it 0. Mouse events are reported in control coordinates, including the
// release of a button pressed here and let go outside.
class TBitmapView : public QWidget {
  Q_OBJECT

 public:
  enum class TScaling { Actual, Stretch };

  TBitmapView(TScaling scaling, QWidget* parent);

  // Draw into this, then call update().
  TBitmap32& Bitmap() { return bitmap_; }
  const TBitmap32& Bitmap() const { return bitmap_; }

  // A number the owner gives the view (which sub-palette a strip shows).
  int Tag = 0;

 signals:
  void MousePressed(QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void MouseMoved(QPoint position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void MouseReleased(QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TScaling scaling_;
  TBitmap32 bitmap_;
};

}  // namespace korvix
