/*
 * Turns a table of letters into the 16 x 16 start marker and sets how icon bitmaps are drawn.
 * Picture colours the rows through ColourOf, and MakeIconList puts the result behind two
 * placeholders. ApplyDrawMode changes draw settings and leaves pixels alone, so it can be called
 * again whenever the settings change.
 */
#include "model/start_marker.h"

namespace korvix {

namespace {

// One letter per pixel: F frame, K dark, R red, Y yellow.
constexpr const char* kRows[TStartMarker::kSize] = {
    "FFFFFFFFFFFFFFFF", "FKKKKRRKKKKKKKKF", "FKKRRKKKYYYYKKKF", "FRRKRKYYYKYYYYKF",
    "FRRRKYYYKKYYYYYF", "FKRRKYYKKYYYYRRF", "FKKKYYKKYYYRRKKF", "FKKYYYYYYYKKKKKF",
    "FKKYYYYYKKKKKKKF", "FKKYYYYYYYKKKKKF", "FKKYYKYYYYYRRKKF", "FKKKYYYYYYYYYRRF",
    "FKKKYYYYYYYYYYYF", "FKKKKYYYYYYYYYKF", "FKKKKKKYYYYYKKKF", "FFFFFFFFFFFFFFFF",
};

// Letters other than F, R and Y give the dark colour, so a mistyped letter in kRows shows as a
// dark pixel.
constexpr TColor32 ColourOf(char letter) {
  switch (letter) {
    case 'F':
      return TStartMarker::kFrame;
    case 'R':
      return TStartMarker::kRed;
    case 'Y':
      return TStartMarker::kYellow;
    default:
      return TStartMarker::kDark;
  }
}

}  // namespace

TBitmap32 TStartMarker::Picture() {
  TBitmap32 marker(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    TColor32* line = marker.ScanLine(y);
    for (int x = 0; x < kSize; ++x) line[x] = ColourOf(kRows[y][x]);
  }
  return marker;
}

TIconList TStartMarker::MakeIconList() {
  TIconList icons;
  // These two hold indices 0 and 1, which puts the marker at 2, the value of kStartMarkerIcon.
  icons.emplace_back(21, 24);
  icons.emplace_back(12, 13);
  icons.push_back(Picture());
  return icons;
}

void TStartMarker::ApplyDrawMode(TBitmap32& icon, bool iconTrans, uint8_t iconOpaque) {
  icon.SetDrawMode(iconTrans ? TDrawMode::Blend : TDrawMode::Opaque);
  icon.SetMasterAlpha(iconOpaque);
}

void TStartMarker::ApplyDrawMode(TIconList& icons, bool iconTrans, uint8_t iconOpaque) {
  for (TBitmap32& icon : icons) ApplyDrawMode(icon, iconTrans, iconOpaque);
}

}  // namespace korvix
