#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>
#include <utility>

#include "rom/bitmap32.h"

namespace korvix {

// A picture view over a 32-bit bitmap of its own: shown from the top-left
// corner at a whole-number zoom (1 unless set), or stretched to the whole control with
// nearest-pixel enlargement. The view ignores the bitmap's alpha byte, as the NES colour table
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
  // Takes the bitmap over and shows it.
  void SetBitmap(TBitmap32 bitmap);

  // Nearest-pixel enlargement of an Actual view.
  void SetZoom(int zoom) { zoom_ = zoom; }
  // The size in view pixels an Actual view shows its bitmap at, nearest-pixel, in
  // place of the zoom; an empty size goes back to the zoom. A bitmap composed at the
  // screen's device pixels is shown this way at its size in view pixels.
  void SetShownSize(QSize size) { shownSize_ = size; }
  // What the picture leaves uncovered gets this colour instead of the window's;
  // the view then paints every pixel of itself.
  void SetBackground(QColor colour);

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
  // Wraps the bitmap's pixels, no copy; valid while the bitmap is unchanged.
  QImage WrappedImage() const;

  TScaling scaling_;
  int zoom_ = 1;
  QSize shownSize_;
  std::optional<QColor> background_;
  TBitmap32 bitmap_;
};

}  // namespace korvix
