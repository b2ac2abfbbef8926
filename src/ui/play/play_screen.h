#pragma once

#include <QImage>
#include <QWidget>

namespace korvix {

class TBitmap32;

// The console's picture: the last frame, enlarged with nearest-neighbour sampling to
// fill the widget at the console's aspect, on black.
class TPlayScreen : public QWidget {
  Q_OBJECT

 public:
  explicit TPlayScreen(QWidget* parent = nullptr);

  void SetFrame(const TBitmap32& frame);
  const QImage& Frame() const { return frame_; }
  // The size the window asks for: the frame at this many times.
  void SetScale(int scale);
  int Scale() const { return scale_; }
  QSize sizeHint() const override;
  // Where the frame is drawn in the widget.
  QRect FrameRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage frame_;
  int scale_ = 2;
};

}  // namespace korvix
