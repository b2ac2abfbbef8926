#pragma once

#include "rom/bitmap32.h"

namespace korvix {

class TROMData;

// The current level as the editor's maze view composes it: the maze bitmap with the
// start marker when ShowStart is set, every pixel enlarged to Scale x Scale, and with
// Grid one-pixel lines on the first pixel column and row of every cell but the outer
// ones. Scale 2 with grid lines is the window's own picture.
// The marker is drawn opaque, or blended with opacity iconOpaque / 255 when iconTrans
// is set, as the preferences say.
struct TMazePictureStyle {
  int Scale = 1;
  bool Grid = false;
  bool ShowStart = true;
  TColor32 GridColour = 0xFFFFFFFF;
  bool IconTrans = false;
  uint8_t IconOpaque = 200;
};
TBitmap32 ComposeMazePicture(const TROMData& rom, const TMazePictureStyle& style);

}  // namespace korvix
