#pragma once

class QAbstractButton;
class QLabel;
class QWidget;

namespace korvix {

// The small dialogs are laid out in fixed pixels, drawn for a compact font. These
// helpers keep those positions and sizes as the least a control gets and grow them
// where the platform's font needs more room, so no caption is cut or runs into the
// box beside it.
struct TFittedLayout {
  // The least room between a caption and the box to its right.
  static constexpr int kCaptionGap = 6;

  // `designed`, or more when the button's caption needs it.
  static int ButtonWidth(const QAbstractButton* button, int designed);
  // `designed`, or the height a button needs for one line of its font.
  static int ButtonHeight(const QAbstractButton* button, int designed);
  // `designed`, or the height an edit or spin box needs for its font.
  static int BoxHeight(const QWidget* box, int designed);
  // The left edge of the box to the right of `caption`, which starts at
  // `captionLeft`: `designed`, or further right when the caption needs it.
  static int AfterCaption(const QLabel* caption, int captionLeft, int designed);
  // Puts `caption` at left, top, as wide as its text and at least as tall as the row
  // beside it, its text centred on that row.
  static void PlaceCaption(QLabel* caption, int left, int top, int rowHeight);
};

}  // namespace korvix
