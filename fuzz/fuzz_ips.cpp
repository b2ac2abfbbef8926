// The IPS writer: any two files give a patch, and applying the patch to the first
// gives the second exactly. Input: the original, the part separator, the modified.
#include "fuzz_input.h"
#include "patch/ips_reader.h"
#include "patch/ips_writer.h"
#include "patch/lunar_ips.h"
#include "rom/atomic_write.h"

using namespace korvix;
using korvix::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts({data, size}, 2);
  const std::vector<uint8_t> original = fuzz::AsBytes(parts[0]);
  const std::vector<uint8_t> modified = fuzz::AsBytes(parts[1]);

  const std::vector<uint8_t> patch = CreateIPS(original, modified);
  Check(ApplyIPS(patch, original) == modified, "the patch turns the original into the modified");
  if (original == modified) Check(patch.size() == 8, "identical files give PATCH EOF");

  // Through files, once in a while: the patch on disk is the one made in memory.
  if (size % 8 == 0) {
    const std::string a = fuzz::WriteScratchFile("a.nes", original);
    const std::string b = fuzz::WriteScratchFile("b.nes", modified);
    const std::string out = fuzz::ScratchFolder() + "/out.ips";
    Check(LunarIPSCreate(nullptr, out, a, b, 0) == 1, "the patch is written");
    Check(ReadWholeFile(out) == patch, "the written patch is the one made in memory");
  }
  return 0;
}
