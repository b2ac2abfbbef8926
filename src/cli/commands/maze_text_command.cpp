// maze-text: one level of the ROM printed in the text form of mazes.
#include "check/game_tiler.h"
#include "cli/cli_commands.h"
#include "cli/command_context.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

// The level number is parsed before the ROM is opened and turned into an index after, once the
// level count is known.
int Run(const TCommandContext& context) {
  const int number = context.LevelArgument(1);
  const TRomSession session = context.OpenRom();
  const int index = session.LevelIndex(number);
  const std::optional<TWallTiler> tiler = TGameTiler::Learn(session.Rom());
  // The text form is written by the tiler learned from this ROM; without one there is nothing to
  // print, so the command fails with the reason.
  if (!tiler) throw EKorvixError(session.RomPath() + ": " + TGameTiler::kMissingClasses);
  context.Out() << tiler->Text(session.Rom().Level(index).Tiles);
  return kExitSuccess;
}

}  // namespace

TCliCommand MazeTextCommand() {
  return {{"maze-text",
           {"ROM", "LEVEL"},
           {},
           {kDataOption},
           "print a level's maze as text (# walls, . pellets, o power pellets, - door, ( ) "
           "tunnels)"},
          Run};
}

}  // namespace korvix::cli
