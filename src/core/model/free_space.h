#pragma once

#include <cstdint>

namespace korvix {

// One range of file offsets, both ends included, where packed mazes may be placed.
class TFreeSpace {
 public:
  TFreeSpace() = default;
  TFreeSpace(int32_t offset, int32_t endOffset) : Offset(offset), EndOffset(endOffset) {}

  int32_t Offset = 0;
  int32_t EndOffset = 0;
};

}  // namespace korvix
