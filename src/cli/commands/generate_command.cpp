// generate: new mazes for one level or every level, made valid by construction, and
// the ROM saved; --dry-run prints them instead.
#include <cstdint>
#include <string>

#include "check/game_tiler.h"
#include "cli/cli_commands.h"
#include "cli/cli_usage_error.h"
#include "cli/command_context.h"
#include "cli/json_string.h"
#include "generate/level_generator.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

// Reads the seed digit by digit over the whole 64-bit range, so a sign, a space or an empty text
// is refused. 20 characters is the length of the largest value, 18446744073709551615; longer text
// is refused even when the extra characters are leading zeros.
uint64_t ParseSeed(const std::string& text) {
  uint64_t seed = 0;
  bool ok = !text.empty() && text.size() <= 20;
  for (char c : text) {
    if (c < '0' || c > '9') {
      ok = false;
      break;
    }
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, because an unsigned overflow would wrap silently to a wrong seed.
    // With seed at 1844674407370955161 a next digit 5 still passes, since (UINT64_MAX - 5) / 10 is
    // that same number; a 6 lowers the limit by one and is refused.
    if (seed > (UINT64_MAX - digit) / 10) {
      ok = false;
      break;
    }
    seed = seed * 10 + digit;
  }
  if (!ok) {
    throw ECliUsageError("--seed \"" + text + "\" is not a number from 0 to " +
                         std::to_string(UINT64_MAX));
  }
  return seed;
}

// "A-B", both pellet counts.
void ParsePellets(const std::string& text, TMazeGeneratorOptions& options) {
  // The split is at the first dash: "240-280" gives A = 240 and B = 280, while "300" has no dash
  // and is refused. The limit 594 equals the 22 x 27 cells of a maze.
  const size_t dash = text.find('-');
  if (dash == std::string::npos) throw ECliUsageError("--pellets \"" + text + "\" is not A-B");
  options.MinPellets = TCommandContext::ParseNumber(text.substr(0, dash), "--pellets A", 1, 594);
  options.MaxPellets = TCommandContext::ParseNumber(text.substr(dash + 1), "--pellets B", 1, 594);
  // Equal ends pass, so "250-250" asks for exactly 250 pellets.
  if (options.MaxPellets < options.MinPellets) {
    throw ECliUsageError("--pellets \"" + text + "\": A must not be above B");
  }
}

// maze.Level counts from 0, while users count levels from 1, hence the + 1 here and in Json.
std::string FiguresLine(const TGeneratedMaze& maze) {
  const TMazeFigures& f = maze.Figures;
  return "Level " + std::to_string(maze.Level + 1) + ": seed " + std::to_string(maze.Seed) + ", " +
         std::to_string(f.Pellets) + " pellets, " + std::to_string(f.PowerPellets) +
         " power pellets, " + std::to_string(f.Junctions3) + " 3-way and " +
         std::to_string(f.Junctions4) + " 4-way junctions, " + std::to_string(f.DeadEnds) +
         " dead ends, longest corridor " + std::to_string(f.LongestCorridor) + ", packed " +
         std::to_string(maze.PackedSize) + " bytes of " + std::to_string(maze.Room) +
         " bytes of room\n";
}

// The levels are joined first, so that an empty list can close as "[]" on one line. The path and
// the maze text go through JsonString because they may hold characters JSON must escape, such as
// the line breaks of a maze.
std::string Json(const std::string& rom, const TGenerateResult& result, const TWallTiler& tiler,
                 bool saved) {
  std::string levels;
  for (const TGeneratedMaze& maze : result.Mazes) {
    const TMazeFigures& f = maze.Figures;
    if (!levels.empty()) levels += ",";
    levels += "\n    {\"level\": " + std::to_string(maze.Level + 1) +
              ", \"seed\": " + std::to_string(maze.Seed) +
              ", \"attempts\": " + std::to_string(maze.Attempts) +
              ", \"pellets\": " + std::to_string(f.Pellets) +
              ", \"powerPellets\": " + std::to_string(f.PowerPellets) +
              ", \"junctions3\": " + std::to_string(f.Junctions3) +
              ", \"junctions4\": " + std::to_string(f.Junctions4) +
              ", \"deadEnds\": " + std::to_string(f.DeadEnds) +
              ", \"longestCorridor\": " + std::to_string(f.LongestCorridor) +
              ", \"packedSize\": " + std::to_string(maze.PackedSize) +
              ", \"room\": " + std::to_string(maze.Room) +
              ", \"text\": " + JsonString(tiler.Text(maze.Tiles)) + "}";
  }
  return "{\n  \"file\": " + JsonString(rom) + ",\n  \"saved\": " + (saved ? "true" : "false") +
         ",\n  \"levels\": [" + levels + (levels.empty() ? "" : "\n  ") + "]\n}\n";
}

