#pragma once

#include <cstdint>
#include <vector>

namespace korvix {

// What the Play Test window plays: the game packed into a ROM in memory, the editor's
// 64 colours for the core to draw with, and the level (from 0) it starts at.
struct TPlayGame {
  std::vector<uint8_t> ROM;
  std::vector<uint8_t> Palette;
  int Level = 0;
};

}  // namespace korvix
