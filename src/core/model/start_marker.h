#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rom/bitmap32.h"

namespace korvix {

// The window's icon pictures, in the order the maze drawing expects them. Only the
// third one, the start marker, is ever drawn on a maze.
using TIconList = std::vector<TBitmap32>;
inline constexpr size_t kStartMarkerIcon = 2;

// The 16 x 16 picture that shows the player's start position over a maze. It is
// built here from its rows, so no resource file is needed to draw it.
class TStartMarker {
 public:
  static constexpr int kSize = 16;
  static constexpr TColor32 kFrame = 0xFF6848FC;   // F
  static constexpr TColor32 kDark = 0xFF000008;    // K
  static constexpr TColor32 kRed = 0xFFFC3800;     // R
  static constexpr TColor32 kYellow = 0xFFFCA048;  // Y

  // The marker, every pixel fully opaque, drawn opaque by default.
  static TBitmap32 Picture();

  // The window's three icon pictures: two blank ones of 21 x 24 and 12 x 13 that no
  // drawing uses, then the marker at kStartMarkerIcon.
  static TIconList MakeIconList();

  // Opaque copy when iconTrans is off; blended with an overall opacity of
  // iconOpaque / 255 when it is on (the opacity is kept either way).
  static void ApplyDrawMode(TBitmap32& icon, bool iconTrans, uint8_t iconOpaque);
  static void ApplyDrawMode(TIconList& icons, bool iconTrans, uint8_t iconOpaque);
};

}  // namespace korvix
