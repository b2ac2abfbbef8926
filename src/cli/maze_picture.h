#pragma once

#include <string>

#include "rom/bitmap32.h"

namespace korvix {
class TROMData;
}

namespace korvix::cli {

// The current level as the editor's maze view composes it: the maze bitmap with the
// start marker when showStart is set, every pixel enlarged to scale x scale, and with
// grid one-pixel lines on the first pixel column and row of every cell but the outer
// ones. Scale 2 with grid lines is the window's own picture.
TBitmap32 ComposeMazePicture(const TROMData& rom, int scale, bool grid, bool showStart,
                             TColor32 gridColour = 0xFFFFFFFF);

// Writes a bitmap as a PNG file in one step (EFileError naming the file on failure).
void SavePng(const TBitmap32& bitmap, const std::string& path);

}  // namespace korvix::cli
