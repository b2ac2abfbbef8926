#pragma once

#include <string>

#include "check/finding_kind.h"

namespace korvix {

// A check that could not run, and why; it has neither passed nor failed. Level is the
// level (from 0) it could not run on, or -1 when it could run on none.
struct TSkippedCheck {
  TFindingKind Kind = TFindingKind::UnreachablePellets;
  std::string Reason;
  int Level = -1;
};

}  // namespace korvix
