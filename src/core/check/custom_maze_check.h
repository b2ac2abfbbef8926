#pragma once

#include <string>
#include <vector>

#include "check/maze_finding.h"

namespace korvix {

class TROMData;

// A maze check added while the program runs (a script's), run by TMazeChecker after
// the built-in checks on every check of a game, in the editor's panel and in a
// script alike.
class TCustomMazeCheck {
 public:
  virtual ~TCustomMazeCheck() = default;

  // The check's name, put before the text of each of its findings.
  virtual std::string Name() const = 0;
  // What the check finds in the game. The checker takes Level, Severity, Text and
  // Cells of each finding (a level or cell outside the game is left out); an
  // exception reports the check as not run, with its text as the reason.
  virtual std::vector<TMazeFinding> Run(const TROMData& rom) const = 0;
};

}  // namespace korvix
