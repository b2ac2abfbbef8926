#pragma once

#include <cstdint>
#include <vector>

namespace korvix {

// What the Play Test window plays: the game packed into a ROM in memory, the editor's
// 64 colours for the core to draw with, the level (from 0) it starts at, and the
// address of the console RAM byte that holds the level being played (from 0), -1
// where the game names none.
struct TPlayGame {
  std::vector<uint8_t> ROM;
  std::vector<uint8_t> Palette;
  int Level = 0;
  int LevelAddress = -1;
};

}  // namespace korvix
