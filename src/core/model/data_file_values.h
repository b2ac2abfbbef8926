#pragma once

#include <cstdint>

namespace korvix {

// What a data file without MirrorColumnSum gives: of the 22 columns, column c
// mirrors into 21 - c.
inline constexpr int kDefaultMirrorColumnSum = 21;

// The values of a data file's [General] section besides the nine named bytes: how
// many mazes the game has, where and how its palette routine is installed, and the
// sum of a column and its partner in mirror painting (0..42; 21 mirrors about the
// maze's middle line, 22 about column 11).
struct TDataFileValues {
  uint8_t NumberOfLevels = 0;
  uint8_t ASMHackCodeSize = 0;
  int32_t ASMHackJSR = 0;
  int32_t ASMHackPalLoc = 0;
  int32_t MirrorColumnSum = kDefaultMirrorColumnSum;
};

}  // namespace korvix
