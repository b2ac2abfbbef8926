#pragma once

#include <QFrame>

class QLabel;
class QTimer;

namespace korvix {

// A small balloon with a bold title and a text that points at a spot of a window
// and hides itself after a while. It does not take the focus, so the user goes on
// working while it is shown.
class TBalloonHint : public QFrame {
  Q_OBJECT
 public:
  explicit TBalloonHint(QWidget* parent);

  // Shows the balloon with its tip at the centre of `anchor` for `milliseconds`.
  void ShowAt(QWidget* anchor, const QString& title, const QString& text, int milliseconds);

  QString Title() const;
  QString Text() const;

 private:
  QLabel* title_;
  QLabel* text_;
  QTimer* timer_;
};

}  // namespace korvix
