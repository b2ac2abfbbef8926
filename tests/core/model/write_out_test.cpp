// The image as Save writes it: one packing run gives the bytes Save puts in the file,
// with the palettes and the start written, and leaves the game untouched.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/rom_fixture.h"
#include "fixtures/temp_dir.h"
#include "model/level_store.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

std::unique_ptr<TROMData> EditedGame() {
  fixtures::TGameFixture f;
  f.Mazes = {fixtures::PatternMaze(1), fixtures::PatternMaze(2)};
  auto game = fixtures::OpenGame(f);
  game->SelectLevel(1);
  game->SetTile(4, 5, 9);
  game->SetLevelPaletteEntry(0, 1, 0x2A);
  game->SetLevelPaletteEntry(5, 3, 0x11);
  game->SetTitlePaletteEntry(7, 0, 0x05);
  game->SetStartPosition({0x30, 0x50});
  return game;
}

TEST(WriteOutTest, IsWhatSaveWritesAndLeavesTheGameAlone) {
  const auto game = EditedGame();
  const std::vector<uint8_t> before(game->NESImage().Bytes().begin(),
                                    game->NESImage().Bytes().end());
  const uint64_t runs = TLevelStore::PackRuns();
  const TWrittenImage written = game->WriteOut();
  EXPECT_EQ(TLevelStore::PackRuns() - runs, 1u);
  ASSERT_TRUE(written.Fits());
  ASSERT_TRUE(written.Result);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), game->NESImage().Bytes().begin()));

  // The edits stand in the written bytes where the data file puts them.
  const TGameLayout& layout = game->Layout();
  EXPECT_EQ(written.Bytes[layout.OwnPaletteOffset(1) + 1], 0x2A);
  EXPECT_EQ(written.Bytes[layout.StartingPosX], 0x30);
  EXPECT_EQ(written.Bytes[layout.StartingPosY], 0x50 + 16);

  fixtures::TTempDir dir;
  const std::string path = dir.File("saved.nes");
  ASSERT_TRUE(game->SaveTo(path));
  EXPECT_EQ(ReadWholeFile(path), written.Bytes);
}

TEST(WriteOutTest, MazesThatDoNotFitGiveSavesResultAndNoBytes) {
  fixtures::TGameFixture f;
  f.Mazes = {fixtures::WorstCaseMaze(), fixtures::PatternMaze(3)};
  f.FreeSpace = {{0x2000, 0x2100}};
  const auto game = fixtures::OpenGame(f);
  const TWrittenImage written = game->WriteOut();
  EXPECT_FALSE(written.Fits());
  EXPECT_TRUE(written.Bytes.empty());
  EXPECT_EQ(written.Result.Kind(), TSaveFailure::NoRoom);
  EXPECT_EQ(written.Result.Missing(), game->PackingSpace().Missing);
  EXPECT_EQ(written.Result.Level(), written.Space.FailedLevel);
}

TEST(WriteOutTest, ACopyToPlayBeginsAtItsLevel) {
  const auto game = EditedGame();
  const TWrittenImage saved = game->WriteOut();
  const TWrittenImage played = game->WriteOut({}, 1);
  ASSERT_EQ(saved.Bytes.size(), played.Bytes.size());
  // Stage n is level n - 1; nothing else differs.
  EXPECT_EQ(played.Bytes[game->Layout().StartStage], 2);
  std::vector<uint8_t> expected = saved.Bytes;
  expected[game->Layout().StartStage] = 2;
  EXPECT_EQ(played.Bytes, expected);
  EXPECT_THROW(game->WriteOut({}, 2), ERangeError);
}

}  // namespace
}  // namespace korvix
