// The check command: the maze checks the editor runs, on a ROM from the command line.
#include "check/maze_checker.h"
#include "cli/check_report.h"
#include "cli/cli_commands.h"
#include "cli/command_context.h"
#include "session/rom_session.h"

namespace korvix::cli {
namespace {

// The LEVEL word is parsed before the ROM is opened; whether this ROM has such a level is settled
// by LevelIndex afterwards. 0 stands for no LEVEL given and becomes index -1.
int Run(const TCommandContext& context) {
  const int number = context.HasArgument(1) ? context.LevelArgument(1) : 0;
  const TRomSession session = context.OpenRom();
  const int level = number > 0 ? session.LevelIndex(number) : -1;
  const TMazeChecker checker(TMazeChecker::ClassesOf(session.Rom()));
  // Check is given the ROM without the level; the level goes to the report alone.
  const TCheckReport report(checker.Check(session.Rom()), session.RomPath(),
                            checker.Classes().SourceText(), session.LevelCount(), level);
  context.Out() << (context.Has("--json") ? report.Json() : report.Text());
  // The exit status comes from the report, so --json and text runs end alike.
  return report.HasErrors() ? kExitFailure : kExitSuccess;
}

}  // namespace

TCliCommand CheckCommand() {
  return {{"check",
           {"ROM"},
           {"LEVEL"},
           {{"--json", nullptr, "print one JSON object"}, kDataOption},
           "check the mazes (exit status 1 when a maze has an error)"},
          Run};
}

}  // namespace korvix::cli
