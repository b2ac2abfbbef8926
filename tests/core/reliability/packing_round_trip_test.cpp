// Mazes found by fuzzing whose packed bytes once came back different after a save.
#include <gtest/gtest.h>

#include "fixtures/rom_fixture.h"
#include "model/level_packer.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

using fixtures::TCells;

// A maze whose packed stream ends in the byte 0xFF: four cells of tile 63 close it.
TCells EndsInFourTilesSixtyThree() {
  TCells cells = fixtures::PatternMaze(3);
  for (int c = kLevelCells - 4; c < kLevelCells; ++c) cells[c] = 63;
  cells[kLevelCells - 5] = 1;
  return cells;
}

// Four cells of tile 63 four times over: a packed maze with a run of 0xFF bytes
// long enough to hold a whole small maze.
TCells HoldsARunOfFreeLookingBytes() {
  TCells cells = fixtures::UniformMaze(3);
  for (int c = 100; c < 100 + 16 * 4; ++c) cells[c] = 63;
  return cells;
}

TEST(PackingRoundTrip, PackedBytesOfValueFFAreNeverTakenForFreeSpace) {
  for (const TCells& first : {EndsInFourTilesSixtyThree(), HoldsARunOfFreeLookingBytes()}) {
    fixtures::TGameFixture f;
    f.Mazes = {first, fixtures::UniformMaze(0), fixtures::PatternMaze(9)};
    ASSERT_EQ(PackLevelCells(EndsInFourTilesSixtyThree()).back(), 0xFF);
    auto game = fixtures::OpenGame(f);
    ASSERT_TRUE(game->PackLevels());

    const std::vector<uint8_t> packed(game->NESImage().Bytes().begin(),
                                      game->NESImage().Bytes().end());
    const TROMData reopened(packed, f.DataFileText());
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(reopened.Level(i).Tiles, f.Mazes[i]);
      EXPECT_EQ(reopened.Level(i).PackedSize, game->Level(i).PackedSize);
    }
  }
}

}  // namespace
}  // namespace korvix
