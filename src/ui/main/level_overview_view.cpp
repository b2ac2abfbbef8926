/*
 * Lays the level pictures out in a grid of fixed-size cells, and uses the same cell arithmetic for
 * painting, for finding the level under a press and for the view's height. The column count is
 * worked out from the width each time, so a resize reflows the rows with no stored positions to
 * update. SetOverview keeps only a pointer, which painting and labels read later, so the overview
 * must live until it is replaced here.
 */
#include "main/level_overview_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "session/level_overview.h"

namespace korvix {
namespace {

constexpr int kCellWidth = TLevelOverview::kWidth + 2 * TLevelOverviewView::kPadding;
constexpr int kCellHeight =
    TLevelOverview::kHeight + TLevelOverviewView::kLabelHeight + 2 * TLevelOverviewView::kPadding;
constexpr int kFrame = 2;

}  // namespace

TLevelOverviewView::TLevelOverviewView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("imgLevelOverview"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void TLevelOverviewView::SetOverview(const TLevelOverview* overview, int current) {
  const int before = Count();
  overview_ = overview;
  current_ = current;
  // At a given width the height depends on the count alone, so a mere change of the framed level
  // needs a repaint but no new layout.
  if (Count() != before) {
    // Tall enough for every row, so that the scroll area around it can reach them all.
    setMinimumHeight(heightForWidth(std::max(width(), sizeHint().width())));
    updateGeometry();
  }
  update();
}

int TLevelOverviewView::Count() const {
  return overview_ ? overview_->Count() : 0;
}

int TLevelOverviewView::Columns(int width) const {
  // At least one column even in a view narrower than a cell, since other methods divide by this
  // count.
  return std::max(1, width / kCellWidth);
}

QString TLevelOverviewView::Label(int index) const {
  if (!overview_ || index < 0 || index >= Count()) return QString();
  const int shared = overview_->SharedWith(index);
  QString text = QString::number(index + 1);
  // Indices start at 0 and the numbers shown at 1: index 4 sharing with index 1 reads "5 = 2".
  if (shared >= 0) text += QStringLiteral(" = %1").arg(shared + 1);
  return text;
}

QRect TLevelOverviewView::PictureRect(int index) const {
  const int columns = Columns(width());
  const int x = (index % columns) * kCellWidth + kPadding;
  const int y = (index / columns) * kCellHeight + kPadding;
  return QRect(x, y, TLevelOverview::kWidth, TLevelOverview::kHeight);
}

int TLevelOverviewView::LevelAt(QPoint point) const {
  // Integer division rounds toward zero, so without this test x = -3 would count as column 0.
  if (point.x() < 0 || point.y() < 0) return -1;
  const int columns = Columns(width());
  const int column = point.x() / kCellWidth;
  // The strip right of the last column belongs to no cell; without this test it would give the
  // first level of the next row.
  if (column >= columns) return -1;
  const int index = (point.y() / kCellHeight) * columns + column;
  return index < Count() ? index : -1;
}

QSize TLevelOverviewView::sizeHint() const {
  // Two pictures across.
  return QSize(2 * kCellWidth, heightForWidth(2 * kCellWidth));
}

int TLevelOverviewView::heightForWidth(int width) const {
  const int columns = Columns(width);
  // Rounds the rows up: 7 levels in 3 columns give (7 + 2) / 3 = 3 rows. With no levels the height
  // is still one row.
  return std::max(1, (Count() + columns - 1) / columns) * kCellHeight;
}

void TLevelOverviewView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  if (!overview_) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (int i = 0; i < Count(); ++i) {
    const QRect place = PictureRect(i);
    const TBitmap32& picture = overview_->Picture(i);
    // Wrapped, not copied: the overview outlives this paint.
    const QImage image(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(),
                       picture.Height(), picture.BytesPerLine(), QImage::Format_RGB32);
    painter.drawImage(place.topLeft(), image);
    if (i == current_) {
      painter.setPen(QPen(palette().highlight(), kFrame));
      painter.setBrush(Qt::NoBrush);
      // With kFrame at 2 the edges move out by 2 at the left and top and by 1 at the right and
      // bottom, which keeps the thick pen off the picture.
      painter.drawRect(place.adjusted(-kFrame / 2 - 1, -kFrame / 2 - 1, kFrame / 2, kFrame / 2));
    }
    painter.setPen(palette().text().color());
    painter.drawText(QRect(place.left(), place.bottom() + 1, place.width(), kLabelHeight),
                     Qt::AlignCenter, Label(i));
  }
}

void TLevelOverviewView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int index = LevelAt(event->position().toPoint());
  if (index >= 0) emit LevelChosen(index);
}

}  // namespace korvix
