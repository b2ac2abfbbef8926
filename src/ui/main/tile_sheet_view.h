#pragma once

#include <QImage>
#include <QWidget>

#include "rom/bitmap32.h"

namespace korvix {

// The tile sheet (imgTiles): shows the 32 x 128 sheet of the 64 maze tiles at
// scale 2 and reports which tile a mouse press lands on.
class TTileSheetView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kScale = 2;
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 256;

  explicit TTileSheetView(QWidget* parent);

  void SetPicture(TBitmap32 picture);
  const TBitmap32& Picture() const { return picture_; }

  // The tile under a point of the view: (X div 16) + 4 (Y div 16).
  static int TileAt(QPoint point);

 signals:
  void TilePressed(int tile, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TBitmap32 picture_;
  QImage image_;
};

}  // namespace korvix
