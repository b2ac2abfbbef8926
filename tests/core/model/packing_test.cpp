// Packing and placing every maze of a game, as saving does.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fixtures/rom_fixture.h"
#include "model/level_packer.h"
#include "model/rom_data.h"
#include "rom/crc32.h"

namespace korvix {
namespace {

using fixtures::OpenGame;
using fixtures::PatternMaze;
using fixtures::SameChecksumAs;
using fixtures::TGameFixture;
using fixtures::UniformMaze;
using fixtures::WorstCaseMaze;

std::vector<uint8_t> ImageBytes(const TROMData& game) {
  return {game.NESImage().Bytes().begin(), game.NESImage().Bytes().end()};
}

std::vector<fixtures::TCells> CellsOf(const TROMData& game) {
  std::vector<fixtures::TCells> cells;
  for (int i = 0; i < game.LevelCount(); ++i) cells.push_back(game.Level(i).Tiles);
  return cells;
}

TEST(PackingTest, DecodingFillsCellsAndPackedSizes) {
  TGameFixture f;
  f.Mazes = {UniformMaze(0), WorstCaseMaze(), PatternMaze(4)};
  auto game = OpenGame(f);
  ASSERT_EQ(game->LevelCount(), 3);
  EXPECT_EQ(CellsOf(*game), f.Mazes);
  EXPECT_EQ(game->Level(0).PackedSize, 162);
  EXPECT_EQ(game->Level(1).PackedSize, 594);
  EXPECT_EQ(game->LevelOffset(1), f.MazeOffset(1));
  EXPECT_EQ(game->LevelOffset(2), 0x0400 + 162 + 594);
}

TEST(PackingTest, MazesGoFirstFitIntoTheFreeSpaceAndReadBack) {
  TGameFixture f;
  f.Mazes = {PatternMaze(1), PatternMaze(2)};
  auto game = OpenGame(f);
  game->Level(0).SetTile(100, 7);
  const auto edited = CellsOf(*game);
  const int size0 = static_cast<int>(PackLevelCells(edited[0]).size());

  ASSERT_TRUE(game->PackLevels());
  EXPECT_EQ(game->LevelOffset(0), 0x2000);
  EXPECT_EQ(game->LevelOffset(1), 0x2000 + size0);
  EXPECT_EQ(game->Level(0).PackedSize, size0);
  // The old packed bytes outside the free space are wiped to 0xFF.
  EXPECT_EQ(game->NESImage().ReadByte(f.MazeData), 0xFF);
  EXPECT_EQ(game->NESImage().ReadByte(f.MazeOffset(2) - 1), 0xFF);
  EXPECT_TRUE(game->Changed());

  auto again = OpenGame(ImageBytes(*game), f.Keys());
  EXPECT_EQ(CellsOf(*again), edited);
}

TEST(PackingTest, OldMazesInsideTheFreeSpaceAreReused) {
  TGameFixture f;
  f.MazeData = 0x2000;  // the mazes already lie in the free range
  f.Mazes = {PatternMaze(1), PatternMaze(2)};
  const std::vector<uint8_t> original = f.Image();
  auto game = OpenGame(f);
  ASSERT_TRUE(game->PackLevels());
  EXPECT_EQ(game->LevelOffset(0), 0x2000);
  // Packing unchanged mazes into the place they came from changes no byte.
  EXPECT_EQ(ImageBytes(*game), original);
  EXPECT_FALSE(game->Changed());
}

TEST(PackingTest, IdenticalMazesShareOneCopy) {
  TGameFixture f;
  f.Mazes = {PatternMaze(1), PatternMaze(2), PatternMaze(1), PatternMaze(2)};
  auto game = OpenGame(f);
  ASSERT_TRUE(game->PackLevels());
  EXPECT_EQ(game->LevelOffset(2), game->LevelOffset(0));
  EXPECT_EQ(game->LevelOffset(3), game->LevelOffset(1));
  EXPECT_NE(game->LevelOffset(1), game->LevelOffset(0));
  EXPECT_EQ(game->Level(2).PackedSize, game->Level(0).PackedSize);
  // Only two copies were written: the byte after the second is still free.
  const int end = game->LevelOffset(1) + game->Level(1).PackedSize;
  EXPECT_EQ(end, 0x2000 + game->Level(0).PackedSize + game->Level(1).PackedSize);
  EXPECT_EQ(game->NESImage().ReadByte(end), 0xFF);
}

TEST(PackingTest, MazesWithEqualChecksumsButOtherCellsAreNotShared) {
  const fixtures::TCells base = PatternMaze(1);
  const fixtures::TCells twin = SameChecksumAs(base);
  ASSERT_NE(twin, base);
  ASSERT_EQ(Crc32(twin.data(), twin.size()), Crc32(base.data(), base.size()));
  ASSERT_LT(*std::max_element(twin.begin(), twin.end()), 64);

  TGameFixture f;
  f.Mazes = {base, twin};
  auto game = OpenGame(f);
  ASSERT_TRUE(game->PackLevels());
  EXPECT_NE(game->LevelOffset(1), game->LevelOffset(0));
  auto again = OpenGame(ImageBytes(*game), f.Keys());
  EXPECT_EQ(CellsOf(*again), f.Mazes);
}

TEST(PackingTest, FirstFitTakesRangesInOrderAndTheLowestRunInARange) {
  TGameFixture f;
  // Range 0 holds 200 bytes, range 1 is larger but comes second.
  f.FreeSpace = {{0x2000, 0x20C7}, {0x2800, 0x2FFF}};
  f.Mazes = {UniformMaze(0), WorstCaseMaze(), UniformMaze(3)};
  std::vector<uint8_t> image = f.Image();
  image[0x2802] = 0x00;  // a used byte early in range 1
  auto game = OpenGame(image, f.Keys());
  ASSERT_TRUE(game->PackLevels());
  EXPECT_EQ(game->LevelOffset(0), 0x2000);        // 162 bytes fit in range 0
  EXPECT_EQ(game->LevelOffset(1), 0x2803);        // 594 do not: range 1, after the used byte
  EXPECT_EQ(game->LevelOffset(2), 0x2803 + 594);  // range 0 has 38 bytes left
}

TEST(PackingTest, NoRoomLeavesTheImageAndSizesAsTheyWere) {
  TGameFixture f;
  f.FreeSpace = {{0x2000, 0x2200}};  // 513 bytes: too small for the worst case
  f.Mazes = {UniformMaze(0), PatternMaze(2)};
  auto game = OpenGame(f);
  game->Level(1).Tiles = WorstCaseMaze();
  const std::vector<uint8_t> before = ImageBytes(*game);
  ASSERT_FALSE(game->Changed());

  const TSaveResult packed = game->PackLevels();
  EXPECT_FALSE(packed);
  EXPECT_EQ(ImageBytes(*game), before);
  EXPECT_FALSE(game->Changed());
  EXPECT_EQ(packed.Level(), 1);
  EXPECT_EQ(packed.PackedSize(), 594);
  EXPECT_EQ(game->Level(0).PackedSize, 162);
  EXPECT_EQ(game->Level(1).PackedSize, f.MazeOffset(2) - f.MazeOffset(1));

  // The user makes the maze smaller and tries again: the result is the same as a
  // first attempt on a fresh game with the same edit.
  game->Level(1).Tiles = PatternMaze(5);
  const TSaveResult repacked = game->PackLevels();
  ASSERT_TRUE(repacked);
  auto fresh = OpenGame(f);
  fresh->Level(1).Tiles = PatternMaze(5);
  ASSERT_TRUE(fresh->PackLevels());
  EXPECT_EQ(ImageBytes(*game), ImageBytes(*fresh));
  EXPECT_EQ(game->Level(1).PackedSize, fresh->Level(1).PackedSize);
  EXPECT_EQ(repacked.Level(), -1);
}

TEST(PackingTest, NoRoomIsRolledBackOutsideTheFirstTwoBanksToo) {
  TGameFixture f;
  f.PRGCount = 4;
  f.LevelPointers = 0x8100;  // bank 2
  f.MazeData = 0x8400;
  f.FreeSpace = {{0x9000, 0x91FF}};
  f.Mazes = {PatternMaze(1), PatternMaze(2), PatternMaze(3)};
  auto game = OpenGame(f);
  for (int i = 0; i < 3; ++i) game->Level(i).Tiles = WorstCaseMaze();
  game->Level(2).SetTile(0, 9);  // three distinct mazes of 594 bytes
  const std::vector<uint8_t> before = ImageBytes(*game);
  const TSaveResult packed = game->PackLevels();
  EXPECT_FALSE(packed);
  EXPECT_EQ(ImageBytes(*game), before);
  EXPECT_EQ(packed.Level(), 0);
}

TEST(PackingTest, WithoutFreeSpaceNothingFits) {
  TGameFixture f;
  f.FreeSpace = {};
  f.Mazes = {UniformMaze(0)};
  auto game = OpenGame(f);
  const std::vector<uint8_t> before = ImageBytes(*game);
  EXPECT_FALSE(game->PackLevels());
  EXPECT_EQ(ImageBytes(*game), before);
}

// A pointer addresses only the 16 KB bank that holds it, so a maze is never placed
// outside the bank of the pointer table.
TEST(PackingTest, MazesStayInTheBankOfThePointerTable) {
  TGameFixture f;
  f.FreeSpace = {{0x4100, 0x5FFF}};  // bank 1; the table is in bank 0
  f.Mazes = {UniformMaze(0)};
  auto game = OpenGame(f);
  EXPECT_EQ(game->PackLevels().Level(), 0);

  // A range across the end of bank 0 is used only up to 0x400F.
  f.FreeSpace = {{0x3F00, 0x4800}};
  f.Mazes = {UniformMaze(0), WorstCaseMaze()};
  game = OpenGame(f);
  EXPECT_EQ(game->PackLevels().Level(), 1);
  f.Mazes = {UniformMaze(0)};
  game = OpenGame(f);
  ASSERT_TRUE(game->PackLevels());
  EXPECT_EQ(game->LevelOffset(0), 0x3F00);

  // With the table in bank 1 the same range in bank 1 serves, and reads back.
  f.LevelPointers = 0x4020;
  f.ASMHackJSR = 0x4030;
  f.FreeSpace = {{0x4800, 0x5FFF}};
  f.Mazes = {WorstCaseMaze(), PatternMaze(3)};
  game = OpenGame(f);
  ASSERT_TRUE(game->PackLevels());
  EXPECT_EQ(game->LevelOffset(0), 0x4800);
  auto again = OpenGame(ImageBytes(*game), f.Keys());
  EXPECT_EQ(CellsOf(*again), f.Mazes);
}

}  // namespace
}  // namespace korvix
