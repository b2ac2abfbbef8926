#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "check/maze_figures.h"
#include "check/maze_finding.h"
#include "check/skipped_check.h"
#include "check/tile_classes.h"
#include "model/maze_geometry.h"

namespace korvix {

// The checks that look at one maze on its own: the start position, the pellets and
// whether the player can reach them, tunnels, walled-off pockets, dead ends and the
// ghost house.
//
// The player walks on columns 1..21: column 0 is the column that Clear Left Column
// blanks and the game does not use, so nothing there can be reached. Moves go to
// the four neighbouring cells; a row whose cells in columns 1 and 21 are both tunnel
// cells also joins those two cells, as the game wraps the player there.
class TMazeGridCheck {
 public:
  using TCells = std::span<const uint8_t, kLevelCells>;
  static constexpr int kFirstColumn = 1;
  static constexpr int kLastColumn = kLevelColumns - 1;

  // The cell under the centre of the 16 x 16 start marker whose top-left corner is
  // at (StartX, StartY) maze pixels; -1 when that centre lies outside the maze.
  static int StartCell(int startX, int startY);

  // Appends the findings of one maze, numbered Level, to Out. With classes that are
  // not complete only the pellet count and the ghost house are checked. The checks
  // that start from the start cell cannot run when the player cannot stand there:
  // they go to NotRun, with the reason, for that level.
  static void Run(TCells cells, const TTileClasses& classes, int startCell, int level,
                  std::vector<TMazeFinding>& out, std::vector<TSkippedCheck>& notRun);

  // The figures of one maze: pellets, junctions, dead ends, the longest corridor.
  static TMazeFigures Figures(TCells cells, const TTileClasses& classes, int startCell);
};

}  // namespace korvix
