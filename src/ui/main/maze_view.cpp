#include "main/maze_view.h"

#include <QPainter>

#include "model/level_packer.h"

namespace korvix {

TMazeView::TMazeView(QWidget* parent) : TBitmapView(TScaling::Actual, parent) {
  setObjectName(QStringLiteral("imgScreen"));
  setFixedSize(kWidth, kHeight);
  SetBackground(Qt::black);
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
  for (int cell : outline_) {
    const int x = (cell % kLevelColumns) * kCellSize;
    const int y = (cell / kLevelColumns) * kCellSize;
    painter.drawRect(x + 1, y + 1, kCellSize - 2, kCellSize - 2);
  }
}

}  // namespace korvix
