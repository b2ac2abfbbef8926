/*
 * Looks up each cell's byte in a 256-entry class table, so no byte value can index past its end.
 */
#include "model/maze_classes.h"

namespace korvix {

TMazeClasses TMazeClasses::FromTiles(std::span<const uint8_t, kLevelCells> cells,
                                     const std::array<TTileClass, 256>& classOf) {
  TMazeClasses result;
  for (int pos = 0; pos < kLevelCells; ++pos) result.cells_[pos] = classOf[cells[pos]];
  return result;
}

}  // namespace korvix
