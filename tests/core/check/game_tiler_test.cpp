#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "check/game_tiler.h"
#include "check/maze_checker.h"
#include "fixtures/test_files.h"
#include "model/maze_text.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;

using fixtures::OpenDemo;

int SameCells(const TWallTiler::TCells& a, const TWallTiler::TCells& b) {
  int same = 0;
  for (int pos = 0; pos < kLevelCells; ++pos) same += a[pos] == b[pos];
  return same;
}

// Every maze reduced to its classes and tiled again: the cells that come back.
void ExpectEveryCellBack(const TROMData& rom, const TWallTiler& tiler) {
  for (int level = 0; level < rom.LevelCount(); ++level) {
    const TWallTiler::TCells& cells = rom.Level(level).Tiles;
    const TWallTiler::TTiling tiling = tiler.Tile(tiler.ClassesOf(cells));
    EXPECT_EQ(SameCells(tiling.Tiles, cells), kLevelCells) << "level " << level + 1;
    EXPECT_EQ(tiling.Guesses, 0) << "level " << level + 1;
    const TWallTiler::TTiling walls = tiler.RetileWalls(cells);
    EXPECT_EQ(walls.Changed, 0) << "level " << level + 1;
  }
}

TEST(GameTilerTest, EveryDemoMazeComesBackFromItsClasses) {
  const auto rom = OpenDemo();
  const std::optional<TWallTiler> tiler = TGameTiler::Learn(*rom);
  ASSERT_TRUE(tiler.has_value());
  ExpectEveryCellBack(*rom, *tiler);

  const TTilerFigures figures = tiler->Figures();
  // The ends of the walls beside the tunnels differ between the mazes' tunnels (tunnel
  // edge pieces in most, plain ends in the upper tunnel of the third): the 8 neighbours
  // do not tell them apart, a wider window does, and none is left in doubt.
  EXPECT_GT(figures.Widened5, 0);
  EXPECT_EQ(figures.Disagreeing, 0);
  EXPECT_GT(figures.Rules, 0);
  int examples = 0;
  std::map<int, int> byWindow;
  for (const TTilerRule& rule : tiler->Rules()) {
    examples += rule.Examples;
    ++byWindow[rule.Window];
    EXPECT_FALSE(rule.Disagreeing);
  }
  EXPECT_EQ(examples, figures.Examples);
  EXPECT_EQ(static_cast<int>(tiler->Rules().size()), figures.Rules);
  std::cout << "demo tiler: " << TGameTiler::Summary(figures) << " (rules by window: 3 x 3 "
            << byWindow[3] << ", 5 x 5 " << byWindow[5] << ", 7 x 7 " << byWindow[7] << "; reach "
            << tiler->Reach() << ")\n";
}

TEST(GameTilerTest, TheTextOfEachDemoMazeIsItsArtAndRetilesToIt) {
  const auto rom = OpenDemo();
  const std::optional<TWallTiler> tiler = TGameTiler::Learn(*rom);
  ASSERT_TRUE(tiler.has_value());
  // The maze art of the cartridge, each row padded to the maze's width.
  std::ifstream art(fs::path(KORVIX_TEST_SOURCE_DIR) / "cartridge" / "art" / "mazes.txt");
  ASSERT_TRUE(art) << "cartridge/art/mazes.txt";
  std::map<std::string, std::string> mazes;
  std::vector<std::string> levels;
  std::string line;
  while (std::getline(art, line)) {
    if (line.rfind("maze ", 0) == 0) {
      std::string& text = mazes[line.substr(5)];
      for (int row = 0; row < kLevelRows && std::getline(art, line); ++row) {
        text += line + std::string(kLevelColumns - line.size(), ' ') + "\n";
      }
    } else if (line.rfind("levels ", 0) == 0) {
      std::istringstream names(line.substr(7));
      for (std::string name; names >> name;) levels.push_back(name);
    }
  }
  ASSERT_EQ(static_cast<int>(levels.size()), rom->LevelCount());
  for (int level = 0; level < rom->LevelCount(); ++level) {
    const TWallTiler::TCells& cells = rom->Level(level).Tiles;
    const std::string text = tiler->Text(cells);
    EXPECT_EQ(text, mazes[levels[level]]) << "level " << level + 1;
    const TWallTiler::TTiling back = tiler->Tile(TMazeText::Parse(text));
    EXPECT_EQ(SameCells(back.Tiles, cells), kLevelCells) << "level " << level + 1;
  }
}

