// The BPS reader: any patch bytes against any source either apply or are refused
// with a format or wrong-source error, checked whole before the target is built.
// Input: the patch, the part separator, then the file it applies to. Each patch is
// also tried with its own checksum made right and forced onto the source, so that the
// search gets past the checksums to the actions.
#include <algorithm>

#include "fuzz_input.h"
#include "patch/bps_reader.h"
#include "rom/crc32.h"

using namespace korvix;
using korvix::fuzz::Check;

namespace {

void Apply(std::span<const uint8_t> patch, std::span<const uint8_t> source, TBPSSourceCheck check) {
  try {
    const std::vector<uint8_t> target = ApplyBPS(patch, source, check);
    const TBPSHeader header = ReadBPSHeader(patch);
    Check(target.size() == header.TargetSize, "the target has the size the patch announces");
    if (check == TBPSSourceCheck::Verify) {
      Check(Crc32(source.data(), source.size()) == header.SourceCRC, "the source is the patch's");
      Check(Crc32(target.data(), target.size()) == header.TargetCRC, "the target is the patch's");
    }
  } catch (const EBPSFormatError&) {
  } catch (const EBPSShortSourceError&) {
    // A source shorter than the actions read is refused, forced or not.
  } catch (const EBPSWrongSourceError&) {
    Check(check == TBPSSourceCheck::Verify, "a forced patch is never refused for its source");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts({data, size}, 2);
  Apply(parts[0], parts[1], TBPSSourceCheck::Verify);
  if (parts[0].size() >= 16) {
    std::vector<uint8_t> resealed = fuzz::AsBytes(parts[0]);
    const uint32_t crc = Crc32(resealed.data(), resealed.size() - 4);
    for (int k = 0; k < 4; ++k) resealed[resealed.size() - 4 + k] = uint8_t(crc >> (8 * k));
    Apply(resealed, parts[1], TBPSSourceCheck::Force);
  }
  return 0;
}
