#pragma once

#include <QColor>
#include <QList>

#include "common/bitmap_view.h"

namespace korvix {

// The maze view (imgScreen): shows the composed 352 x 432 screen picture at scale 1
// from its top-left corner on black and reports mouse presses, moves and releases
// in view coordinates. What a press does is the window's business. Over the picture
// it can outline cells (a maze check's finding), each cell a 16 x 16 square.
class TMazeView : public TBitmapView {
  Q_OBJECT
 public:
  static constexpr int kWidth = 352;
  static constexpr int kHeight = 432;
  static constexpr int kCellSize = 16;

  explicit TMazeView(QWidget* parent);

  void SetPicture(TBitmap32 picture) { SetBitmap(std::move(picture)); }
  const TBitmap32& Picture() const { return Bitmap(); }

  // Cells (row x 22 + column) to outline in Colour; an empty list outlines none.
  void SetOutline(const QList<int>& cells, QColor colour);
  const QList<int>& Outline() const { return outline_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<int> outline_;
  QColor outlineColour_ = Qt::red;
};

}  // namespace korvix
