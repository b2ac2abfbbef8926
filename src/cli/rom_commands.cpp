// The commands that open a ROM: info, export-level, import-level, extract, render, set.
#include <array>
#include <cstdint>

#include "cli/cli_usage_error.h"
#include "cli/command_context.h"
#include "cli/info_report.h"
#include "cli/maze_picture.h"
#include "cli/rom_session.h"
#include "model/homepage.h"
#include "model/level_file.h"
#include "model/level_header_info.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

// Argument 0 is the ROM path for each command in this file. An empty data path lets the session
// choose the data file, and an empty palette leaves the colours to the preferences.
TRomSession Open(const TCommandContext& context, const std::string& palette = {}) {
  return TRomSession(context.Environment(), context.Argument(0), context.Text("--data"), palette);
}

// Without --output the ROM named as argument 0 is itself overwritten.
std::string SaveTarget(const TCommandContext& context) {
  return context.Text("--output", context.Argument(0));
}

// Takes bare digits only: "1F" gives 31, while "0x1F", a sign or a space is refused. Eight digits
// reach at most 4294967295, so neither stoull nor the signed result can overflow.
int64_t ParseHexOffset(const std::string& text) {
  if (text.empty() || text.size() > 8 ||
      text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    throw ECliUsageError("OFFSET \"" + text + "\" is not a hexadecimal number");
  }
  return static_cast<int64_t>(std::stoull(text, nullptr, 16));
}

// "X,Y" within the range the window lets the marker be dragged in.
std::array<int, 2> ParseStart(const std::string& text) {
  // The split is at the first comma, so "88,120" gives {88, 120} and "1,2,3" passes "2,3" on to
  // the number parser as Y.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) throw ECliUsageError("--start \"" + text + "\" is not X,Y");
  return {TCommandContext::ParseNumber(text.substr(0, comma), "--start X", 0, 175),
          TCommandContext::ParseNumber(text.substr(comma + 1), "--start Y", 0, 215)};
}

// Digits keep their order in the text and are stored as values, not characters: "012340" gives 0,
// 1, 2, 3, 4, 0. Leading zeros must be written out, since the length has to be exactly six.
std::array<uint8_t, 6> ParseScore(const std::string& text) {
  if (text.size() != 6 || text.find_first_not_of("0123456789") != std::string::npos) {
    throw ECliUsageError("--score \"" + text + "\" is not six decimal digits");
  }
  std::array<uint8_t, 6> digits{};
  for (size_t k = 0; k < 6; ++k) digits[k] = static_cast<uint8_t>(text[k] - '0');
  return digits;
}

}  // namespace

int RunInfo(const TCommandContext& context) {
  // Opening may install the palette routine into the image, but this command never saves, so the
  // ROM on disk stays as it was.
  const TRomSession session = Open(context);
  const TInfoReport report = TInfoReport::Of(session);
  context.Out() << (context.Has("--json") ? report.Json() : report.Text());
  return kExitSuccess;
}

int RunExportLevel(const TCommandContext& context) {
  // The argument is parsed before the ROM is opened; whether the game has such a level can only be
  // checked afterwards, by LevelIndex.
  const int number = context.LevelArgument(1);
  const TRomSession session = Open(context);
  const int index = session.LevelIndex(number);
  session.Rom().ExportLevel(context.Argument(2), index, context.Text("--name"),
                            context.Text("--description"), context.Text("--author"),
                            context.Text("--homepage"));
  return kExitSuccess;
}

int RunImportLevel(const TCommandContext& context) {
  const int number = context.LevelArgument(1);
  const std::string& pac = context.Argument(2);
  TRomSession session = Open(context);
  const int index = session.LevelIndex(number);
  ReadWholeFile(pac);  // a missing file is reported as such, not as a wrong header
  switch (session.Rom().ImportLevel(pac, index)) {
    case TLevelFile::kAccepted:
      break;
    case TLevelFile::kWrongVersion:
      throw EKorvixError("\"" + pac + "\" is a level file of another version than 1.");
    default:
      throw EKorvixError("\"" + pac + "\" is not a level file: its header is wrong.");
  }
  // Reached only when the level was accepted; the other results throw above, before anything is
  // written.
  session.SaveTo(SaveTarget(context));
  return kExitSuccess;
}

int RunExtract(const TCommandContext& context) {
  // Parsed first, so a malformed offset is reported without opening the ROM.
  const int64_t offset = ParseHexOffset(context.Argument(1));
  const std::string out =
      context.HasArgument(2) ? context.Argument(2) : TLevelFile::kOffsetExportFileName;
  const TRomSession session = Open(context);
  const TLevelHeaderInfo header{"Offset Export", "n/a", "Korvix", kKorvixHomepage};
  std::vector<uint8_t> cells;
  try {
    // The offset counts into the session's image in memory, as it stands after opening, not into
    // the file on disk.
    cells = TLevelFile::UnpackAt(session.Rom().NESImage(), offset);
  } catch (const ERangeError& error) {
    // UnpackAt sees only the image, so the ROM's path is added to its message here.
    throw ERangeError("\"" + session.RomPath() + "\": " + error.what());
  }
  WriteFileAtomic(out, TLevelFile::Compose(header, cells));
  return kExitSuccess;
}

int RunRender(const TCommandContext& context) {
  const int number = context.LevelArgument(1);
  const int scale = context.Number("--scale", 1, 16).value_or(1);
  TRomSession session = Open(context, context.Text("--palette"));
  // ComposeMazePicture takes no level number and draws the current level, so the selection has to
  // come first. It is made in memory and not saved.
  session.Rom().SelectLevel(session.LevelIndex(number));
  const TCliEnvironment::TViewPreferences view = context.Environment().ViewPreferences();
  TMazePictureStyle style;
  style.Scale = scale;
  style.Grid = context.Has("--grid");
  style.ShowStart = !context.Has("--no-start");
  style.GridColour = view.Gridline;
  style.IconTrans = view.IconTrans;
  style.IconOpaque = view.IconOpaque;
  SavePng(ComposeMazePicture(session.Rom(), style), context.Argument(2));
  return kExitSuccess;
}

// Reads and checks each option before opening the ROM, so one bad value stops the command with
// nothing changed. The values then go into the same session and are written by a single save.
int RunSet(const TCommandContext& context) {
  const std::optional<int> lives = context.Number("--lives", 1, 9);
  const std::optional<int> stage = context.Number("--stage", 1, 32);
  std::optional<std::array<uint8_t, 6>> score;
  if (context.Has("--score")) score = ParseScore(context.Text("--score"));
  std::optional<std::array<int, 2>> start;
  if (context.Has("--start")) start = ParseStart(context.Text("--start"));
  // Tests whether an option was given, not its value, so "--start 0,0" counts as something to set.
  if (!lives && !stage && !score && !start) {
    throw ECliUsageError("nothing to set: give --lives, --stage, --score or --start");
  }
  TRomSession session = Open(context);
  TROMData& rom = session.Rom();
  if (lives) rom.SetStartingLives(*lives);
  if (stage) rom.SetStartStage(*stage);
  if (score) {
    // Digit 0 is the first character the user typed.
    for (int digit = 0; digit < 6; ++digit) rom.SetScoreDigit(digit, (*score)[digit]);
  }
  if (start) {
    rom.SetStartPosition({(*start)[0], (*start)[1]});
  }
  session.SaveTo(SaveTarget(context));
  return kExitSuccess;
}

}  // namespace korvix::cli
