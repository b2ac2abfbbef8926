#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "check/finding_text.h"
#include "check/maze_checker.h"
#include "fixtures/test_files.h"
#include "model/rom_data.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

using fixtures::DemoDataFileText;
using fixtures::OpenDemo;

// The classes of the demo's tiles written as a data file section, as a data file for
// a ROM without a table of its own would give them.
constexpr const char* kDemoTilesSection =
    "\n[Tiles]\nPath=00\nPellet=03\nPowerPellet=04\nDoor=09\nTunnel=07,08\n";

std::string Lines(const TMazeReport& report) {
  std::string text;
  for (const TMazeFinding& f : report.Findings) text += TFindingText::Line(f) + "\n";
  return text;
}

// The demo's data file without its TileClasses key, as for a ROM that has no table.
std::string DataFileWithoutTable() {
  return fixtures::WithKeyLine(DemoDataFileText(), "TileClasses", "");
}

void ExpectNoErrors(const TROMData& rom, const TTileClasses& classes) {
  ASSERT_TRUE(classes.Complete());
  TMazeReport report = TMazeChecker(classes).Check(rom);
  EXPECT_TRUE(report.NotRun.empty());
  EXPECT_EQ(report.Count(TSeverity::Error), 0) << Lines(report);
  // The blank tile fills the area outside the walls and the ghost house: neither is
  // a pocket. The mazes' own dead ends are real warnings and may be there.
  for (const TMazeFinding& f : report.Findings) {
    if (f.Severity == TSeverity::Warning) {
      EXPECT_EQ(f.Kind, TFindingKind::DeadEnd) << TFindingText::Line(f);
    }
  }
  // Levels 5..8 repeat the four mazes of levels 1..4.
  EXPECT_EQ(report.Count(TSeverity::Note), rom.LevelCount() - 4) << Lines(report);
}

TEST(DemoMazeCheckTest, ShippedMazesPassWithATilesSectionAlone) {
  const auto rom = OpenDemo(DataFileWithoutTable() + kDemoTilesSection);
  const TTileClasses classes = TMazeChecker::ClassesOf(*rom);
  EXPECT_EQ(classes.Source(), TTileClasses::TSource::TilesSection);
  ExpectNoErrors(*rom, classes);
}

TEST(DemoMazeCheckTest, ShippedMazesPassWithTheCartridgesOwnTable) {
  ASSERT_TRUE(TMemINIHexFile::FromText(DemoDataFileText()).ValueExists("General", "TileClasses"));
  // The table wins over a Tiles section.
  const auto rom = OpenDemo(DemoDataFileText() + "\n[Tiles]\nWall=03\n");
  const TTileClasses classes = TMazeChecker::ClassesOf(*rom);
  EXPECT_EQ(classes.Source(), TTileClasses::TSource::RomTable);
  EXPECT_EQ(classes.Of(3), TTileClass::Pellet);
  ExpectNoErrors(*rom, classes);
}

TEST(DemoMazeCheckTest, AWalledOffPelletOfTheDemoIsReported) {
  const auto rom = OpenDemo(DemoDataFileText());
  TLevel& level = rom->Level(0);
  // Find a pellet with walls above and below and wall its left and right.
  int target = -1;
  for (int c = kLevelColumns * 2; c < kLevelCells - kLevelColumns * 2 && target < 0; ++c) {
    const int col = c % kLevelColumns;
    if (col < 2 || col > 20 || level.Tiles[c] != 3) continue;
    if (level.Tiles[c - kLevelColumns] == 3 || level.Tiles[c + kLevelColumns] == 3) continue;
    if (level.Tiles[c - kLevelColumns] == 0 || level.Tiles[c + kLevelColumns] == 0) continue;
    target = c;
  }
  ASSERT_GE(target, 0);
  level.Tiles[target - 1] = 16;
  level.Tiles[target + 1] = 16;
  const TMazeReport report = TMazeChecker(TMazeChecker::ClassesOf(*rom)).Check(*rom);
  const TMazeFinding* error = report.FirstError();
  ASSERT_NE(error, nullptr) << Lines(report);
  EXPECT_EQ(error->Level, 0);
  EXPECT_EQ(error->Kind, TFindingKind::UnreachablePellets);
  EXPECT_EQ(error->Cells, std::vector<int>{target});
}

}  // namespace
}  // namespace korvix
