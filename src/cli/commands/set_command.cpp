// set: the starting values changed, and the ROM saved.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_usage_error.h"
#include "cli/command_context.h"

namespace korvix::cli {
namespace {

// "X,Y" within the range the window lets the marker be dragged in.
std::array<int, 2> ParseStart(const std::string& text) {
  // Only the first comma splits the text. "80,120" gives 80 and 120, while "80,120,5" leaves
  // "120,5" for Y, which ParseNumber refuses, as it does an empty half.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) throw ECliUsageError("--start \"" + text + "\" is not X,Y");
  return {TCommandContext::ParseNumber(text.substr(0, comma), "--start X", 0, 175),
          TCommandContext::ParseNumber(text.substr(comma + 1), "--start Y", 0, 215)};
}

// Leading zeros must be written out: "001200" gives the digits 0, 0, 1, 2, 0, 0, as numbers and
// not as characters.
std::array<uint8_t, 6> ParseScore(const std::string& text) {
  if (text.size() != 6 || text.find_first_not_of("0123456789") != std::string::npos) {
    throw ECliUsageError("--score \"" + text + "\" is not six decimal digits");
  }
  std::array<uint8_t, 6> digits{};
  for (size_t k = 0; k < 6; ++k) digits[k] = static_cast<uint8_t>(text[k] - '0');
  return digits;
}

int Run(const TCommandContext& context) {
  // Every option is read before the ROM is opened, so one wrong value stops the command with
  // nothing changed. An empty optional means that the option was not given.
  const std::optional<int> lives = context.Number("--lives", 1, 9);
  const std::optional<int> stage = context.Number("--stage", 1, 32);
  std::optional<std::array<uint8_t, 6>> score;
  if (context.Has("--score")) score = ParseScore(context.Text("--score"));
  std::optional<std::array<int, 2>> start;
  if (context.Has("--start")) start = ParseStart(context.Text("--start"));
  // --output and --data do not count as changes, so this command cannot be used to make a plain
  // copy of a ROM.
  if (!lives && !stage && !score && !start) {
    throw ECliUsageError("nothing to set: give --lives, --stage, --score or --start");
  }
  TRomSession session = context.OpenRom();
  TROMData& rom = session.Rom();
  // Values that were not given are not touched. Digit 0 of the score is the leftmost one as typed.
  if (lives) rom.SetStartingLives(*lives);
  if (stage) rom.SetStartStage(*stage);
  if (score) {
    for (int digit = 0; digit < 6; ++digit) rom.SetScoreDigit(digit, (*score)[digit]);
  }
  if (start) rom.SetStartPosition({(*start)[0], (*start)[1]});
  // Saved once, after all the changes, so an exception from a setter leaves the target file
  // unwritten.
  session.SaveTo(context.SaveTarget());
  return kExitSuccess;
}

}  // namespace

TCliCommand SetCommand() {
  return {{"set",
           {"ROM"},
           {},
           {{"--lives", "N", "starting lives, 1 to 9"},
            {"--stage", "N", "starting stage, 1 to 32"},
            {"--score", "DDDDDD", "starting score, six digits"},
            {"--start", "X,Y", "start position in maze pixels, X 0 to 175, Y 0 to 215"},
            kOutputOption,
            kDataOption},
           "change the starting values and save the ROM"},
          Run};
}

}  // namespace korvix::cli
