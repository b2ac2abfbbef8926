#pragma once

#include "rom/errors.h"

namespace korvix {

// A failure of the emulator core or of the play-test helper: a core file that does not
// load, a ROM the core refuses, a helper that died or stopped answering. The text names
// the core file (or the helper) and the problem.
class EConsoleError : public EKorvixError {
 public:
  using EKorvixError::EKorvixError;
};

}  // namespace korvix
