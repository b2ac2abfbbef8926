#pragma once

#include <vector>

#include "check/maze_figures.h"
#include "check/maze_finding.h"
#include "check/skipped_check.h"

namespace korvix {

// Everything the maze checks found in a game: the figures of every maze, the findings ordered by
// level, then by severity (errors first), then by the order the checks run in; and the checks that
// could not run.
class TMazeReport {
 public:
  std::vector<TMazeFinding> Findings;
  std::vector<TSkippedCheck> NotRun;
  // The figures of every maze, in level order.
  std::vector<TMazeFigures> Figures;

  int Count(TSeverity severity) const;
  int Count(TSeverity severity, int level) const;
  // Number of levels with at least one error.
  int LevelsWithErrors() const;
  // The first error in level order, or nullptr.
  const TMazeFinding* FirstError() const;
  // The findings of one level, in report order.
  std::vector<const TMazeFinding*> ForLevel(int level) const;

  // Puts the findings into report order (stable).
  void Sort();
};

}  // namespace korvix
