#pragma once

#include <cstdint>

namespace korvix {

// The values of a data file's [General] section besides the nine named bytes: how
// many mazes the game has and where and how its palette routine is installed.
struct TDataFileValues {
  uint8_t NumberOfLevels = 0;
  uint8_t ASMHackCodeSize = 0;
  int32_t ASMHackJSR = 0;
  int32_t ASMHackPalLoc = 0;
};

}  // namespace korvix
