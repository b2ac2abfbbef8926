#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/maze_geometry.h"
#include "model/packing_space.h"

namespace korvix {

// What the maze checks look at: the mazes as they are in memory, the start position
// all levels share, and the packer's dry run of the free space.
struct TMazeCheckInput {
  std::vector<std::span<const uint8_t, kLevelCells>> Mazes;
  // The start marker's top-left corner in maze pixels.
  int StartX = 0;
  int StartY = 0;
  // Without it the free-space check is not run.
  std::optional<TPackingSpace> Space;
};

}  // namespace korvix
