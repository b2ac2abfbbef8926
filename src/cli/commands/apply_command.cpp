// apply: an IPS or BPS patch, told apart by its first bytes, applied to a file and
// written to another.
#include <string>

#include "cli/cli_commands.h"
#include "cli/command_context.h"
#include "patch/patch_file.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

int Run(const TCommandContext& context) {
  const std::string& patch = context.Argument(0);
  const std::string& input = context.Argument(1);
  const std::string& output = context.Argument(2);
  const bool force = context.Has("--force");
  try {
    ApplyPatchFile(patch, input, output, TBPSSourceCheck::Verify);
    return kExitSuccess;
  } catch (const EBPSWrongSourceError& error) {
    if (!force) {
      throw EKorvixError("\"" + input + "\": " + error.what() + "; --force applies it anyway.");
    }
  } catch (const EBPSDamagedPatchError& error) {
    // The file is the one the patch was made for, yet the result is not what the patch
    // promises: written only when forced, and never without a word.
    if (!force) throw;
    context.Warn(std::string(error.what()) + " Written anyway, as --force asks.");
  }
  ApplyPatchFile(patch, input, output, TBPSSourceCheck::Force);
  return kExitSuccess;
}

}  // namespace

TCliCommand ApplyCommand() {
  return {{"apply",
           {"PATCH", "IN", "OUT"},
           {},
           {{"--force", nullptr,
             "apply a BPS patch made for another file than IN, or one whose result's CRC-32 "
             "does not match (after a warning)"}},
           "apply an IPS or BPS patch to IN and write OUT"},
          Run};
}

}  // namespace korvix::cli
