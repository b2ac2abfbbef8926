#include "main/tile_sheet_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvix {

TTileSheetView::TTileSheetView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("imgTiles"));
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTileSheetView::SetPicture(TBitmap32 picture) {
  picture_ = std::move(picture);
  image_ = picture_.Empty()
               ? QImage()
               : QImage(reinterpret_cast<const uchar*>(picture_.Bits()), picture_.Width(),
                        picture_.Height(), picture_.BytesPerLine(), QImage::Format_RGB32);
  update();
}

int TTileSheetView::TileAt(QPoint point) {
  const int cell = 8 * kScale;
  return point.x() / cell + 4 * (point.y() / cell);
}

void TTileSheetView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (image_.isNull()) return;
  // Nearest-neighbour doubling: every sheet pixel becomes a 2 x 2 block.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(0, 0, image_.width() * kScale, image_.height() * kScale), image_);
}

void TTileSheetView::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (!rect().contains(point)) return;
  emit TilePressed(TileAt(point), event->button(), event->modifiers());
}

}  // namespace korvix
