#include "model/rom_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "fixtures/rom_fixture.h"
#include "fixtures/temp_dir.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

using fixtures::OpenGame;
using fixtures::PatternMaze;
using fixtures::TGameFixture;
using fixtures::TTempDir;
using fixtures::UniformMaze;

TGameFixture TwoLevels() {
  TGameFixture f;
  f.Mazes = {PatternMaze(1), PatternMaze(2)};
  return f;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ROMDataTest, OpensFromFilesWithoutSelectingALevel) {
  TTempDir dir;
  const TGameFixture f = TwoLevels();
  WriteFileAtomic(dir.File("game.nes"), f.Image());
  WriteText(dir.File("game.ini"), f.DataFileText());

  TROMData game(dir.File("game.nes"), dir.File("game.ini"));
  EXPECT_EQ(game.FileName(), dir.File("game.nes"));
  EXPECT_EQ(game.DataFileName, dir.File("game.ini"));
  EXPECT_EQ(game.FileSize(), 40976);
  EXPECT_EQ(game.PRGCount(), 2);
  EXPECT_EQ(game.CHRCount(), 1);
  EXPECT_EQ(game.MapperNumber(), 0);
  EXPECT_EQ(game.MapperName(), "NROM");
  EXPECT_FALSE(game.HasDiskDudeTag());
  EXPECT_EQ(game.CurrentLevelIndex, -1);
  EXPECT_EQ(game.CurrentLevel, nullptr);
  EXPECT_EQ(game.TileBitmap, nullptr);
  EXPECT_FALSE(game.Changed());
  EXPECT_EQ(game.NumberOfLevels, 2);
  EXPECT_EQ(game.Levels->Items(1)->Tiles, f.Mazes[1]);
  EXPECT_TRUE(game.MapperMatchesDataFile());

  game.SelectLevel(0);
  EXPECT_EQ(game.CurrentLevelIndex, 0);
  EXPECT_EQ(game.CurrentLevel, game.Levels->Items(0));
  ASSERT_NE(game.TileBitmap, nullptr);
  EXPECT_EQ(game.TileBitmap->Width(), 2040);
  EXPECT_EQ(game.TileBitmap->Height(), 8);
}

TEST(ROMDataTest, AMissingROMFileIsAFileError) {
  TTempDir dir;
  EXPECT_THROW(TROMData(dir.File("none.nes"), dir.File("none.ini")), EFileError);
}

TEST(ROMDataTest, ReadsEveryValueOfTheDataFile) {
  TGameFixture f = TwoLevels();
  f.FreeSpace = {{0x2000, 0x20FF}, {0x3000, 0x3FFF}};
  auto game = OpenGame(f);
  const char* names[] = {"LevelPointers",        "StartStage",     "StartingLives",
                         "ASMHackInstallOffset", "StartingScore",  "StartingPosX",
                         "StartingPosY",         "PalettePointer", "TitlePalettePointer"};
  const int32_t offsets[] = {0x100, 0x20, 0x21, 0x4100, 0x30, 0x40, 0x41, 0x50, 0x52};
  ASSERT_EQ(game->Properties->Count(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(game->Properties->Items(i).Name(), names[i]);
    EXPECT_EQ(game->Properties->Items(i).Offset(), offsets[i]);
  }
  EXPECT_EQ(game->Properties->ByName("startinglives").GetValue(), 3);
  EXPECT_EQ(game->ASMHackCodeSize, 0x10);
  EXPECT_EQ(game->ASMHackJSR, 0x4080);
  EXPECT_EQ(game->ASMHackPalLoc, 0x100);
  ASSERT_EQ(game->FreeSpaces->Count(), 2);
  EXPECT_EQ(game->FreeSpaces->Items(0)->Offset, 0x2000);
  EXPECT_EQ(game->FreeSpaces->Items(0)->EndOffset, 0x20FF);
  EXPECT_EQ(game->FreeSpaces->Items(1)->Offset, 0x3000);
  EXPECT_EQ(game->Levels->Items(1)->Index, 1);
}

// The mirror partner of a column: MirrorColumnSum - c, nothing outside the maze or
// on the column itself. Without the key the sum is 21.
TEST(ROMDataTest, MirrorColumnFollowsTheDataFilesColumnSum) {
  struct Case {
    const char* value;  // nullptr: no key
    int sum;
    std::vector<std::pair<int, int>> partners;  // column, partner (-1: none)
  };
  const std::vector<Case> cases = {
      {nullptr, 21, {{0, 21}, {6, 15}, {10, 11}, {11, 10}, {21, 0}}},
      {"21", 21, {{0, 21}, {21, 0}}},
      {"22", 22, {{0, -1}, {1, 21}, {6, 16}, {9, 13}, {11, -1}, {13, 9}, {21, 1}}},
      {"20", 20, {{0, 20}, {10, -1}, {20, 0}, {21, -1}}},
      {"0", 0, {{0, -1}, {1, -1}}},
      {"42", 42, {{21, -1}, {20, -1}}},
      {"not a number", 21, {{0, 21}}},
  };
  for (const Case& c : cases) {
    const TGameFixture f = TwoLevels();
    auto keys = f.Keys();
    if (c.value) fixtures::SetKey(keys, "General", "MirrorColumnSum", c.value);
    const auto game = OpenGame(f.Image(), keys);
    EXPECT_EQ(game->MirrorColumnSum, c.sum) << (c.value ? c.value : "no key");
    for (const auto& [column, partner] : c.partners) {
      EXPECT_EQ(game->MirrorColumn(column), partner)
          << (c.value ? c.value : "no key") << ", column " << column;
    }
  }
}

TEST(ROMDataTest, AValueThatDoesNotConvertStopsTheOpening) {
  const TGameFixture f = TwoLevels();
  auto keys = f.Keys();
  fixtures::SetKey(keys, "General", "LevelPointers", "$100");
  try {
    OpenGame(f.Image(), keys);
    FAIL() << "opened";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("LevelPointers"), std::string::npos) << e.what();
  }
}