// Tiles are assigned to the ROM and saved only after all options are read and the generator has
// succeeded, so a usage error or a failed generation leaves the file as it was.
int Run(const TCommandContext& context) {
  const std::string& which = context.Argument(1);
  const bool all = which == "all";
  const int number = all ? 0 : context.LevelArgument(1);
  const bool dryRun = context.Has("--dry-run");
  const bool json = context.Has("--json");

  TRomSession session = context.OpenRom();
  TROMData& rom = session.Rom();
  const int index = all ? -1 : session.LevelIndex(number);
  const TLevelGenerator generator(rom);
  if (auto refusal = generator.Refusal()) throw EKorvixError(session.RomPath() + ": " + *refusal);
  // Starts from the generator's own defaults and overwrites just the options given on the command
  // line.
  TMazeGeneratorOptions options = generator.DefaultOptions();
  if (context.Has("--seed")) options.Seed = ParseSeed(context.Text("--seed"));
  if (auto tunnels = context.Number("--tunnels", 0, TMazeGeneratorOptions::kMaxTunnels)) {
    options.Tunnels = *tunnels;
  }
  if (context.Has("--pellets")) ParsePellets(context.Text("--pellets"), options);

  const TGenerateResult result =
      all ? generator.GenerateAll(options) : generator.Generate(index, options);
  // Thrown before the loop below stores a maze, so a failed run for all levels cannot save some
  // new mazes beside old ones.
  if (!result.Ok()) throw EKorvixError(session.RomPath() + ": " + result.Error);
  const std::optional<TWallTiler> tiler = TGameTiler::Learn(rom);

  if (!dryRun) {
    // Tiles is written directly as a field, so the change has to be marked by hand before saving.
    for (const TGeneratedMaze& maze : result.Mazes) rom.Level(maze.Level).Tiles = maze.Tiles;
    rom.SetChanged(true);
    // Saving comes before printing: "saved": true and the figures appear after SaveTo has
    // returned.
    session.SaveTo(context.SaveTarget());
  }
  if (json) {
    context.Out() << Json(session.RomPath(), result, *tiler, !dryRun);
    return kExitSuccess;
  }
  // The text form shows the maze itself on a dry run alone; the JSON form carries it in both
  // cases.
  for (const TGeneratedMaze& maze : result.Mazes) {
    if (dryRun) context.Out() << tiler->Text(maze.Tiles);
    context.Out() << FiguresLine(maze);
  }
  return kExitSuccess;
}

}  // namespace

TCliCommand GenerateCommand() {
  return {{"generate",
           {"ROM", "LEVEL|all"},
           {},
           {{"--seed", "N",
             "the seed of the maze (0 to 2^64 - 1; default 1): the same seed "
             "gives the same maze"},
            {"--tunnels", "K", "tunnel pairs, 0 to 2 (default 1)"},
            {"--pellets", "A-B", "the range of the pellet count (default 240-280)"},
            {"--dry-run", nullptr, "print the mazes as text with their figures; write nothing"},
            {"--json", nullptr, "print one JSON object"},
            kOutputOption,
            kDataOption},
           "make new mazes for a level (or all levels, all different) and save the ROM"},
          Run};
}

}  // namespace korvix::cli
