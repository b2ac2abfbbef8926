#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvix {

// A BPS patch that also finds data the hack moved or repeated: at each place of the
// target it weighs a SourceRead, a SourceCopy or TargetCopy that goes on where the last
// one stopped, and the longest earlier matches a suffix array of the source and the
// target gives (TBPSMatchFinder), and takes the one that saves the most bytes over a
// TargetRead, looking one byte ahead before it commits. Places where the target equals
// the source at the same place for a while are left out of the index: a SourceRead
// covers them, and the index stays close to the size of the source.
std::vector<uint8_t> CreateDeltaBPS(std::span<const uint8_t> source,
                                    std::span<const uint8_t> target,
                                    const std::string& metadata = {});

}  // namespace korvix
