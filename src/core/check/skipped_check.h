#pragma once

#include <string>

#include "check/finding_kind.h"

namespace korvix {

// A check that could not run, and why; it has neither passed nor failed.
struct TSkippedCheck {
  TFindingKind Kind = TFindingKind::UnreachablePellets;
  std::string Reason;
};

}  // namespace korvix
