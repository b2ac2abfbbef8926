#pragma once

#include <string>
#include <vector>

#include "check/finding_kind.h"
#include "check/severity.h"

namespace korvix {

// One thing a maze check found.
struct TMazeFinding {
  int Level = 0;  // counted from 0
  TFindingKind Kind = TFindingKind::NoPellets;
  TSeverity Severity = TSeverity::Error;
  // A sentence for the user, without the cells ("2 pellets cannot be reached").
  std::string Text;
  // The cells it is about (row x 22 + column), in cell order; empty when the finding
  // concerns the level as a whole.
  std::vector<int> Cells;
};

}  // namespace korvix