TEST(ROMDataTest, SetTileChangesTheCurrentLevelAndAlwaysMarksTheGame) {
  auto game = OpenGame(TwoLevels());
  game->SelectLevel(1);
  const uint8_t old = game->Levels->Items(1)->GetTile(47);
  game->SetTile(3, 2, old);
  EXPECT_TRUE(game->Changed());
  game->SetChanged(false);
  game->SetTile(3, 2, 44);
  EXPECT_EQ(game->Levels->Items(1)->GetTile(47), 44);
  EXPECT_EQ(game->GetTile(3, 2), 44);
  EXPECT_EQ(game->Levels->Items(0)->GetTile(47), PatternMaze(1)[47]);
  EXPECT_TRUE(game->Changed());
}

TEST(ROMDataTest, TileAccessWithoutASelectedLevelIsRefused) {
  auto game = OpenGame(TwoLevels());
  EXPECT_THROW(game->GetTile(0, 0), EKorvixError);
  EXPECT_THROW(game->SelectLevel(2), ERangeError);
  EXPECT_THROW(game->SelectLevel(-1), ERangeError);
  EXPECT_EQ(game->CurrentLevelIndex, -1);
}

TEST(ROMDataTest, LevelPaletteIsPerLevelEntryPlusTheSharedBlock) {
  const TGameFixture f = TwoLevels();
  auto game = OpenGame(f);
  game->SelectLevel(0);
  // Sub-palette 0 from the table at 0x4200, 1..7 from the block at 0x60 + 4.
  EXPECT_EQ(game->LevelPaletteEntry(0, 0), 0x10);
  EXPECT_EQ(game->LevelPaletteEntry(0, 3), 0x13);
  EXPECT_EQ(game->LevelPaletteEntry(1, 0), 0x44);
  EXPECT_EQ(game->LevelPaletteEntry(7, 3), 0x5F);
  game->SelectLevel(1);
  EXPECT_EQ(game->LevelPaletteEntry(0, 0), 0x14);
  EXPECT_EQ(game->LevelPaletteEntry(1, 0), 0x44);

  game->SetLevelPaletteEntry(2, 1, 0x2A);
  EXPECT_EQ(game->LevelPalette[9], 0x2A);
  EXPECT_EQ(game->Image->ReadByte(0x60 + 9), 0x49);
  EXPECT_FALSE(game->Changed());
  game->SelectLevel(1);  // discards what was not written back
  EXPECT_EQ(game->LevelPaletteEntry(2, 1), 0x49);

  game->SetLevelPaletteEntry(2, 1, 0x2A);
  game->SetLevelPaletteEntry(0, 2, 0x0F);
  game->WriteLevelPalette();
  EXPECT_EQ(game->Image->ReadByte(0x60 + 9), 0x2A);
  EXPECT_EQ(game->Image->ReadByte(0x4200 + 4 + 2), 0x0F);
  EXPECT_EQ(game->Image->ReadByte(0x60 + 0), 0x40);  // L .. L + 3 are never written
  EXPECT_TRUE(game->Changed());
  EXPECT_THROW(game->LevelPaletteEntry(8, 0), ERangeError);
  EXPECT_THROW(game->SetLevelPaletteEntry(0, 4, 1), ERangeError);
}

