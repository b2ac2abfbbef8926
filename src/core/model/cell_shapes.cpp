#include "model/cell_shapes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace korvix {
namespace {}  // namespace

std::vector<TCellPos> TCellShapes::Line(TCellPos From, TCellPos To) {
  // Drawn from the upper-left end, so that a line holds the same cells whichever way
  // it was dragged.
  if (To.Row < From.Row || (To.Row == From.Row && To.Column < From.Column)) {
    std::vector<TCellPos> cells = Line(To, From);
    std::reverse(cells.begin(), cells.end());
    return cells;
  }
  std::vector<TCellPos> cells;
  const int dx = std::abs(To.Column - From.Column);
  const int dy = -std::abs(To.Row - From.Row);
  const int sx = From.Column < To.Column ? 1 : -1;
  const int sy = From.Row < To.Row ? 1 : -1;
  int error = dx + dy;
  TCellPos at = From;
  for (;;) {
    if (InMaze(at)) cells.push_back(at);
    if (at == To) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      at.Column += sx;
    }
    if (twice <= dx) {
      error += dx;
      at.Row += sy;
    }
  }
  return cells;
}

std::vector<TCellPos> TCellShapes::Rectangle(TCellPos A, TCellPos B, bool Filled) {
  const int left = std::min(A.Column, B.Column);
  const int right = std::max(A.Column, B.Column);
  const int top = std::min(A.Row, B.Row);
  const int bottom = std::max(A.Row, B.Row);
  std::vector<TCellPos> cells;
  for (int row = std::max(top, 0); row <= std::min(bottom, kLevelRows - 1); ++row) {
    for (int column = std::max(left, 0); column <= std::min(right, kLevelColumns - 1); ++column) {
      const bool edge = row == top || row == bottom || column == left || column == right;
      if (Filled || edge) cells.push_back({column, row});
    }
  }
  return cells;
}

std::vector<TCellPos> TCellShapes::Fill(std::span<const uint8_t, kLevelCells> Cells,
                                        TCellPos Start) {
  std::vector<TCellPos> region;
  if (!InMaze(Start)) return region;
  const uint8_t tile = Cells[Start.Row * kLevelColumns + Start.Column] & kTileMask;
  std::array<bool, kLevelCells> seen{};
  std::vector<TCellPos> pending{Start};
  seen[Start.Row * kLevelColumns + Start.Column] = true;
  while (!pending.empty()) {
    const TCellPos at = pending.back();
    pending.pop_back();
    region.push_back(at);
    for (const TCellPos next : {TCellPos{at.Column - 1, at.Row}, TCellPos{at.Column + 1, at.Row},
                                TCellPos{at.Column, at.Row - 1}, TCellPos{at.Column, at.Row + 1}}) {
      if (!InMaze(next)) continue;
      const int index = next.Row * kLevelColumns + next.Column;
      if (seen[index] || (Cells[index] & kTileMask) != tile) continue;
      seen[index] = true;
      pending.push_back(next);
    }
  }
  // Row by row, as the other shapes list their cells.
  std::sort(region.begin(), region.end(), [](TCellPos a, TCellPos b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
  });
  return region;
}

}  // namespace korvix
