#pragma once

#include "check/maze_check_input.h"
#include "check/maze_report.h"
#include "check/tile_classes.h"

namespace korvix {

class TROMData;

// Runs every maze check on a game, with one set of rules for the editor and the
// command line: each maze on its own (TMazeGridCheck), then the game as a whole
// (mazes that share one copy, mazes that do not fit into the free space).
class TMazeChecker {
 public:
  explicit TMazeChecker(TTileClasses classes) : classes_(std::move(classes)) {}

  TMazeReport Check(const TMazeCheckInput& input) const;
  // The game's mazes and start position as they are in memory, and the packer's own
  // figures for the free space; then every check of TMazeCheckRegistry.
  TMazeReport Check(const TROMData& rom) const;
  // The findings of the checks of TMazeCheckRegistry added to Report, a check that
  // failed noted as not run with its reason.
  static void AddCustomFindings(const TROMData& rom, TMazeReport& report);

  const TTileClasses& Classes() const { return classes_; }

  // The tile classes of an opened game, read from its ROM table or its data file
  // (see TTileClasses::Read).
  static TTileClasses ClassesOf(const TROMData& rom);
  // The input for Check from an opened game.
  static TMazeCheckInput InputOf(const TROMData& rom);
  // The same with the packing space known already (from a write-out of the same
  // game), so that the mazes are not packed again.
  static TMazeCheckInput InputOf(const TROMData& rom, const TPackingSpace& space);

 private:
  TTileClasses classes_;
};

}  // namespace korvix
