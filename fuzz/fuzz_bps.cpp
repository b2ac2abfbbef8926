// The BPS writers: any two files give a patch from each writer, and applying it to the
// first gives the second exactly; the default is never larger than either.
// Input: the original, the part separator, the modified.
#include "fuzz_input.h"
#include "patch/bps_reader.h"
#include "patch/bps_writer.h"

using namespace korvix;
using korvix::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts({data, size}, 2);
  const std::vector<uint8_t> original = fuzz::AsBytes(parts[0]);
  const std::vector<uint8_t> modified = fuzz::AsBytes(parts[1]);
  const std::vector<uint8_t> linear = CreateBPS(original, modified, "m", TBPSMethod::Linear);
  const std::vector<uint8_t> delta = CreateBPS(original, modified, "m", TBPSMethod::Delta);
  const std::vector<uint8_t> smallest = CreateBPS(original, modified, "m");
  for (const auto* patch : {&linear, &delta, &smallest}) {
    Check(ApplyBPS(*patch, original) == modified, "the patch turns the original into the modified");
    Check(ReadBPSHeader(*patch).Metadata == "m", "the metadata is kept");
  }
  Check(smallest.size() == std::min(linear.size(), delta.size()), "the default is the smaller");
  return 0;
}
