// info: what the opened ROM holds, as text or one JSON object.
#include "cli/cli_commands.h"
#include "cli/command_context.h"
#include "cli/info_report.h"

namespace korvix::cli {
namespace {

int Run(const TCommandContext& context) {
  const TRomSession session = context.OpenRom();
  const TInfoReport report = TInfoReport::Of(session);
  context.Out() << (context.Has("--json") ? report.Json() : report.Text());
  return kExitSuccess;
}

}  // namespace

TCliCommand InfoCommand() {
  return {{"info",
           {"ROM"},
           {},
           {{"--json", nullptr, "print one JSON object"}, kDataOption},
           "header facts, data file, starting values, levels and free space"},
          Run};
}

}  // namespace korvix::cli
