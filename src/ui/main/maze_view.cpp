#include "main/maze_view.h"

#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "model/maze_geometry.h"

namespace korvix {
namespace {

constexpr int kWheelNotch = 120;  // one notch of a mouse wheel, in eighths of a degree

}  // namespace

TMazeView::TMazeView(QWidget* parent) : TBitmapView(TScaling::Actual, parent) {
  setObjectName(QStringLiteral("imgScreen"));
  SetBackground(Qt::black);
  // The status bar and a floating paste follow the pointer with no button held.
  setMouseTracking(true);
  SetZoom(kDefaultZoom);
}

void TMazeView::SetZoom(int zoom) {
  zoom_ = std::max(1, zoom);
  setFixedSize(kMazeWidth * zoom_, kMazeHeight * zoom_);
  SetShownSize(size());
  update();
}

int TMazeView::PictureScale() const {
  // A small margin, so that a ratio of 1.5 at zoom 2 gives 3 and not 2.
  return std::max(1, static_cast<int>(std::floor(zoom_ * devicePixelRatioF() + 1e-6)));
}

void TMazeView::SetOutline(const QList<int>& cells, QColor colour) {
  outline_ = cells;
  outlineColour_ = colour;
  update();
}

void TMazeView::paintEvent(QPaintEvent* event) {
  TBitmapView::paintEvent(event);
  if (outline_.isEmpty()) return;
  QPainter painter(this);
  painter.setPen(QPen(outlineColour_, 2));
  painter.setBrush(Qt::NoBrush);
  const int size = CellSize();
  for (int cell : outline_) {
    const int x = (cell % kLevelColumns) * size;
    const int y = (cell / kLevelColumns) * size;
    painter.drawRect(x + 1, y + 1, size - 2, size - 2);
  }
}

void TMazeView::wheelEvent(QWheelEvent* event) {
  // Without Ctrl the wheel scrolls the maze, where it is larger than its window.
  if (!event->modifiers().testFlag(Qt::ControlModifier)) {
    event->ignore();
    return;
  }
  event->accept();
  wheelRest_ += event->angleDelta().y();
  const int steps = wheelRest_ / kWheelNotch;
  wheelRest_ -= steps * kWheelNotch;
  if (steps != 0) emit ZoomWheel(steps, event->position().toPoint());
}

void TMazeView::leaveEvent(QEvent* event) {
  TBitmapView::leaveEvent(event);
  emit PointerLeft();
}

}  // namespace korvix
