#pragma once

#include <QFrame>
#include <QRgb>

namespace korvix {

// A small field that shows one colour without its alpha.
class TColourSwatch : public QFrame {
  Q_OBJECT

 public:
  explicit TColourSwatch(QWidget* parent);

  // The colour as 0x00RRGGBB: the alpha of what was set is dropped.
  QRgb Colour() const { return colour_; }
  void SetColour(QRgb colour);

 private:
  QRgb colour_ = 0;
};

}  // namespace korvix
