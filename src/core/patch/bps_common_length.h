#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korvix {

// How many bytes `a` and `b` share from their start, up to `limit`; eight at a time.
inline size_t BPSCommonLength(const uint8_t* a, const uint8_t* b, size_t limit) {
  size_t n = 0;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) break;
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

}  // namespace korvix
