#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvix {

// A BPS patch made in one pass over the target: SourceRead where the target equals the
// source at the same place, TargetCopy for runs of one byte, TargetRead for the rest.
// Fast and small where a hack changes bytes in place; moved data costs its full size.
std::vector<uint8_t> CreateLinearBPS(std::span<const uint8_t> source,
                                     std::span<const uint8_t> target,
                                     const std::string& metadata = {});

}  // namespace korvix
