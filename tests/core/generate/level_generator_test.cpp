/*
 * These tests run the maze generator on the demo game and judge its mazes with the checker, the
 * packer and a tiler learned from the same game. Judge puts a maze into the game for a moment,
 * collects the results and restores the level, so many seeds can share one loaded game. Other
 * tests pin exact tiles by checksum, generate a full set of levels, and cover kept cells and the
 * error texts for requests that can't be met. The generator and the tiler are made from the game
 * while it still holds its own mazes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "check/game_tiler.h"
#include "check/maze_checker.h"
#include "check/maze_grid_check.h"
#include "fixtures/test_files.h"
#include "generate/level_generator.h"
#include "model/maze_classes.h"
#include "model/rom_data.h"
#include "rom/crc32.h"

namespace korvix {
namespace {

using fixtures::DemoDataFileText;
using fixtures::OpenDemo;
using fixtures::WithKeyLine;

// A good maze gives 0, 0, true, 0, true. The two flags start as false, so a verdict that was not
// filled in fails.
struct TVerdict {
  int Errors = 0;
  int DeadEnds = 0;
  bool Fits = false;
  int Guesses = 0;
  bool Retiles = false;  // the tiles are what the tiler gives their classes
};

// The game with the maze in place of level Level, judged by the maze checks, the
// packer and the tiler learned from the game as it was.
TVerdict Judge(TROMData& rom, const TWallTiler& tiler, const TGeneratedMaze& maze) {
  TVerdict v;
  // This has to be a copy, not a reference, because the next line overwrites the level's tiles.
  const std::array<uint8_t, kLevelCells> before = rom.Level(maze.Level).Tiles;
  rom.Level(maze.Level).Tiles = maze.Tiles;
  const TMazeChecker checker(TMazeChecker::ClassesOf(rom));
  const TMazeReport report = checker.Check(rom);
  v.Errors = report.Count(TSeverity::Error);
  v.DeadEnds = report.Figures[maze.Level].DeadEnds;
  v.Fits = rom.PackingSpace().Fits;
  // The maze's tiles are reduced to classes and tiled again. Equal tiles mean that the maze uses
  // just what the tiler picks for its walls, and Guesses has to be 0 as well for the tests to
  // pass.
  const TWallTiler::TTiling tiling = tiler.Tile(tiler.ClassesOf(maze.Tiles));
  v.Guesses = tiling.Guesses;
  v.Retiles = tiling.Tiles == maze.Tiles;
  // The level gets its own tiles back, so the next maze is judged in an unchanged game, and
  // packing is measured against the same other levels.
  rom.Level(maze.Level).Tiles = before;
  return v;
}

TEST(LevelGenerator, ThousandSeedsGiveThousandDistinctMazesForTheDemo) {
  const std::unique_ptr<TROMData> demo = OpenDemo();
  const TLevelGenerator generator(*demo);
  ASSERT_FALSE(generator.Refusal());
  const std::optional<TWallTiler> tiler = TGameTiler::Learn(*demo);
  ASSERT_TRUE(tiler);
  TMazeGeneratorOptions options = generator.DefaultOptions();
  // Mirrored columns add up to 22: column 1 pairs with 21, and column 11 with itself.
  EXPECT_EQ(options.MirrorColumnSum, 22) << "the demo mirrors about column 11";
  std::set<uint32_t> distinct;
  for (uint64_t seed = 1; seed <= 1000; ++seed) {
    options.Seed = seed;
    const TGenerateResult result = generator.Generate(0, options);
    ASSERT_TRUE(result.Ok()) << "seed " << seed << ": " << result.Error;
    ASSERT_EQ(result.Mazes.size(), 1u);
    const TGeneratedMaze& maze = result.Mazes[0];
    const TVerdict v = Judge(*demo, *tiler, maze);
    EXPECT_EQ(v.Errors, 0) << "seed " << seed;
    EXPECT_EQ(v.DeadEnds, 0) << "seed " << seed;
    EXPECT_TRUE(v.Fits) << "seed " << seed;
    EXPECT_EQ(v.Guesses, 0) << "seed " << seed;
    EXPECT_TRUE(v.Retiles) << "seed " << seed;
    EXPECT_EQ(maze.Figures.DeadEnds, 0);
    EXPECT_EQ(maze.PackedSize, static_cast<int>(PackLevelCells(maze.Tiles).size()));
    EXPECT_LE(maze.PackedSize, maze.Room) << "seed " << seed;
    // Different checksums prove different tiles, so 1000 entries in the set mean that no two seeds
    // gave the same maze.
    distinct.insert(Crc32(maze.Tiles.data(), maze.Tiles.size()));
  }
  EXPECT_EQ(distinct.size(), 1000u);
}

TEST(LevelGenerator, OptionRangesHoldOnTheDemo) {
  const std::unique_ptr<TROMData> demo = OpenDemo();
  const TLevelGenerator generator(*demo);
  const std::optional<TWallTiler> tiler = TGameTiler::Learn(*demo);
  // A LongestCorridor of 0 skips the length check below. Level counts from 0, so the messages add
  // 1.
  struct TCase {
    int Level;
    bool Mirror;
    int Tunnels;
    int MinPellets, MaxPellets;
    int LongestCorridor;
  };
  const TCase cases[] = {{0, true, 0, 240, 280, 0},  {1, true, 2, 240, 280, 0},
                         {2, false, 1, 240, 290, 0}, {3, false, 2, 230, 300, 0},
                         {4, true, 1, 250, 260, 15}, {7, true, 2, 240, 290, 13}};
  for (const TCase& c : cases) {
    TMazeGeneratorOptions options = generator.DefaultOptions();
    options.Mirror = c.Mirror;
    options.Tunnels = c.Tunnels;
    options.MinPellets = c.MinPellets;
    options.MaxPellets = c.MaxPellets;
    options.LongestCorridor = c.LongestCorridor;
    for (uint64_t seed = 100; seed < 140; ++seed) {
      options.Seed = seed;
      const TGenerateResult result = generator.Generate(c.Level, options);
      ASSERT_TRUE(result.Ok()) << "level " << c.Level + 1 << " seed " << seed << ": "
                               << result.Error;
      const TGeneratedMaze& maze = result.Mazes[0];
      const TVerdict v = Judge(*demo, *tiler, maze);
      EXPECT_EQ(v.Errors, 0);
      EXPECT_EQ(v.DeadEnds, 0);
      EXPECT_TRUE(v.Fits);
      EXPECT_EQ(v.Guesses, 0) << "level " << c.Level + 1 << " seed " << seed;
      EXPECT_GE(maze.Figures.Pellets, c.MinPellets);
      EXPECT_LE(maze.Figures.Pellets, c.MaxPellets);
      if (c.LongestCorridor) {
        EXPECT_LE(maze.Figures.LongestCorridor, c.LongestCorridor);
      }
      int tunnels = 0;
      for (int row = 0; row < kLevelRows; ++row) {
        const TTileClasses classes = TMazeChecker::ClassesOf(*demo);
        // A row counts as a tunnel only if both column 1 and column 21 hold a tunnel tile; the
        // condition adds 1 or 0. The classes come from the demo, whose tiles Judge has restored by
        // now.
        tunnels += classes.Of(maze.Tiles[row * kLevelColumns + 1]) == TTileClass::Tunnel &&
                   classes.Of(maze.Tiles[row * kLevelColumns + 21]) == TTileClass::Tunnel;
      }
      EXPECT_EQ(tunnels, c.Tunnels);
    }
  }
}

// The same seed gives the same tiles on every machine and build.
TEST(LevelGenerator, SeedsGiveTheSameTilesEverywhere) {
  const std::unique_ptr<TROMData> demo = OpenDemo();
  const TLevelGenerator generator(*demo);
  struct TCase {
    uint64_t Seed;
    int Level;
    int Tunnels;
    uint32_t Crc;
  };
  // The checksums pin the generator's exact output, so a change in how it draws or uses its random
  // numbers shows up here. Seed 5 on level index 3 appears with 0 and with 2 tunnels: the options
  // shape the result as well as the seed.
  const TCase cases[] = {{1, 0, 1, 0xE3395FE6},        {2, 0, 1, 0xD392A922}, {3, 0, 1, 0x4EDF5D64},
                         {2027, 0, 1, 0xFE04E226},     {5, 3, 0, 0xAE7F897C}, {5, 3, 2, 0x393616CC},
                         {123456789, 7, 1, 0xC60BDF5D}};
  for (const TCase& c : cases) {
    TMazeGeneratorOptions options = generator.DefaultOptions();
    options.Seed = c.Seed;
    options.Tunnels = c.Tunnels;
    const TGenerateResult result = generator.Generate(c.Level, options);
    ASSERT_TRUE(result.Ok()) << result.Error;
    const auto& tiles = result.Mazes[0].Tiles;
    EXPECT_EQ(Crc32(tiles.data(), tiles.size()), c.Crc) << "seed " << c.Seed;
  }
}

TEST(LevelGenerator, EveryLevelGetsItsOwnMazeAndTheyAllFitAndSave) {
  const std::unique_ptr<TROMData> demo = OpenDemo();
  const TLevelGenerator generator(*demo);
  TMazeGeneratorOptions options = generator.DefaultOptions();
  options.Seed = 77;
  const TGenerateResult result = generator.GenerateAll(options);
  ASSERT_TRUE(result.Ok()) << result.Error;
  ASSERT_EQ(static_cast<int>(result.Mazes.size()), demo->LevelCount());
  std::set<uint32_t> distinct;
  for (const TGeneratedMaze& maze : result.Mazes) {
    distinct.insert(Crc32(maze.Tiles.data(), maze.Tiles.size()));
    // The mazes stay in the game this time, so that the checks at the end judge and pack the whole
    // set together.
    demo->Level(maze.Level).Tiles = maze.Tiles;
    EXPECT_TRUE(maze.Space.Fits);
  }
  EXPECT_EQ(static_cast<int>(distinct.size()), demo->LevelCount());
  // Level 1 of the set is the maze of its seed on its own.
  const std::unique_ptr<TROMData> fresh = OpenDemo();
  // This needs a newly opened game, because demo now holds the generated mazes. The options still
  // carry seed 77.
  const TGenerateResult first = TLevelGenerator(*fresh).Generate(0, options);
  ASSERT_TRUE(first.Ok());
  EXPECT_EQ(first.Mazes[0].Tiles, result.Mazes[0].Tiles);

  const TMazeReport report = TMazeChecker(TMazeChecker::ClassesOf(*demo)).Check(*demo);
  EXPECT_EQ(report.Count(TSeverity::Error), 0);
  EXPECT_TRUE(demo->PackingSpace().Fits);
  EXPECT_FALSE(demo->PackedImageBytes().empty()) << "the eight mazes pack into the free space";
}

TEST(LevelGenerator, SaysWhyWhenNoMazeFitsOrTheGameHasNoClasses) {
  // The free space cut to the first range's first 300 bytes: no maze set fits.
  const std::string tight =
      WithKeyLine(WithKeyLine(DemoDataFileText(), "NumberOfFreeSpace", "NumberOfFreeSpace=1"),
                  "FreeSpace0EndOffset", "FreeSpace0EndOffset=23B");
  const std::unique_ptr<TROMData> small = OpenDemo(tight);
  const TLevelGenerator generator(*small);
  // The failure is reported in the result: no mazes, and an error that gives the number of
  // attempts and the reason.
  const TGenerateResult result = generator.Generate(0, generator.DefaultOptions());
  EXPECT_FALSE(result.Ok());
  EXPECT_TRUE(result.Mazes.empty());
  EXPECT_NE(result.Error.find("64 attempts"), std::string::npos) << result.Error;
  EXPECT_NE(result.Error.find("do not fit into the free space"), std::string::npos) << result.Error;

  const std::unique_ptr<TROMData> plain =
      OpenDemo(WithKeyLine(DemoDataFileText(), "TileClasses", ""));
  // A generator can be built for a game without tile classes. Refusal then holds the reason, and
  // Generate returns that same text as its error.
  const TLevelGenerator none(*plain);
  ASSERT_TRUE(none.Refusal());
  EXPECT_NE(none.Refusal()->find("TileClasses"), std::string::npos);
  const TGenerateResult refused = none.Generate(0, none.DefaultOptions());
  EXPECT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Error, *none.Refusal());

  const std::unique_ptr<TROMData> demo = OpenDemo();
  // Level indices start at 0 while the message counts from 1, so index 8, one past the last of the
  // eight levels, is reported as level 9.
  const TGenerateResult beyond = TLevelGenerator(*demo).Generate(8, TMazeGeneratorOptions());
  EXPECT_NE(beyond.Error.find("There is no level 9"), std::string::npos) << beyond.Error;
}

TEST(LevelGenerator, CellsMarkedToKeepKeepTheirTiles) {
  const std::unique_ptr<TROMData> demo = OpenDemo();
  const TLevelGenerator generator(*demo);
  TMazeGeneratorOptions options = generator.DefaultOptions();
  // The whole top corridor row and the walls above it, as the level has them.
  for (int c = 0; c < 2 * kLevelColumns; ++c) options.Keep[c] = true;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    options.Seed = seed;
    const TGenerateResult result = generator.Generate(0, options);
    ASSERT_TRUE(result.Ok()) << result.Error;
    for (int c = 0; c < 2 * kLevelColumns; ++c) {
      // The demo still holds its own tiles here, since the mazes stay in the result and are not
      // written into the game.
      EXPECT_EQ(result.Mazes[0].Tiles[c], demo->Level(0).Tiles[c]) << "seed " << seed;
    }
  }
}

}  // namespace
}  // namespace korvix
