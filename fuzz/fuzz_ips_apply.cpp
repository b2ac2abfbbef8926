// The IPS reader: any patch bytes against any input either apply or are refused
// with a format error, checked whole before anything is written.
// Input: the patch, the part separator, then the file it applies to.
#include "fuzz_input.h"
#include "patch/ips_reader.h"

using namespace korvix;
using korvix::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts({data, size}, 2);
  try {
    const std::vector<uint8_t> result = ApplyIPS(parts[0], parts[1]);
    // A record reaches at most 0xFFFFFF + 0xFFFF; the input itself may be longer.
    Check(result.size() <= std::max<size_t>(parts[1].size(), 0x1000000 + 0xFFFF),
          "the result stays within what 3-byte offsets reach");
  } catch (const EIPSFormatError&) {
  }
  return 0;
}
