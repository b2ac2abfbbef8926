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
  static bool InMaze(TCellPos Cell) {
    return Cell.Column >= 0 && Cell.Column < kLevelColumns && Cell.Row >= 0 &&
           Cell.Row < kLevelRows;
  }

  // The cells of the straight line from From to To, both ends included, in order
  // from From (Bresenham: one cell per step along the longer axis, no gaps).
  static std::vector<TCellPos> Line(TCellPos From, TCellPos To);

  // The rectangle with corners A and B (any two opposite corners): its outline, or
  // every cell inside it with Filled; row by row from the top.
  static std::vector<TCellPos> Rectangle(TCellPos A, TCellPos B, bool Filled);

  // The 4-connected region of cells holding the same tile (low 6 bits) as Start,
  // Start included, row by row; Cells holds the 594 cells row by row. Start outside
  // the maze: no cells.
  static std::vector<TCellPos> Fill(std::span<const uint8_t, kLevelCells> Cells, TCellPos Start);
};

}  // namespace korvix
