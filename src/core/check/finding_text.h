#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "check/maze_finding.h"

namespace korvix {

// How findings read in lines of text: cells as "col 4 row 12" (column and row
// counted from 0, as the level grid counts them), levels counted from 1.
class TFindingText {
 public:
  static constexpr size_t kListedCells = 12;

  static std::string Cell(int cell);
  // "col 4 row 12, col 17 row 12"; beyond Max cells "... and 5 more".
  static std::string Cells(const std::vector<int>& cells, size_t max = kListedCells);
  // The text followed by the cells in brackets, when there are any.
  static std::string Sentence(const TMazeFinding& finding);
  // "level 3: error: 2 pellets cannot be reached (col 4 row 12, col 17 row 12)".
  static std::string Line(const TMazeFinding& finding);
};

}  // namespace korvix
