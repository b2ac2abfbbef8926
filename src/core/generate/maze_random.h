#pragma once

#include <cstdint>

namespace korvix {

// The generator's source of chance: xoshiro256** seeded through splitmix64, with
// bounded numbers made by a 128-bit multiply. Every step is fixed integer
// arithmetic, so one seed gives the same numbers on every machine, compiler and
// standard library (which the standard's distributions do not promise).
class TMazeRandom {
 public:
  explicit TMazeRandom(uint64_t seed);

  uint64_t Next();
  // A number from 0 to Bound - 1; Bound must be at least 1.
  uint32_t Below(uint32_t bound);
  // A number from Low to High, both included (Low <= High).
  int Between(int low, int high);

  // One step of splitmix64: mixes a value into a well-spread 64-bit number.
  static uint64_t Mix(uint64_t value);

 private:
  uint64_t state_[4];
};

}  // namespace korvix
