#pragma once

#include <cstddef>

namespace korvix::bench {

// The bytes the program holds through operator new, counted by the benchmark program's
// own replacement of it: what a path needs in memory beside the bytes it works on. In a
// sanitizer build the sanitizer keeps operator new, and nothing is counted.
class THeapCounter {
 public:
  // Whether this build counts at all.
  static bool Counts();
  // Starts a new peak from what is held now.
  static void ResetPeak();
  // The most held at once since the last ResetPeak, beyond what was held then.
  static size_t PeakSinceReset();
};

}  // namespace korvix::bench
