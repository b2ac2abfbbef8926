#pragma once

#include "common/bitmap_view.h"

namespace korvix {

// The maze view (imgScreen): shows the composed 352 x 432 screen picture at scale 1
// from its top-left corner on black and reports mouse presses, moves and releases
// in view coordinates. What a press does is the window's business.
class TMazeView : public TBitmapView {
  Q_OBJECT
 public:
  static constexpr int kWidth = 352;
  static constexpr int kHeight = 432;

  explicit TMazeView(QWidget* parent);

  void SetPicture(TBitmap32 picture) { SetBitmap(std::move(picture)); }
  const TBitmap32& Picture() const { return Bitmap(); }
};

}  // namespace korvix
