#include "play/play_screen.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

#include "rom/bitmap32.h"

namespace korvix {

namespace {
constexpr int kWidth = 256;
constexpr int kHeight = 240;
}  // namespace

TPlayScreen::TPlayScreen(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setMinimumSize(kWidth, kHeight);
  frame_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
  frame_.fill(Qt::black);
}

void TPlayScreen::SetFrame(const TBitmap32& frame) {
  if (frame.Empty()) return;
  if (frame_.width() != frame.Width() || frame_.height() != frame.Height()) {
    frame_ = QImage(frame.Width(), frame.Height(), QImage::Format_RGB32);
  }
  for (int y = 0; y < frame.Height(); ++y) {
    std::memcpy(frame_.scanLine(y), frame.ScanLine(y), static_cast<size_t>(frame.BytesPerLine()));
  }
  update();
}

void TPlayScreen::SetScale(int scale) {
  scale_ = scale;
  updateGeometry();
}

QSize TPlayScreen::sizeHint() const {
  return QSize(kWidth * scale_, kHeight * scale_);
}

QRect TPlayScreen::FrameRect() const {
  // The largest whole multiple of the frame that fits, centred, so that every console
  // pixel is a square of the same size; below 1x, the largest rectangle of its aspect.
  const int scale = std::min(width() / frame_.width(), height() / frame_.height());
  const QSize fitted =
      scale >= 1 ? frame_.size() * scale : frame_.size().scaled(size(), Qt::KeepAspectRatio);
  return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void TPlayScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(FrameRect(), frame_);
}

}  // namespace korvix
