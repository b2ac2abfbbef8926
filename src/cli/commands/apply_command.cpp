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
  const std::string& input = context.Argument(1);
  const TBPSSourceCheck check =
      context.Has("--force") ? TBPSSourceCheck::Force : TBPSSourceCheck::Verify;
  try {
    ApplyPatchFile(context.Argument(0), input, context.Argument(2), check);
  } catch (const EBPSWrongSourceError& error) {
    throw EKorvixError("\"" + input + "\": " + error.what() + "; --force applies it anyway.");
  }
  return kExitSuccess;
}

}  // namespace

TCliCommand ApplyCommand() {
  return {{"apply",
           {"PATCH", "IN", "OUT"},
           {},
           {{"--force", nullptr, "apply a BPS patch made for another file than IN"}},
           "apply an IPS or BPS patch to IN and write OUT"},
          Run};
}

}  // namespace korvix::cli
