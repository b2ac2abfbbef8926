/*
 * Turns the drag points of the drawing tools into lists of cells. Points may lie outside the maze:
 * Line and Rectangle clip the cells they produce, while Fill gives nothing for an outside start.
 * None of them changes the level; the caller gets only positions.
 */
#include "model/cell_shapes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace korvix {
namespace {}  // namespace

std::vector<TCellPos> TCellShapes::Line(TCellPos from, TCellPos to) {
  // Drawn from the upper-left end, so that a line holds the same cells whichever way
  // it was dragged.
  if (to.Row < from.Row || (to.Row == from.Row && to.Column < from.Column)) {
    // The swapped ends fail the test above, so this recurses once only; reversing restores the
    // order from `from`.
    std::vector<TCellPos> cells = Line(to, from);
    std::reverse(cells.begin(), cells.end());
    return cells;
  }
  std::vector<TCellPos> cells;
  const int dx = std::abs(to.Column - from.Column);
  const int dy = -std::abs(to.Row - from.Row);
  const int sx = from.Column < to.Column ? 1 : -1;
  const int sy = from.Row < to.Row ? 1 : -1;
  // For (0,0) to (3,1), dx is 3, dy is -1 and error starts at 2. The walk gives (0,0), (1,0),
  // (2,1), (3,1): at (1,0) twice is 2, which passes both tests below, so column and row step
  // together.
  int error = dx + dy;
  TCellPos at = from;
  for (;;) {
    // Outside cells are skipped but still walked, so clipping does not alter the slope of the part
    // inside.
    if (InMaze(at)) cells.push_back(at);
    if (at == to) break;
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

std::vector<TCellPos> TCellShapes::Rectangle(TCellPos a, TCellPos b, bool filled) {
  const int left = std::min(a.Column, b.Column);
  const int right = std::max(a.Column, b.Column);
  const int top = std::min(a.Row, b.Row);
  const int bottom = std::max(a.Row, b.Row);
  std::vector<TCellPos> cells;
  for (int row = std::max(top, 0); row <= std::min(bottom, kLevelRows - 1); ++row) {
    for (int column = std::max(left, 0); column <= std::min(right, kLevelColumns - 1); ++column) {
      // Edges are those of the unclipped rectangle: one from column -3 to 5 has no left side in
      // the maze, and column 0 is not outlined in its place.
      const bool edge = row == top || row == bottom || column == left || column == right;
      if (filled || edge) cells.push_back({column, row});
    }
  }
  return cells;
}

std::vector<TCellPos> TCellShapes::Fill(std::span<const uint8_t, kLevelCells> cells,
                                        TCellPos start) {
  std::vector<TCellPos> region;
  if (!InMaze(start)) return region;
  const uint8_t tile = cells[start.Row * kLevelColumns + start.Column] & kTileMask;
  std::array<bool, kLevelCells> seen{};
  std::vector<TCellPos> pending{start};
  seen[start.Row * kLevelColumns + start.Column] = true;
  while (!pending.empty()) {
    const TCellPos at = pending.back();
    pending.pop_back();
    region.push_back(at);
    for (const TCellPos next : {TCellPos{at.Column - 1, at.Row}, TCellPos{at.Column + 1, at.Row},
                                TCellPos{at.Column, at.Row - 1}, TCellPos{at.Column, at.Row + 1}}) {
      if (!InMaze(next)) continue;
      const int index = next.Row * kLevelColumns + next.Column;
      if (seen[index] || (cells[index] & kTileMask) != tile) continue;
      // Marked when queued, not when taken out, so a cell reached from two neighbours enters the
      // region once.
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
