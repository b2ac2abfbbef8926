#pragma once

#include <cstdint>

#include "rom/bitmap32.h"

namespace korvix {

// Builds the pictures both front ends show from what the model draws: the maze
// enlarged with its grid lines (the window's view at scale 2, korvix-cli's render at
// any scale), and the tile sheet with the frames of the two tiles at hand.
class TScreenComposer {
 public:
  static constexpr int kWindowScale = 2;                // the window shows the maze doubled
  static constexpr int kCellPixels = 8 * kWindowScale;  // one maze cell in the window

  // The 176 x 216 maze bitmap enlarged scale times (each pixel a scale x scale block),
  // then, when gridlines is set, one-pixel lines in gridColour on the first pixel
  // column and row of every cell but the outer ones (x = 8 scale i for i = 1..21,
  // y = 8 scale i for i = 1..26), over their pixels; the outer border gets none.
  static TBitmap32 ComposeScreen(const TBitmap32& maze, int scale, bool gridlines,
                                 TColor32 gridColour);
  // The window's picture: scale 2, 352 x 432.
  static TBitmap32 ComposeScreen(const TBitmap32& maze, bool gridlines, TColor32 gridColour) {
    return ComposeScreen(maze, kWindowScale, gridlines, gridColour);
  }

  // Frames leftTile in leftColour and middleTile in midColour on the sheet. When the
  // two are the same tile its left and top edges take leftColour and its right and
  // bottom edges midColour, the latter drawn last.
  static void DrawTileFrames(TBitmap32& sheet, uint8_t leftTile, uint8_t middleTile,
                             TColor32 leftColour, TColor32 midColour);
};

}  // namespace korvix
