#pragma once

#include "common/bitmap_view.h"

namespace korvix {

// The tile sheet (imgTiles): shows the 32 x 128 sheet of the 64 maze tiles at
// scale 2 on black and reports which tile a mouse press lands on.
class TTileSheetView : public TBitmapView {
  Q_OBJECT
 public:
  static constexpr int kScale = 2;
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 256;

  explicit TTileSheetView(QWidget* parent);

  void SetPicture(TBitmap32 picture) { SetBitmap(std::move(picture)); }
  const TBitmap32& Picture() const { return Bitmap(); }

  // The tile under a point of the view: (X div 16) + 4 (Y div 16).
  static int TileAt(QPoint point);

 signals:
  void TilePressed(int tile, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
};

}  // namespace korvix
