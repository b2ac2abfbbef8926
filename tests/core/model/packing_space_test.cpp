// How much room the mazes need and have, judged by the rules packing follows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/rom_fixture.h"
#include "model/level_packer.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

using fixtures::OpenGame;
using fixtures::PatternMaze;
using fixtures::SameChecksumAs;
using fixtures::TCells;
using fixtures::TGameFixture;
using fixtures::UniformMaze;
using fixtures::WorstCaseMaze;

int64_t PackedSize(const TCells& cells) {
  return static_cast<int64_t>(PackLevelCells(cells).size());
}

// The worst case with one cell changed: another maze of 594 bytes.
TCells OtherWorstCase() {
  TCells cells = WorstCaseMaze();
  cells[0] = 9;
  return cells;
}

TEST(PackingSpaceTest, AFittingGameCountsSharedCopiesOnceAndOldMazesAsFree) {
  TGameFixture f;
  f.MazeData = 0x2000;  // the current mazes lie in the free range: saving wipes them
  f.Mazes = {UniformMaze(0), WorstCaseMaze(), UniformMaze(0)};
  std::vector<uint8_t> image = f.Image();
  image[0x3000] = 0x00;  // a used byte in the range is not free
  auto game = OpenGame(image, f.Keys());

  const TPackingSpace space = game->PackingSpace();
  EXPECT_TRUE(space.Fits);
  EXPECT_EQ(space.Needed, 162 + 594);
  EXPECT_EQ(space.Usable, 0x2000 - 1);
  EXPECT_EQ(space.Missing, 0);
  EXPECT_EQ(space.FailedLevel, -1);
  EXPECT_EQ(space.FailedSize, 0);
  // Asking changes nothing.
  EXPECT_EQ(std::vector<uint8_t>(game->NESImage().Bytes().begin(), game->NESImage().Bytes().end()),
            image);
  EXPECT_FALSE(game->Changed());
  EXPECT_TRUE(game->PackLevels());
}

TEST(PackingSpaceTest, OverlappingRangesCountTheirCommonBytesOnce) {
  TGameFixture f;
  f.FreeSpace = {{0x2000, 0x20FF}, {0x2080, 0x217F}};
  f.Mazes = {UniformMaze(0)};
  const TPackingSpace space = OpenGame(f)->PackingSpace();
  EXPECT_EQ(space.Usable, 0x180);
  EXPECT_TRUE(space.Fits);
}

struct TNoRoomCase {
  std::string Name;
  std::vector<std::pair<int32_t, int32_t>> FreeSpace;
  std::vector<TCells> Mazes;
  int64_t Needed;
  int64_t Usable;
  int FailedLevel;
  int FailedSize;
  int64_t Missing;
};

void PrintTo(const TNoRoomCase& c, std::ostream* out) {
  *out << c.Name;
}

class PackingSpaceNoRoomTest : public testing::TestWithParam<TNoRoomCase> {};

TEST_P(PackingSpaceNoRoomTest, MissingIsTheShortfallPackingMeets) {
  const TNoRoomCase& c = GetParam();
  TGameFixture f;
  f.FreeSpace = c.FreeSpace;
  f.Mazes = c.Mazes;
  auto game = OpenGame(f);

  const TPackingSpace space = game->PackingSpace();
  EXPECT_FALSE(space.Fits);
  EXPECT_EQ(space.Needed, c.Needed);
  EXPECT_EQ(space.Usable, c.Usable);
  EXPECT_EQ(space.FailedLevel, c.FailedLevel);
  EXPECT_EQ(space.FailedSize, c.FailedSize);
  EXPECT_EQ(space.Missing, c.Missing);

  // Packing itself fails at the same maze, and the figures stay the same afterwards.
  const TSaveResult packed = game->PackLevels();
  EXPECT_FALSE(packed);
  EXPECT_EQ(packed.Level(), c.FailedLevel);
  EXPECT_EQ(packed.PackedSize(), c.FailedSize);
  EXPECT_EQ(packed.Missing(), c.Missing);
  EXPECT_EQ(game->PackingSpace().Missing, c.Missing);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PackingSpaceNoRoomTest,
    testing::Values(
        // 513 bytes for two mazes of 594: the total shortfall is the larger figure.
        TNoRoomCase{"TotalShortfall",
                    {{0x2000, 0x2200}},
                    {WorstCaseMaze(), OtherWorstCase()},
                    1188,
                    513,
                    0,
                    594,
                    1188 - 513},
        // 712 bytes would hold 756 but for the pieces: after the first maze takes 162
        // of range 0, the longest run left is 350.
        TNoRoomCase{"Fragmented",
                    {{0x2000, 0x21FF}, {0x2800, 0x28C7}},
                    {UniformMaze(0), WorstCaseMaze()},
                    756,
                    712,
                    1,
                    594,
                    594 - 350},
        // The part of a range beyond the pointer table's bank (0x10-0x400F) and a range
        // wholly in bank 1 are never used, so they are not counted.
        TNoRoomCase{"RangesOutsideTheBank",
                    {{0x3F00, 0x4800}, {0x4900, 0x4FFF}},
                    {WorstCaseMaze()},
                    594,
                    0x110,
                    0,
                    594,
                    594 - 0x110},
        TNoRoomCase{"NoFreeSpace", {}, {UniformMaze(0)}, 162, 0, 0, 162, 162}),
    [](const auto& info) { return info.param.Name; });

TEST(PackingSpaceTest, MazesWithEqualChecksumsButOtherCellsAreCountedTwice) {
  const TCells base = PatternMaze(1);
  const TCells twin = SameChecksumAs(base);
  ASSERT_NE(twin, base);
  TGameFixture f;
  f.Mazes = {base, twin, base};
  const int64_t needed = PackedSize(base) + PackedSize(twin);
  TPackingSpace space = OpenGame(f)->PackingSpace();
  EXPECT_EQ(space.Needed, needed);  // the third maze shares the first one's copy
  EXPECT_EQ(space.Usable, 0x2000);  // the old mazes outside the range add nothing
  EXPECT_TRUE(space.Fits);

  // A range one byte short of both copies: the twin lacks exactly one byte.
  f.FreeSpace = {{0x2000, static_cast<int32_t>(0x2000 + needed - 2)}};
  auto game = OpenGame(f);
  space = game->PackingSpace();
  EXPECT_FALSE(space.Fits);
  EXPECT_EQ(space.Usable, needed - 1);
  EXPECT_EQ(space.FailedLevel, 1);
  EXPECT_EQ(space.Missing, 1);
  EXPECT_FALSE(game->PackLevels());
}

}  // namespace
}  // namespace korvix
