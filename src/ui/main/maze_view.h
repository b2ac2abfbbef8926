#pragma once

#include <QColor>
#include <QList>

#include "common/bitmap_view.h"
#include "model/maze_geometry.h"

namespace korvix {

// The maze view (imgScreen): shows the composed screen picture from its top-left
// corner on black, the 176 x 216 maze enlarged Zoom times (twice unless set), and
// reports mouse presses, moves (also with no button held) and releases in view
// coordinates, the pointer leaving it, and the Ctrl+wheel that zooms. What a press
// does is the window's business. Over the picture it can outline cells (a maze
// check's finding), each cell an 8 Zoom square.
class TMazeView : public TBitmapView {
  Q_OBJECT
 public:
  static constexpr int kMazeWidth = ::korvix::kMazeWidth;
  static constexpr int kMazeHeight = ::korvix::kMazeHeight;
  static constexpr int kDefaultZoom = 2;
  // The view at the default zoom.
  static constexpr int kCellSize = 8 * kDefaultZoom;

  explicit TMazeView(QWidget* parent);

  int Zoom() const { return zoom_; }
  // The view becomes 176 Zoom x 216 Zoom; the window composes its picture anew.
  void SetZoom(int zoom);
  int CellSize() const { return 8 * zoom_; }
  // The scale the window composes the picture at: the zoom times the screen's device
  // pixel ratio, rounded down to a whole number, so that on a high-density screen each
  // maze pixel covers whole device pixels and stays sharp.
  int PictureScale() const;

  // Shows a picture composed at PictureScale() at the view's size.
  void SetPicture(TBitmap32 picture) { SetBitmap(std::move(picture)); }
  const TBitmap32& Picture() const { return Bitmap(); }

  // Cells (row x 22 + column) to outline in Colour; an empty list outlines none.
  void SetOutline(const QList<int>& cells, QColor colour);
  const QList<int>& Outline() const { return outline_; }

 signals:
  // The wheel turned with Ctrl held: Steps notches, positive away from the user.
  void ZoomWheel(int steps, QPoint position);
  void PointerLeft();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int zoom_ = kDefaultZoom;
  // Wheel turns short of a notch (a touchpad's), kept until they make one.
  int wheelRest_ = 0;
  QList<int> outline_;
  QColor outlineColour_ = Qt::red;
};

}  // namespace korvix
