#include "main/maze_view.h"

namespace korvix {

TMazeView::TMazeView(QWidget* parent) : TBitmapView(TScaling::Actual, parent) {
  setObjectName(QStringLiteral("imgScreen"));
  setFixedSize(kWidth, kHeight);
  SetBackground(Qt::black);
}

}  // namespace korvix
