// apply: an IPS patch applied to a file, written to another.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/command_context.h"
#include "patch/ips_reader.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

int Run(const TCommandContext& context) {
  const std::string& patchPath = context.Argument(0);
  const std::vector<uint8_t> patch = ReadWholeFile(patchPath);
  const std::vector<uint8_t> input = ReadWholeFile(context.Argument(1));
  std::vector<uint8_t> output;
  try {
    output = ApplyIPS(patch, input);
  } catch (const EIPSFormatError& error) {
    throw EIPSFormatError("\"" + patchPath + "\": " + error.what());
  }
  WriteFileAtomic(context.Argument(2), output);
  return kExitSuccess;
}

}  // namespace

TCliCommand ApplyCommand() {
  return {{"apply", {"PATCH.ips", "IN", "OUT"}, {}, {}, "apply an IPS patch to IN and write OUT"},
          Run};
}

}  // namespace korvix::cli
