/*
 * Measures controls with their own font and style, and returns the larger of the designed size and
 * the measured one, so a layout grows but never shrinks.
 */
#include "dialogs/fitted_layout.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStyle>
#include <algorithm>

namespace korvix {

int TFittedLayout::ButtonWidth(const QAbstractButton* button, int designed) {
  QString caption = button->text();
  // The ampersand marks the shortcut key and takes no width of its own: "&OK" is measured as "OK".
  caption.remove(QLatin1Char('&'));
  const QStyle* style = button->style();
  const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
  return std::max(designed,
                  button->fontMetrics().horizontalAdvance(caption) + 2 * (frame + margin));
}

int TFittedLayout::ButtonHeight(const QAbstractButton* button, int designed) {
  const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  return std::max(designed, button->fontMetrics().height() + 2 * frame + 4);
}

int TFittedLayout::BoxHeight(const QWidget* box, int designed) {
  return std::max(designed, box->minimumSizeHint().height());
}

int TFittedLayout::AfterCaption(const QLabel* caption, int captionLeft, int designed) {
  // For a caption at 8 and a designed edge of 64, a 50-pixel text keeps 64, while a 60-pixel text
  // gives 8 + 60 + 6 = 74.
  return std::max(designed, captionLeft + caption->sizeHint().width() + kCaptionGap);
}

void TFittedLayout::PlaceCaption(QLabel* caption, int left, int top, int rowHeight) {
  const QSize text = caption->sizeHint();
  caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A caption taller than the row keeps its full height and extends below it.
  caption->setGeometry(left, top, text.width(), std::max(rowHeight, text.height()));
}

}  // namespace korvix