// A wall style of the test's own: thick walls, every edge cell's piece chosen by which
// of its four sides are walls and, where two sides meet, whether the diagonal between
// them is a wall too, so the inside of a wall differs from its edges and an inner
// corner from an outer one.
uint8_t ThickWallTile(const TMazeClasses& classes, int column, int row,
                      std::map<int, uint8_t>& tileOfShape) {
  auto wall = [&](int dx, int dy) {
    const int x = column + dx, y = row + dy;
    return TMazeClasses::Inside(x, y) && classes.At(x, y) == TTileClass::Wall;
  };
  const bool n = wall(0, -1), e = wall(1, 0), s = wall(0, 1), w = wall(-1, 0);
  int shape = n | e << 1 | s << 2 | w << 3;
  if (n && e && wall(1, -1)) shape |= 16;
  if (s && e && wall(1, 1)) shape |= 32;
  if (s && w && wall(-1, 1)) shape |= 64;
  if (n && w && wall(-1, -1)) shape |= 128;
  // Tiles 10 to 63 are walls in the demo's table; the shapes take them in order of use.
  auto it = tileOfShape.find(shape);
  if (it == tileOfShape.end()) {
    it = tileOfShape.emplace(shape, static_cast<uint8_t>(10 + tileOfShape.size())).first;
  }
  return it->second;
}

TEST(GameTilerTest, AThickWallGameComesBackFromItsClasses) {
  auto rom = OpenDemo();
  const TTileClasses classes = TMazeChecker::ClassesOf(*rom);
  std::map<int, uint8_t> tileOfShape;
  for (int level = 0; level < rom->LevelCount(); ++level) {
    TMazeClasses maze = TMazeClasses::FromTiles(rom->Level(level).Tiles, classes.Table());
    // Every blank cell inside the playfield becomes wall, so that the blocks between
    // the corridors, the ghost house and the sides of the tunnels are solid.
    for (int row = 0; row < kLevelRows; ++row) {
      for (int column = 1; column < kLevelColumns; ++column) {
        if (maze.At(column, row) == TTileClass::Path) maze.Set(column, row, TTileClass::Wall);
      }
    }
    TWallTiler::TCells& cells = rom->Level(level).Tiles;
    for (int row = 0; row < kLevelRows; ++row) {
      for (int column = 0; column < kLevelColumns; ++column) {
        switch (maze.At(column, row)) {
          case TTileClass::Wall:
            cells[row * kLevelColumns + column] = ThickWallTile(maze, column, row, tileOfShape);
            break;
          case TTileClass::Tunnel:
            cells[row * kLevelColumns + column] = column < kLevelColumns / 2 ? 7 : 8;
            break;
          case TTileClass::Pellet:
            cells[row * kLevelColumns + column] = 3;
            break;
          case TTileClass::PowerPellet:
            cells[row * kLevelColumns + column] = 4;
            break;
          case TTileClass::Door:
            cells[row * kLevelColumns + column] = 9;
            break;
          case TTileClass::Path:
            cells[row * kLevelColumns + column] = 0;
            break;
        }
      }
    }
  }
  ASSERT_LE(tileOfShape.size(), 54u);
  // Solid insides, outer and inner corners all occur.
  EXPECT_TRUE(tileOfShape.count(255));
  EXPECT_GT(tileOfShape.size(), 20u);

  const std::optional<TWallTiler> tiler = TGameTiler::Learn(*rom, classes);
  ASSERT_TRUE(tiler.has_value());
  ExpectEveryCellBack(*rom, *tiler);
  // Each piece follows from the 8 neighbours alone.
  EXPECT_EQ(tiler->Figures().Widened5, 0);
  std::cout << "thick-wall tiler: " << TGameTiler::Summary(tiler->Figures()) << " ("
            << tileOfShape.size() << " wall pieces)\n";
}

TEST(GameTilerTest, AGameWithoutTileClassesHasNoTiler) {
  const std::string text = fixtures::WithKeyLine(fixtures::DemoDataFileText(), "TileClasses", "");
  const auto rom = OpenDemo(text);
  EXPECT_FALSE(TGameTiler::Learn(*rom).has_value());
  // The classes given as a [Tiles] section instead teach the same tiler.
  const auto listed =
      OpenDemo(text + "\n[Tiles]\nPath=00,02\nPellet=03\nPowerPellet=04\nDoor=09\nTunnel=07,08\n");
  const std::optional<TWallTiler> tiler = TGameTiler::Learn(*listed);
  ASSERT_TRUE(tiler.has_value());
  ExpectEveryCellBack(*listed, *tiler);
}

}  // namespace
}  // namespace korvix
