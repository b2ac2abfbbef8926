#pragma once

#include <cstdint>

namespace korvix {

// The player's start: the top-left corner of the start marker in maze-bitmap pixels.
struct TStartPosition {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TStartPosition&) const = default;
};

}  // namespace korvix
