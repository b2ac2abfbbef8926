/*
 * Builds the report for a whole game. Each maze goes through the grid checks and gets its figures,
 * then is compared with the earlier mazes; the free space follows, and the findings are sorted.
 * For an opened ROM the input is gathered first and the findings of the registered checks are
 * added afterwards. A check that lacks what it needs is listed as not run, so that silence is not
 * mistaken for a good result.
 */
#include "check/maze_checker.h"

#include <algorithm>
#include <exception>
#include <string>

#include "check/maze_check_registry.h"
#include "check/maze_grid_check.h"
#include "model/rom_data.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

// The checks that need to know walls from paths.
constexpr TFindingKind kNeedWalls[] = {
    TFindingKind::StartNotOnPath, TFindingKind::UnreachablePellets, TFindingKind::OneSidedTunnel,
    TFindingKind::ClosedPocket, TFindingKind::DeadEnd};

constexpr const char* kNoClassesReason =
    "the data file names no tile classes (key TileClasses of section General, or a section "
    "Tiles), so walls, paths and tunnels are unknown";

}  // namespace

TMazeReport TMazeChecker::Check(const TMazeCheckInput& input) const {
  TMazeReport report;
  if (!classes_.Complete()) {
    // Noted here once for the whole game; the grid check adds no such entry for each maze.
    for (TFindingKind kind : kNeedWalls) report.NotRun.push_back({kind, kNoClassesReason});
  }
  if (!input.Space) {
    report.NotRun.push_back({TFindingKind::NoRoom, "the free space of the game is not known"});
  }

  // All levels share the start position, so one cell serves every maze; it is -1 when the marker's
  // centre lies outside the grid.
  const int start = TMazeGridCheck::StartCell(input.StartX, input.StartY);
  const int count = static_cast<int>(input.Mazes.size());
  for (int i = 0; i < count; ++i) {
    TMazeGridCheck::Run(input.Mazes[i], classes_, start, i, report.Findings, report.NotRun);
    // One entry is added per maze, so the index in Figures is the level.
    report.Figures.push_back(TMazeGridCheck::Figures(input.Mazes[i], classes_, start));
    // Equal mazes are saved as one copy; the note names the first level with it.
    for (int j = 0; j < i; ++j) {
      // Both spans have the fixed length kLevelCells, so the comparison needs no second end.
      // Stopping at the first match gives one note per level: if levels 1, 2 and 3 are equal, 2
      // and 3 both name level 1.
      if (!std::equal(input.Mazes[i].begin(), input.Mazes[i].end(), input.Mazes[j].begin())) {
        continue;
      }
      report.Findings.push_back(
          {i,
           TFindingKind::SharedMaze,
           SeverityOf(TFindingKind::SharedMaze),
           "The maze is the same as level " + std::to_string(j + 1) +
               "'s: both are saved as one copy, and an edit to one of them gives it a copy "
               "of its own",
           {}});
      break;
    }
  }

  if (input.Space && !input.Space->Fits) {
    const TPackingSpace& space = *input.Space;
    // Keeps the finding on an existing level: with 3 levels, -1 becomes 0 and 5 becomes 2. The
    // inner max keeps the upper bound from dropping below the lower one when there are no mazes,
    // which std::clamp does not allow.
    const int level = std::clamp(space.FailedLevel, 0, std::max(count - 1, 0));
    report.Findings.push_back(
        {level,
         TFindingKind::NoRoom,
         SeverityOf(TFindingKind::NoRoom),
         "The mazes do not fit into the free space: " + std::to_string(space.Missing) +
             (space.Missing == 1 ? " byte is" : " bytes are") + " missing (this maze needs " +
             std::to_string(space.FailedSize) + " bytes; the mazes need " +
             std::to_string(space.Needed) + " bytes in all, the free space has " +
             std::to_string(space.Usable) + ")",
         {}});
  }
  report.Sort();
  return report;
}

TMazeReport TMazeChecker::Check(const TROMData& rom) const {
  TMazeReport report = Check(InputOf(rom));
  AddCustomFindings(rom, report);
  return report;
}

void TMazeChecker::AddCustomFindings(const TROMData& rom, TMazeReport& report) {
  // Checks() returns a copy holding shared ownership, so a check stays alive here even if it is
  // removed meanwhile.
  for (const auto& check : TMazeCheckRegistry::Checks()) {
    const std::string name = check->Name();
    std::vector<TMazeFinding> found;
    try {
      // A check that throws adds none of its findings, and the loop goes on with the next one.
      found = check->Run(rom);
    } catch (const std::exception& error) {
      report.NotRun.push_back({TFindingKind::Custom, name + ": " + error.what()});
      continue;
    }
    for (TMazeFinding& finding : found) {
      if (finding.Level < 0 || finding.Level >= rom.LevelCount()) continue;
      // A finding that loses all its cells is still kept and then reads as one about the whole
      // level. Its severity stays as the check set it.
      std::erase_if(finding.Cells, [](int cell) { return cell < 0 || cell >= kLevelCells; });
      finding.Kind = TFindingKind::Custom;
      finding.Text = name + ": " + finding.Text;
      report.Findings.push_back(std::move(finding));
    }
  }
  // The new findings were appended at the end, so the order has to be restored.
  report.Sort();
}

TTileClasses TMazeChecker::ClassesOf(const TROMData& rom) {
  return TTileClasses::Read(rom.Layout(), rom.NESImage().Bytes(), rom.DataFilePath());
}

TMazeCheckInput TMazeChecker::InputOf(const TROMData& rom) {
  return InputOf(rom, rom.PackingSpace());
}

TMazeCheckInput TMazeChecker::InputOf(const TROMData& rom, const TPackingSpace& space) {
  TMazeCheckInput input;
  for (int i = 0; i < rom.LevelCount(); ++i) {
    // The input holds views of the tiles and owns none, so the ROM must outlive it and keep its
    // levels in place.
    input.Mazes.emplace_back(rom.Level(i).Tiles);
  }
  input.StartX = rom.StartPosition().X;
  input.StartY = rom.StartPosition().Y;
  input.Space = space;
  return input;
}

}  // namespace korvix
