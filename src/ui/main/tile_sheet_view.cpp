/*
 * Turns a press into a tile number, dropping presses outside the view because TileAt checks no
 * range: point (20, 35) gives 20 / 16 + 4 * (35 / 16) = 9.
 */
#include "main/tile_sheet_view.h"

namespace korvix {

TTileSheetView::TTileSheetView(QWidget* parent) : TBitmapView(TScaling::Actual, parent) {
  setObjectName(QStringLiteral("imgTiles"));
  setFixedSize(kWidth, kHeight);
  SetZoom(kScale);
  SetBackground(Qt::black);
  connect(this, &TBitmapView::MousePressed, this,
          [this](QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
            if (rect().contains(point)) emit TilePressed(TileAt(point), button, modifiers);
          });
}

int TTileSheetView::TileAt(QPoint point) {
  const int cell = 8 * kScale;
  return point.x() / cell + 4 * (point.y() / cell);
}

}  // namespace korvix
