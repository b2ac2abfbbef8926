#pragma once

#include <QImage>
#include <QWidget>

#include "rom/bitmap32.h"

namespace korvix {

// The maze view (imgScreen): shows the composed 352 x 432 screen picture at scale 1
// from its top-left corner and reports mouse presses, moves and releases in view
// coordinates. What a press does is the window's business.
class TMazeView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 352;
  static constexpr int kHeight = 432;

  explicit TMazeView(QWidget* parent);

  // Takes the picture over and shows it; the QImage wraps its pixels, no copy.
  void SetPicture(TBitmap32 picture);
  const TBitmap32& Picture() const { return picture_; }
  const QImage& Image() const { return image_; }

 signals:
  void MousePressed(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void MouseMoved(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void MouseReleased(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TBitmap32 picture_;
  QImage image_;
};

}  // namespace korvix
