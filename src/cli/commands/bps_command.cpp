// bps: the BPS patch that turns one file into another, with optional metadata.
#include <string>

#include "cli/cli_commands.h"
#include "cli/command_context.h"
#include "patch/patch_file.h"

namespace korvix::cli {
namespace {

int Run(const TCommandContext& context) {
  CreateBPSFile(context.Argument(2), context.Argument(0), context.Argument(1),
                context.Text("--metadata"));
  return kExitSuccess;
}

}  // namespace

TCliCommand BpsCommand() {
  return {{"bps",
           {"ORIGINAL", "MODIFIED", "OUT.bps"},
           {},
           {{"--metadata", "TEXT", "keep this text in the patch (its name, author, notes)"}},
           "make the BPS patch that turns ORIGINAL into MODIFIED; it knows both files' CRC-32s"},
          Run};
}

}  // namespace korvix::cli
