// export-level: one level of the ROM written to a level file.
#include "cli/cli_commands.h"
#include "cli/command_context.h"

namespace korvix::cli {
namespace {

int Run(const TCommandContext& context) {
  // The form of LEVEL and its 1 to 255 range are checked before the ROM is opened, so a mistyped
  // number is a usage error even when the ROM cannot be read.
  const int number = context.LevelArgument(1);
  const TRomSession session = context.OpenRom();
  const int index = session.LevelIndex(number);
  // Text falls back to an empty string, so an option left out and one given an empty value look
  // the same to ExportLevel.
  session.Rom().ExportLevel(context.Argument(2), index, context.Text("--name"),
                            context.Text("--description"), context.Text("--author"),
                            context.Text("--homepage"));
  return kExitSuccess;
}

}  // namespace

TCliCommand ExportLevelCommand() {
  return {{"export-level",
           {"ROM", "LEVEL", "OUT.pac"},
           {},
           {{"--name", "TEXT", "the level's name"},
            {"--description", "TEXT", "its description"},
            {"--author", "TEXT", "its author"},
            {"--homepage", "TEXT", "the author's homepage"},
            kDataOption},
           "write a level to a level file"},
          Run};
}

}  // namespace korvix::cli
