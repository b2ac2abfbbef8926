#include "generate/maze_random.h"

namespace korvix {
namespace {

constexpr uint64_t RotateLeft(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

uint64_t TMazeRandom::Mix(uint64_t value) {
  uint64_t z = value + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

TMazeRandom::TMazeRandom(uint64_t seed) {
  uint64_t s = seed;
  for (uint64_t& word : state_) {
    word = Mix(s);
    s += 0x9E3779B97F4A7C15ULL;
  }
}

uint64_t TMazeRandom::Next() {
  const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

uint32_t TMazeRandom::Below(uint32_t bound) {
  // The high word of a 64 x 32-bit product spreads Next over 0..Bound-1; the bias
  // of at most Bound / 2^64 is of no concern for mazes.
  const uint64_t high = Next() >> 32;
  return static_cast<uint32_t>((high * bound) >> 32);
}

int TMazeRandom::Between(int low, int high) {
  return low + static_cast<int>(Below(static_cast<uint32_t>(high - low) + 1u));
}

}  // namespace korvix