TEST(ROMDataTest, TitlePaletteIsReadOnOpeningAndWrittenBack) {
  auto game = OpenGame(TwoLevels());
  EXPECT_EQ(game->TitlePaletteEntry(0, 0), 0x20);
  EXPECT_EQ(game->TitlePaletteEntry(7, 3), 0x3F);
  game->SetTitlePaletteEntry(3, 2, 0x01);
  EXPECT_EQ(game->Image->ReadByte(0x80 + 14), 0x2E);
  game->WriteTitlePalette();
  EXPECT_EQ(game->Image->ReadByte(0x80 + 14), 0x01);
  game->ReadTitlePalette();
  EXPECT_EQ(game->TitlePaletteEntry(3, 2), 0x01);
}

TEST(ROMDataTest, TileCacheComesFromTheCHRData) {
  auto game = OpenGame(TwoLevels());
  game->SelectLevel(0);
  // CHR starts at 16 + 2 x 16384 = 32784 (0x8010); the fixture's byte i there is i & 0xFF.
  EXPECT_EQ(game->TileCache[0], 0x10);
  EXPECT_EQ(game->TileCache[4095], (32784 + 4095) & 0xFF);
  game->WriteTileCache();
  EXPECT_FALSE(game->Changed());
  game->TileCache[5] ^= 1;
  game->WriteTileCache();
  EXPECT_TRUE(game->Changed());
  EXPECT_EQ(game->Image->ReadByte(32784 + 5), game->TileCache[5]);
}

TEST(ROMDataTest, TilePixelsDecodeAndEncodeThePlanarBytes) {
  auto game = OpenGame(TwoLevels());
  for (int i = 0; i < 8; ++i) {
    game->TileCache[16 * 3 + i] = 0x80;
    game->TileCache[16 * 3 + 8 + i] = 0x01;
  }
  TTilePixels pixels{};
  game->GetTilePixels(3, pixels);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(pixels[r * 8 + 0], 1);
    EXPECT_EQ(pixels[r * 8 + 7], 2);
    for (int c = 1; c < 7; ++c) EXPECT_EQ(pixels[r * 8 + c], 0);
  }
  TTilePixels any;
  for (int i = 0; i < 64; ++i) any[i] = static_cast<uint8_t>((i * 5 + i / 8) % 4);
  game->SetTilePixels(255, any);
  TTilePixels back{};
  game->GetTilePixels(255, back);
  EXPECT_EQ(back, any);
  EXPECT_EQ(game->TileCache[16 * 3 + 16], game->TileCache[16 * 4]);  // tile 4 untouched
  EXPECT_FALSE(game->Changed());
  EXPECT_THROW(game->GetTilePixels(256, back), ERangeError);
  EXPECT_THROW(game->SetTilePixels(-1, any), ERangeError);
}

TEST(ROMDataTest, ColoursForwardToTheImage) {
  auto game = OpenGame(TwoLevels());
  EXPECT_EQ(game->Colour(0x0F), 0u);
  game->LoadDefaultPalette();
  EXPECT_EQ(game->Colour(0x0F), 0x000008u);
  TTempDir dir;
  WriteFileAtomic(dir.File("p.pal"), std::vector<uint8_t>{0x12, 0x34, 0x56});
  game->LoadPaletteFile(dir.File("p.pal"));
  EXPECT_EQ(game->Colour(0), 0x123456u);
  EXPECT_EQ(game->Colour(1), 0u);
}

TEST(ROMDataTest, MapperCheckAndHeaderRestoreReadTheMapperSection) {
  const TGameFixture f = TwoLevels();
  auto keys = f.Keys();
  EXPECT_TRUE(OpenGame(f.Image(), keys)->MapperMatchesDataFile());
  fixtures::SetKey(keys, "Mapper", "PRGSize", "4");
  EXPECT_FALSE(OpenGame(f.Image(), keys)->MapperMatchesDataFile());

  std::vector<uint8_t> notNES = f.Image();
  notNES[2] = 'Z';
  EXPECT_FALSE(OpenGame(notNES, f.Keys())->MapperMatchesDataFile());

  for (const char* key : {"MapperNum", "PRGSize", "CHRSize", "Vertical"}) {
    fixtures::RemoveKey(keys, "Mapper", key);
  }
  std::vector<uint8_t> odd = f.Image();
  odd[3] = 0x77;
  for (int i = 6; i < 16; ++i) odd[i] = 0x77;
  auto game = OpenGame(odd, keys);
  game->RestoreHeader();
  const std::vector<uint8_t> plain = {0x4E, 0x45, 0x53, 0x1A, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(game->Image->Bytes().begin(), game->Image->Bytes().begin() + 16),
            plain);
  EXPECT_TRUE(game->Changed());

  fixtures::SetKey(keys, "Mapper", "MapperNum", "20");
  fixtures::SetKey(keys, "Mapper", "Vertical", "1");
  game = OpenGame(f.Image(), keys);
  game->RestoreHeader();
  EXPECT_EQ(game->Image->ReadByte(6), 0x41);
  EXPECT_EQ(game->Image->ReadByte(7), 0x10);
}

