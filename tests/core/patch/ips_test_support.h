#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "patch/ips_writer.h"

namespace korvix::test {

using Bytes = std::vector<uint8_t>;

// Bytes with no two neighbours equal, so that no run record can pay off.
inline Bytes Unrepeating(size_t size, uint8_t seed = 0) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 37);
  return bytes;
}

// Whether a layout is one the format allows and writes every byte that must change.
inline bool IsValidLayout(const std::vector<TIPSRecord>& records, std::span<const uint8_t> original,
                          std::span<const uint8_t> modified, const TIPSLimits& limits = {}) {
  std::vector<bool> covered(modified.size(), false);
  for (const TIPSRecord& r : records) {
    if (r.Size == 0 || r.Size > limits.MaxRecordSize || r.Offset == limits.ForbiddenOffset)
      return false;
    if (r.Offset + size_t{r.Size} > modified.size()) return false;
    for (uint32_t k = 0; k < r.Size; ++k) {
      if (r.IsRun && modified[r.Offset + k] != modified[r.Offset]) return false;
      covered[r.Offset + k] = true;
    }
  }
  for (size_t x = 0; x < modified.size(); ++x) {
    const bool mustWrite = x >= original.size() || original[x] != modified[x];
    if (mustWrite && !covered[x]) return false;
  }
  return true;
}

inline size_t LayoutCost(const std::vector<TIPSRecord>& records) {
  size_t cost = 0;
  for (const TIPSRecord& r : records) cost += IPSRecordCost(r);
  return cost;
}

}  // namespace korvix::test
