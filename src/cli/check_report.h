#pragma once

#include <string>

#include "check/maze_report.h"

namespace korvix::cli {

// The findings of the maze checks as korvix-cli prints them: one line per finding
// ("level 3: error: 2 pellets cannot be reached (col 4 row 12, col 17 row 12)"), the
// checks that did not run, and a count; or the same as one JSON object.
class TCheckReport {
 public:
  // Level: the index of the one level to show, or -1 for all. Findings about the
  // game as a whole (the free space) are shown either way.
  TCheckReport(TMazeReport report, std::string romPath, std::string tileClasses, int levels,
               int level);

  bool HasErrors() const;
  std::string Text() const;
  std::string Json() const;

 private:
  bool Shown(const TMazeFinding& finding) const;
  // A check not run on every level, or on the one shown.
  bool Shown(const TSkippedCheck& skipped) const;

  TMazeReport report_;
  std::string romPath_;
  std::string tileClasses_;
  int levels_;
  int level_;
};

}  // namespace korvix::cli
