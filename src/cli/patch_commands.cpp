// The commands on IPS patches: ips and apply.
#include <string>

#include "cli/command_context.h"
#include "patch/ips_reader.h"
#include "patch/lunar_ips.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix::cli {

int RunIps(const TCommandContext& context) {
  // Filled by the callback while the patch is being made, so the reason is at hand when the call
  // returns 0.
  std::string failure;
  const uint32_t written = LunarIPSCreate(
      nullptr, context.Argument(2), context.Argument(0), context.Argument(1), 0,
      [&failure](TWindowHandle, const std::string& file, const std::string& reason) {
        // The file name is put in front only when the reason does not already contain it, so it is
        // not named twice.
        failure = reason.find(file) != std::string::npos ? reason : "\"" + file + "\": " + reason;
      });
  if (written == 0) throw EKorvixError(failure);
  return kExitSuccess;
}

int RunApply(const TCommandContext& context) {
  const std::string& patchPath = context.Argument(0);
  const std::vector<uint8_t> patch = ReadWholeFile(patchPath);
  const std::vector<uint8_t> input = ReadWholeFile(context.Argument(1));
  std::vector<uint8_t> output;
  // ApplyIPS gets bytes and no path, so the patch's name is added here, keeping the exception
  // type. The output is written only after the whole patch has been applied.
  try {
    output = ApplyIPS(patch, input);
  } catch (const EIPSFormatError& error) {
    throw EIPSFormatError("\"" + patchPath + "\": " + error.what());
  }
  WriteFileAtomic(context.Argument(2), output);
  return kExitSuccess;
}

}  // namespace korvix::cli