TEST(ROMDataTest, SaveThenReopenGivesTheSameGame) {
  TTempDir dir;
  const TGameFixture f = TwoLevels();
  WriteFileAtomic(dir.File("game.nes"), f.Image());
  WriteText(dir.File("game.ini"), f.DataFileText());
  {
    TROMData game(dir.File("game.nes"), dir.File("game.ini"));
    game.SelectLevel(1);
    game.SetTile(0, 0, 33);
    game.SetLevelPaletteEntry(0, 1, 0x2C);
    game.SetTitlePaletteEntry(1, 1, 0x0C);
    game.StartX = 40;
    game.StartY = 60;
    ASSERT_TRUE(game.Save());
    EXPECT_EQ(game.LastSaveError(), TSaveError::None);
    EXPECT_FALSE(game.Changed());
  }
  TROMData again(dir.File("game.nes"), dir.File("game.ini"));
  EXPECT_EQ(again.Levels->Items(0)->Tiles, f.Mazes[0]);
  EXPECT_EQ(again.Levels->Items(1)->GetTile(0), 33);
  EXPECT_EQ(again.StartX, 40);
  EXPECT_EQ(again.StartY, 60);
  EXPECT_EQ(again.TitlePaletteEntry(1, 1), 0x0C);
  again.SelectLevel(1);
  EXPECT_EQ(again.LevelPaletteEntry(0, 1), 0x2C);
}

TEST(ROMDataTest, SaveTellsNoRoomFromAFileThatCannotBeWritten) {
  TTempDir dir;
  TGameFixture f = TwoLevels();
  f.FreeSpace = {{0x2000, 0x2010}};
  auto game = OpenGame(f, dir.File("game.nes"));
  game->SelectLevel(0);
  game->SetLevelPaletteEntry(1, 1, 0x01);
  game->StartX = 1;
  const std::vector<uint8_t> before(game->Image->Bytes().begin(), game->Image->Bytes().end());
  EXPECT_FALSE(game->Save());
  EXPECT_EQ(game->LastSaveError(), TSaveError::NoRoom);
  EXPECT_EQ(game->NoRoomLevel(), 0);
  // Neither palettes nor the start position were written, and no file was made.
  EXPECT_EQ(std::vector<uint8_t>(game->Image->Bytes().begin(), game->Image->Bytes().end()), before);
  EXPECT_FALSE(std::filesystem::exists(dir.File("game.nes")));

  auto unwritable = OpenGame(TwoLevels(), dir.File("missing-folder/game.nes"));
  unwritable->SetChanged(true);
  EXPECT_FALSE(unwritable->Save());
  EXPECT_EQ(unwritable->LastSaveError(), TSaveError::WriteFailed);
  EXPECT_TRUE(unwritable->Changed());
  auto unnamed = OpenGame(TwoLevels());
  EXPECT_FALSE(unnamed->Save());
  EXPECT_EQ(unnamed->LastSaveError(), TSaveError::WriteFailed);

  auto fine = OpenGame(TwoLevels(), dir.File("game.nes"));
  EXPECT_TRUE(fine->Save());
  EXPECT_EQ(fine->LastSaveError(), TSaveError::None);
  EXPECT_TRUE(std::filesystem::exists(dir.File("game.nes")));
}

// Before a level is selected the level palette cache holds nothing from the image,
// so saving must leave the palette bytes as they are.
TEST(ROMDataTest, SaveBeforeSelectingALevelKeepsTheLevelPalette) {
  TTempDir dir;
  const TGameFixture f = TwoLevels();
  auto game = OpenGame(f, dir.File("game.nes"));
  ASSERT_TRUE(game->Save());
  EXPECT_EQ(game->Image->ReadByte(0x60 + 4), 0x44);
  EXPECT_EQ(game->Image->ReadByte(0x4200), 0x10);
}

}  // namespace
}  // namespace korvix
