// import-level: a level file read into one level, and the ROM saved.
#include "cli/cli_commands.h"
#include "cli/command_context.h"
#include "model/level_file.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

int Run(const TCommandContext& context) {
  // The level number is checked before the ROM is opened, as in the other level commands.
  const int number = context.LevelArgument(1);
  const std::string& pac = context.Argument(2);
  TRomSession session = context.OpenRom();
  const int index = session.LevelIndex(number);
  // Every result but kAccepted throws, so SaveTo below is not reached and a refused level file is
  // never saved into a ROM. A new result value would fall into the default branch and be reported
  // as a wrong header.
  switch (session.Rom().ImportLevel(pac, index)) {
    case TLevelFile::kAccepted:
      break;
    case TLevelFile::kWrongVersion:
      throw EKorvixError("\"" + pac + "\" is a level file of another version than 1.");
    default:
      throw EKorvixError("\"" + pac + "\" is not a level file: its header is wrong.");
  }
  session.SaveTo(context.SaveTarget());
  return kExitSuccess;
}

}  // namespace

TCliCommand ImportLevelCommand() {
  return {{"import-level",
           {"ROM", "LEVEL", "IN.pac"},
           {},
           {kOutputOption, kDataOption},
           "read a level file into a level and save the ROM"},
          Run};
}

}  // namespace korvix::cli
