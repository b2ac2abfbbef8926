/*
 * Shows a colour as the background of a small fixed-size frame, set through a style sheet.
 */
#include "dialogs/colour_swatch.h"

#include <QColor>

namespace korvix {

TColourSwatch::TColourSwatch(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFixedSize(41, 21);
  setAutoFillBackground(true);
  SetColour(0);
}

void TColourSwatch::SetColour(QRgb colour) {
  colour_ = colour & 0x00FFFFFF;
  // name() gives the form "#rrggbb", so 0xFF1020A0 becomes "#1020a0".
  setStyleSheet(QStringLiteral("background-color: %1;").arg(QColor(colour_).name()));
}

}  // namespace korvix
