#pragma once

#include <cstdint>

#include "rom/bitmap32.h"

namespace korvix {

// Builds the two pictures the window shows from what the model draws: the maze
// doubled with its grid lines, and the tile sheet with the frames of the two tiles
// at hand.
class TScreenComposer {
 public:
  static constexpr int kCellPixels = 16;  // one maze cell on screen

  // The 176 x 216 maze bitmap doubled to 352 x 432 (each pixel a 2 x 2 block), then,
  // when gridlines is set, one-pixel lines in gridColour at x = 16 i (i = 1..21) and
  // y = 16 i (i = 1..26) that overwrite their pixels; the outer border gets none.
  static TBitmap32 ComposeScreen(const TBitmap32& maze, bool gridlines, TColor32 gridColour);

  // Frames leftTile in leftColour and middleTile in midColour on the sheet. When the
  // two are the same tile its left and top edges take leftColour and its right and
  // bottom edges midColour, the latter drawn last.
  static void DrawTileFrames(TBitmap32& sheet, uint8_t leftTile, uint8_t middleTile,
                             TColor32 leftColour, TColor32 midColour);
};

}  // namespace korvix
