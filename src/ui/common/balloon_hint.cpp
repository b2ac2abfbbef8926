#include "common/balloon_hint.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace korvix {

TBalloonHint::TBalloonHint(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint),
      title_(new QLabel(this)),
      text_(new QLabel(this)),
      timer_(new QTimer(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setPalette(QPalette(QColor(255, 255, 225)));
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  text_->setTextFormat(Qt::PlainText);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->addWidget(title_);
  layout->addWidget(text_);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &QWidget::hide);
}

void TBalloonHint::ShowAt(QWidget* anchor, const QString& title, const QString& text,
                          int milliseconds) {
  title_->setText(title);
  text_->setText(text);
  adjustSize();
  // The balloon opens upwards and to the right of the spot it points at, so that
  // an anchor at the lower left of a window keeps the whole balloon on screen.
  const QPoint tip = anchor->mapToGlobal(anchor->rect().center());
  move(tip.x(), tip.y() - height());
  show();
  timer_->start(milliseconds);
}

QString TBalloonHint::Title() const {
  return title_->text();
}

QString TBalloonHint::Text() const {
  return text_->text();
}

}  // namespace korvix
