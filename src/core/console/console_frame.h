#pragma once

#include <cstdint>
#include <vector>

#include "rom/bitmap32.h"

namespace korvix {

// What one Run brought back: the last frame drawn and the sound of all frames run.
struct TConsoleFrame {
  uint64_t Number = 0;         // frames run since the game was loaded
  TBitmap32 Picture;           // 0x00RRGGBB
  std::vector<int16_t> Audio;  // interleaved left/right
};

}  // namespace korvix
