/*
 * Exercises the in-memory maze, a grid of 27 rows of 22 cells numbered row by row, and the lists
 * that own mazes and free ranges. Cells set through SetTile or Fill are what the pellet count, the
 * checksum and the two editing operations work from. CreateGhostTrap and Indent return whether
 * they changed a cell, so a repeated call must return false. Each test builds its own objects, so
 * order between tests does not matter.
 */
#include "model/level.h"

#include <gtest/gtest.h>

#include "model/free_space_list.h"
#include "model/level_list.h"
#include "rom/crc32.h"

namespace korvix {
namespace {

TEST(LevelTest, NewLevelIsBlankAndCellsOutsideTheGridAreIgnored) {
  TLevel level(7);
  EXPECT_EQ(level.Index, 7);
  EXPECT_EQ(level.PackedSize, 0);
  EXPECT_EQ(level.PelletCount(), 0);
  // Cell 593 is the last one (26 * 22 + 21), so 594 and -1 are the nearest misses at either end.
  // Writes there are dropped and reads give 0.
  level.SetTile(593, 12);
  level.SetTile(594, 13);
  level.SetTile(-1, 14);
  EXPECT_EQ(level.GetTile(593), 12);
  EXPECT_EQ(level.GetTile(594), 0);
  EXPECT_EQ(level.GetTile(-1), 0);
  EXPECT_EQ(level.Tiles[0], 0);
}

TEST(LevelTest, GhostTrapIsStampedOnceAndLeavesTheRestAlone) {
  TLevel level;
  level.Fill(5);
  EXPECT_TRUE(level.CreateGhostTrap());
  // The box's corner is row 11, column 9: 11 * 22 + 9 = 251. Cell 321 is row 14, column 13.
  EXPECT_EQ(level.GetTile(251), 31);
  EXPECT_EQ(level.GetTile(253), 9);
  EXPECT_EQ(level.GetTile(274), 0);
  EXPECT_EQ(level.GetTile(299), 17);
  EXPECT_EQ(level.GetTile(321), 28);
  EXPECT_EQ(level.GetTile(250), 5);  // left of the box
  EXPECT_EQ(level.GetTile(322), 5);  // right of the last row
  EXPECT_EQ(level.GetTile(229), 5);  // above the box
  const auto before = level.Tiles;
  EXPECT_FALSE(level.CreateGhostTrap());
  EXPECT_EQ(level.Tiles, before);
}

TEST(LevelTest, IndentClearsOnlyColumnZero) {
  TLevel level;
  EXPECT_FALSE(level.Indent());
  level.SetTile(572, 9);  // row 26, column 0
  level.SetTile(573, 9);  // row 26, column 1
  EXPECT_TRUE(level.Indent());
  EXPECT_EQ(level.GetTile(572), 0);
  EXPECT_EQ(level.GetTile(573), 9);
  EXPECT_FALSE(level.Indent());
}

TEST(LevelTest, FillKeepsSixBitsAndPelletsAreCounted) {
  TLevel level;
  level.Fill(67);
  // 67 is 64 + 3, so its low six bits leave 3, a tile that counts as a pellet.
  EXPECT_EQ(level.GetTile(0), 3);
  EXPECT_EQ(level.GetTile(593), 3);
  EXPECT_EQ(level.PelletCount(), 594);
  level.SetTile(10, 4);
  EXPECT_EQ(level.PelletCount(), 593);
}

TEST(LevelTest, ChecksumIsTheCrcOfTheCells) {
  TLevel a;
  TLevel b;
  a.Fill(3);
  b.Fill(3);
  EXPECT_EQ(a.Checksum(), b.Checksum());
  // The CRC-32 of zlib and ZIP over 594 bytes of 3, as zlib.crc32 gives it.
  EXPECT_EQ(a.Checksum(), 0x22C082B3u);
  b.SetTile(300, 4);
  EXPECT_NE(a.Checksum(), b.Checksum());
}

TEST(LevelTest, ListsOwnTheirItemsInOrder) {
  TLevelList levels;
  EXPECT_EQ(levels.Count(), 0);
  // Ownership moves into the list; the returned raw pointer only observes.
  TLevel* first = levels.Add(std::make_unique<TLevel>(0));
  TLevel* second = levels.Add(std::make_unique<TLevel>(1));
  EXPECT_EQ(levels.Count(), 2);
  EXPECT_EQ(levels.Items(0), first);
  EXPECT_EQ(levels.Items(1), second);
  EXPECT_EQ(levels.Last(), second);
  EXPECT_THROW(levels.Items(2), std::out_of_range);

  TFreeSpaceList ranges;
  ranges.Add(std::make_unique<TFreeSpace>(0x100, 0x1FF));
  ranges.Add(std::make_unique<TFreeSpace>(0x300, 0x3FF));
  EXPECT_EQ(ranges.Count(), 2);
  EXPECT_EQ(ranges.Items(0)->EndOffset, 0x1FF);
  EXPECT_EQ(ranges.Last()->Offset, 0x300);
}

}  // namespace
}  // namespace korvix
