#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/maze_geometry.h"

namespace korvix {

// One maze cell by column (0..21) and row (0..26).
struct TCellPos {
  int Column = 0;
  int Row = 0;
  friend bool operator==(const TCellPos&, const TCellPos&) = default;
};

// The cells the drawing tools write, as pure geometry over the 22 x 27 maze: a
// straight line, a rectangle, and the region a fill reaches. Every result lists
// each cell once and only cells inside the maze: whatever lies beyond the edges is
// clipped.
class TCellShapes {
 public:
  static bool InMaze(TCellPos cell) {
    return cell.Column >= 0 && cell.Column < kLevelColumns && cell.Row >= 0 &&
           cell.Row < kLevelRows;
  }

  // The cells of the straight line from `from` to `to`, both ends included, in order
  // from `from` (Bresenham: one cell per step along the longer axis, no gaps).
  static std::vector<TCellPos> Line(TCellPos from, TCellPos to);

  // The rectangle with corners a and b (any two opposite corners): its outline, or
  // every cell inside it with filled; row by row from the top.
  static std::vector<TCellPos> Rectangle(TCellPos a, TCellPos b, bool filled);

  // The 4-connected region of cells holding the same tile (low 6 bits) as start,
  // start included, row by row; cells holds the 594 cells row by row. start outside
  // the maze: no cells.
  static std::vector<TCellPos> Fill(std::span<const uint8_t, kLevelCells> cells, TCellPos start);
};

}  // namespace korvix
