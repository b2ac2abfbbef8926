#include "patch/bps_linear_writer.h"

#include <algorithm>

#include "patch/bps_common_length.h"
#include "patch/bps_encoder.h"

namespace korvix {

std::vector<uint8_t> CreateLinearBPS(std::span<const uint8_t> source,
                                     std::span<const uint8_t> target, const std::string& metadata) {
  TBPSEncoder patch(source, target, metadata);
  size_t literals = 0;  // target bytes waiting for a TargetRead
  const auto flush = [&] {
    if (literals > 0) patch.TargetRead(literals);
    literals = 0;
  };
  size_t p = 0;
  while (p < target.size()) {
    const size_t left = target.size() - p;
    const size_t same = p < source.size() ? BPSCommonLength(source.data() + p, target.data() + p,
                                                            std::min(left, source.size() - p))
                                          : 0;
    const size_t run = p > 0 ? BPSCommonLength(target.data() + p - 1, target.data() + p, left) : 0;
    // An action pays when it saves bytes over TargetRead; one that splits a TargetRead
    // must also pay for the next TargetRead's own header.
    const ptrdiff_t needed = literals > 0 ? 2 : 1;
    const ptrdiff_t sameGain =
        ptrdiff_t(same) - ptrdiff_t(patch.SourceReadCost(std::max<size_t>(same, 1)));
    const ptrdiff_t runGain =
        ptrdiff_t(run) - ptrdiff_t(patch.TargetCopyCost(p - 1, std::max<size_t>(run, 1)));
    if (same > 0 && sameGain >= needed && sameGain >= runGain) {
      flush();
      patch.SourceRead(same);
      p += same;
    } else if (run > 0 && runGain >= needed) {
      flush();
      patch.TargetCopy(p - 1, run);
      p += run;
    } else {
      // Literal bytes stay together in one TargetRead.
      p += 1;
      literals += 1;
    }
  }
  flush();
  return patch.Finish();
}

}  // namespace korvix
