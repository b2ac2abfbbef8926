#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "check/finding_text.h"
#include "check/maze_checker.h"
#include "model/rom_data.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;

// The classes of the demo's tiles written as a data file section, as a data file for
// a ROM without a table of its own would give them.
constexpr const char* kDemoTilesSection =
    "\n[Tiles]\nPath=00\nPellet=03\nPowerPellet=04\nDoor=09\nTunnel=07,08\n";

fs::path BuildDir() {
  const char* dir = std::getenv("KORVIX_BUILD_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  const std::string text = ReadText(file);
  return {text.begin(), text.end()};
}

std::string DemoDataFile() {
  return ReadText(BuildDir() / "Resources" / "Korvix Demo.ini");
}

std::unique_ptr<TROMData> OpenDemo(const std::string& dataFileText) {
  return std::make_unique<TROMData>(ReadBytes(BuildDir() / "korvix-demo.nes"), dataFileText);
}

std::string Lines(const TMazeReport& report) {
  std::string text;
  for (const TMazeFinding& f : report.Findings) text += TFindingText::Line(f) + "\n";
  return text;
}

// The demo's data file without its TileClasses key, as for a ROM that has no table.
std::string DataFileWithoutTable() {
  std::istringstream in(DemoDataFile());
  std::string line, text;
  while (std::getline(in, line)) {
    if (line.rfind("TileClasses=", 0) != 0) text += line + "\n";
  }
  return text;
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
  ASSERT_TRUE(TMemINIHexFile::FromText(DemoDataFile()).ValueExists("General", "TileClasses"));
  // The table wins over a Tiles section.
  const auto rom = OpenDemo(DemoDataFile() + "\n[Tiles]\nWall=03\n");
  const TTileClasses classes = TMazeChecker::ClassesOf(*rom);
  EXPECT_EQ(classes.Source(), TTileClasses::TSource::RomTable);
  EXPECT_EQ(classes.Of(3), TTileClass::Pellet);
  ExpectNoErrors(*rom, classes);
}

TEST(DemoMazeCheckTest, AWalledOffPelletOfTheDemoIsReported) {
  const auto rom = OpenDemo(DemoDataFile());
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
