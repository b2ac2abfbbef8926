/*
 * Exercises a TROMData game from opening through editing to saving, using small games built by the
 * fixtures. Opening reads the levels and the title palette, while SelectLevel brings in the level
 * palette and the tile bitmap. Palette, tile and start position edits first stay in the game's own
 * caches; a Write call or Save carries them to the image, and Snapshot with Restore brings an
 * earlier state back. The tests therefore often compare a cached value with the image byte at a
 * fixed fixture offset, before and after the write.
 */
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
  // The stream is a temporary, flushed and closed when this statement ends, so the file is
  // complete before a TROMData opens it. Binary mode keeps the line ends as given.
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ROMDataTest, OpensFromFilesWithoutSelectingALevel) {
  TTempDir dir;
  const TGameFixture f = TwoLevels();
  WriteFileAtomic(dir.File("game.nes"), f.Image());
  WriteText(dir.File("game.ini"), f.DataFileText());

  TROMData game(dir.File("game.nes"), dir.File("game.ini"));
  EXPECT_EQ(game.FileName(), dir.File("game.nes"));
  EXPECT_EQ(game.DataFilePath(), dir.File("game.ini"));
  // 16 header bytes + 2 x 16384 of PRG + 1 x 8192 of CHR = 40976, which agrees with the two counts
  // below.
  EXPECT_EQ(game.FileSize(), 40976);
  EXPECT_EQ(game.PRGCount(), 2);
  EXPECT_EQ(game.CHRCount(), 1);
  EXPECT_EQ(game.MapperNumber(), 0);
  EXPECT_EQ(game.MapperName(), "NROM");
  EXPECT_FALSE(game.HasDiskDudeTag());
  EXPECT_EQ(game.SelectedLevelIndex(), -1);
  EXPECT_EQ(game.SelectedLevel(), nullptr);
  EXPECT_EQ(game.TileBitmapImage(), nullptr);
  EXPECT_FALSE(game.Changed());
  EXPECT_EQ(game.LevelCount(), 2);
  EXPECT_EQ(game.Level(1).Tiles, f.Mazes[1]);
  EXPECT_TRUE(game.MapperMatchesDataFile());

  game.SelectLevel(0);
  EXPECT_EQ(game.SelectedLevelIndex(), 0);
  EXPECT_EQ(game.SelectedLevel(), &game.Level(0));
  ASSERT_NE(game.TileBitmapImage(), nullptr);
  // 2040 = 255 x 8, a single row of 8-pixel tiles, one fewer than the 256 tiles in the tile cache.
  EXPECT_EQ(game.TileBitmapImage()->Width(), 2040);
  EXPECT_EQ(game.TileBitmapImage()->Height(), 8);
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
  // offsets[i] belongs to names[i], and the loop also fixes the order of the properties. A new
  // byte property needs an entry in both arrays, in its place, and a higher count.
  const int32_t offsets[] = {0x100, 0x20, 0x21, 0x4100, 0x30, 0x40, 0x41, 0x50, 0x52};
  ASSERT_EQ(game->ByteProperties().Count(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(game->ByteProperties().Items(i).Name(), names[i]);
    EXPECT_EQ(game->ByteProperties().Items(i).Offset(), offsets[i]);
  }
  // The lookup ignores case, as the property is listed as StartingLives. GetValue gives the byte
  // stored at offset 0x21, not the offset.
  EXPECT_EQ(game->ByteProperties().ByName("startinglives").GetValue(), 3);
  EXPECT_EQ(game->DataFileValues().ASMHackCodeSize, 0x10);
  EXPECT_EQ(game->DataFileValues().ASMHackJSR, 0x4080);
  EXPECT_EQ(game->DataFileValues().ASMHackPalLoc, 0x100);
  ASSERT_EQ(game->FreeSpaceCount(), 2);
  EXPECT_EQ(game->FreeSpaceRange(0).Offset, 0x2000);
  EXPECT_EQ(game->FreeSpaceRange(0).EndOffset, 0x20FF);
  EXPECT_EQ(game->FreeSpaceRange(1).Offset, 0x3000);
  EXPECT_EQ(game->Level(1).Index, 1);
}

// The mirror partner of a column: MirrorColumnSum - c, nothing outside the maze or
// on the column itself. Without the key the sum is 21.
TEST(ROMDataTest, MirrorColumnFollowsTheDataFilesColumnSum) {
  struct Case {
    const char* value;  // nullptr: no key
    int sum;
    std::vector<std::pair<int, int>> partners;  // column, partner (-1: none)
  };
  // With sum 22, column 0 gives 22, past the last column 21, and column 11 gives itself, so both
  // have no partner, while 9 gives 13. With sum 0, column 1 gives -1, left of the maze. Text that
  // is not a number falls back to 21 without an error.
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
    EXPECT_EQ(game->DataFileValues().MirrorColumnSum, c.sum) << (c.value ? c.value : "no key");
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
  // EXPECT_THROW would not do here, because the message must also contain the name of the key.
  // Unlike MirrorColumnSum, this key has no fallback for text that does not convert.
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
  // Column 3 of row 2 is index 2 x 22 + 3 = 47, as a level stores its 22-column rows one after
  // another.
  const uint8_t old = game->Level(1).GetTile(47);
  // The tile already has this value, yet the flag is set. WriteTileCache and WriteStartPosition
  // differ: they leave the flag alone when the bytes are equal.
  game->SetTile(3, 2, old);
  EXPECT_TRUE(game->Changed());
  game->SetChanged(false);
  game->SetTile(3, 2, 44);
  EXPECT_EQ(game->Level(1).GetTile(47), 44);
  EXPECT_EQ(game->GetTile(3, 2), 44);
  EXPECT_EQ(game->Level(0).GetTile(47), PatternMaze(1)[47]);
  EXPECT_TRUE(game->Changed());
}

TEST(ROMDataTest, TileAccessWithoutASelectedLevelIsRefused) {
  auto game = OpenGame(TwoLevels());
  EXPECT_THROW(game->GetTile(0, 0), EKorvixError);
  EXPECT_THROW(game->SelectLevel(2), ERangeError);
  EXPECT_THROW(game->SelectLevel(-1), ERangeError);
  EXPECT_EQ(game->SelectedLevelIndex(), -1);
}

TEST(ROMDataTest, LevelPaletteIsPerLevelEntryPlusTheSharedBlock) {
  const TGameFixture f = TwoLevels();
  auto game = OpenGame(f);
  game->SelectLevel(0);
  // Sub-palette 0 from the table at 0x4200, 1..7 from the block at 0x60 + 4.
  EXPECT_EQ(game->LevelPaletteEntry(0, 0), 0x10);
  EXPECT_EQ(game->LevelPaletteEntry(0, 3), 0x13);
  // Entry (1, 0) is block byte 1 x 4 + 0 = 4, read from 0x64; (7, 3) is byte 31, read from 0x7F.
  EXPECT_EQ(game->LevelPaletteEntry(1, 0), 0x44);
  EXPECT_EQ(game->LevelPaletteEntry(7, 3), 0x5F);
  game->SelectLevel(1);
  EXPECT_EQ(game->LevelPaletteEntry(0, 0), 0x14);
  EXPECT_EQ(game->LevelPaletteEntry(1, 0), 0x44);

  game->SetLevelPaletteEntry(2, 1, 0x2A);
  // Entry (2, 1) is block byte 2 x 4 + 1 = 9. The edit stays in the cache, so the image still has
  // 0x49 and the game counts as unchanged.
  EXPECT_EQ(game->LevelPaletteBlock()[9], 0x2A);
  EXPECT_EQ(game->NESImage().ReadByte(0x60 + 9), 0x49);
  EXPECT_FALSE(game->Changed());
  game->SelectLevel(1);  // discards what was not written back
  EXPECT_EQ(game->LevelPaletteEntry(2, 1), 0x49);

  game->SetLevelPaletteEntry(2, 1, 0x2A);
  // Sub-palette 0 is written elsewhere: with level 1 selected, its entry 2 goes to 0x4200 + 1 x 4
  // + 2 = 0x4206 in the per-level table, not to 0x62. One WriteLevelPalette call must serve both
  // places.
  game->SetLevelPaletteEntry(0, 2, 0x0F);
  game->WriteLevelPalette();
  EXPECT_EQ(game->NESImage().ReadByte(0x60 + 9), 0x2A);
  EXPECT_EQ(game->NESImage().ReadByte(0x4200 + 4 + 2), 0x0F);
  EXPECT_EQ(game->NESImage().ReadByte(0x60 + 0), 0x40);  // L .. L + 3 are never written
  EXPECT_TRUE(game->Changed());
  // Sub-palettes run 0..7 and entries 0..3. Each index needs its own check, since (0, 4) would
  // otherwise land on the same byte as (1, 0).
  EXPECT_THROW(game->LevelPaletteEntry(8, 0), ERangeError);
  EXPECT_THROW(game->SetLevelPaletteEntry(0, 4, 1), ERangeError);
}

TEST(ROMDataTest, TitlePaletteIsReadOnOpeningAndWrittenBack) {
  auto game = OpenGame(TwoLevels());
  EXPECT_EQ(game->TitlePaletteEntry(0, 0), 0x20);
  EXPECT_EQ(game->TitlePaletteEntry(7, 3), 0x3F);
  game->SetTitlePaletteEntry(3, 2, 0x01);
  EXPECT_EQ(game->NESImage().ReadByte(0x80 + 14), 0x2E);
  game->WriteTitlePalette();
  EXPECT_EQ(game->NESImage().ReadByte(0x80 + 14), 0x01);
  game->ReadTitlePalette();
  EXPECT_EQ(game->TitlePaletteEntry(3, 2), 0x01);
}

TEST(ROMDataTest, TileCacheComesFromTheCHRData) {
  auto game = OpenGame(TwoLevels());
  game->SelectLevel(0);
  // CHR starts at 16 + 2 x 16384 = 32784 (0x8010); the fixture's byte i there is i & 0xFF.
  EXPECT_EQ(game->TileCacheBytes()[0], 0x10);
  // The last of the 4096 bytes lies at 36879, which is 0x900F, so the expected value is 0x0F.
  EXPECT_EQ(game->TileCacheBytes()[4095], (32784 + 4095) & 0xFF);
  game->WriteTileCache();
  EXPECT_FALSE(game->Changed());
  TTileCache tiles = game->TileCacheBytes();
  tiles[5] ^= 1;
  game->SetTileCacheBytes(tiles);
  game->WriteTileCache();
  EXPECT_TRUE(game->Changed());
  EXPECT_EQ(game->NESImage().ReadByte(32784 + 5), game->TileCacheBytes()[5]);
}

TEST(ROMDataTest, TilePixelsDecodeAndEncodeThePlanarBytes) {
  auto game = OpenGame(TwoLevels());
  TTileCache tiles = game->TileCacheBytes();
  for (int i = 0; i < 8; ++i) {
    // A tile takes 16 bytes: eight rows of the low bit plane, then eight of the high one, with bit
    // 7 as the leftmost pixel. So 0x80 in the low plane makes pixel 0 a 1, and 0x01 in the high
    // plane makes pixel 7 a 2.
    tiles[16 * 3 + i] = 0x80;
    tiles[16 * 3 + 8 + i] = 0x01;
  }
  game->SetTileCacheBytes(tiles);
  TTilePixels pixels{};
  game->GetTilePixels(3, pixels);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(pixels[r * 8 + 0], 1);
    EXPECT_EQ(pixels[r * 8 + 7], 2);
    for (int c = 1; c < 7; ++c) EXPECT_EQ(pixels[r * 8 + c], 0);
  }
  TTilePixels any;
  // Row 0 runs 0 1 2 3 and row 1 runs 1 2 3 0, so all four pixel values occur and both planes get
  // a mix of set and clear bits.
  for (int i = 0; i < 64; ++i) any[i] = static_cast<uint8_t>((i * 5 + i / 8) % 4);
  game->SetTilePixels(255, any);
  TTilePixels back{};
  game->GetTilePixels(255, back);
  EXPECT_EQ(back, any);
  EXPECT_EQ(game->TileCacheBytes()[16 * 3 + 16],
            game->TileCacheBytes()[16 * 4]);  // tile 4 untouched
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
  // Three bytes make one colour, the first in the highest place. This file covers colour 0 alone,
  // and colour 1 then reads 0.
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

  // This also drops the PRGSize of 4 set above. RestoreHeader then gets no value from these keys
  // and must still produce 2 and 1 for the banks and zeros from byte 6 on.
  for (const char* key : {"MapperNum", "PRGSize", "CHRSize", "Vertical"}) {
    fixtures::RemoveKey(keys, "Mapper", key);
  }
  std::vector<uint8_t> odd = f.Image();
  odd[3] = 0x77;
  // Bytes 4 and 5 are spared because they hold the bank counts; the filler covers the last
  // signature byte and bytes 6 to 15.
  for (int i = 6; i < 16; ++i) odd[i] = 0x77;
  auto game = OpenGame(odd, keys);
  game->RestoreHeader();
  const std::vector<uint8_t> plain = {0x4E, 0x45, 0x53, 0x1A, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(
      std::vector<uint8_t>(game->NESImage().Bytes().begin(), game->NESImage().Bytes().begin() + 16),
      plain);
  EXPECT_TRUE(game->Changed());

  // Mapper 20 is 0x14. Its low digit 4 goes into the upper half of byte 6, where the vertical flag
  // sets bit 0 and gives 0x41; its high digit 1 goes into the upper half of byte 7 and gives 0x10.
  fixtures::SetKey(keys, "Mapper", "MapperNum", "20");
  fixtures::SetKey(keys, "Mapper", "Vertical", "1");
  game = OpenGame(f.Image(), keys);
  game->RestoreHeader();
  EXPECT_EQ(game->NESImage().ReadByte(6), 0x41);
  EXPECT_EQ(game->NESImage().ReadByte(7), 0x10);
}

TEST(ROMDataTest, SaveThenReopenGivesTheSameGame) {
  TTempDir dir;
  const TGameFixture f = TwoLevels();
  WriteFileAtomic(dir.File("game.nes"), f.Image());
  WriteText(dir.File("game.ini"), f.DataFileText());
  {
    // The block ends the first game's life before the file is opened again, so the second game can
    // take its values from disk alone.
    TROMData game(dir.File("game.nes"), dir.File("game.ini"));
    game.SelectLevel(1);
    game.SetTile(0, 0, 33);
    game.SetLevelPaletteEntry(0, 1, 0x2C);
    game.SetTitlePaletteEntry(1, 1, 0x0C);
    game.SetStartPosition({40, 60});
    const TSaveResult saved = game.Save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.Kind(), TSaveFailure::None);
    EXPECT_EQ(saved.Cause(), "");
    EXPECT_FALSE(game.Changed());
  }
  TROMData again(dir.File("game.nes"), dir.File("game.ini"));
  EXPECT_EQ(again.Level(0).Tiles, f.Mazes[0]);
  EXPECT_EQ(again.Level(1).GetTile(0), 33);
  EXPECT_EQ(again.StartPosition().X, 40);
  EXPECT_EQ(again.StartPosition().Y, 60);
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
  // Both edits are left pending on purpose: if Save wrote palettes or the start position before
  // checking for room, the image would no longer equal the copy taken below.
  game->SetLevelPaletteEntry(1, 1, 0x01);
  game->SetStartPosition({1, game->StartPosition().Y});
  const std::vector<uint8_t> before(game->NESImage().Bytes().begin(),
                                    game->NESImage().Bytes().end());
  const TSaveResult noRoom = game->Save();
  EXPECT_FALSE(noRoom);
  EXPECT_EQ(noRoom.Kind(), TSaveFailure::NoRoom);
  EXPECT_EQ(noRoom.Level(), 0);
  EXPECT_EQ(noRoom.Missing(), game->PackingSpace().Missing);
  // Level() counts from 0 but the message counts from 1, so index 0 is reported as Level 1.
  EXPECT_EQ(noRoom.Cause(), "Level 1 (" + std::to_string(noRoom.PackedSize()) +
                                " bytes packed) finds no room; the free space lacks " +
                                std::to_string(noRoom.Missing()) + " bytes.");
  // Neither palettes nor the start position were written, and no file was made.
  EXPECT_EQ(std::vector<uint8_t>(game->NESImage().Bytes().begin(), game->NESImage().Bytes().end()),
            before);
  EXPECT_FALSE(std::filesystem::exists(dir.File("game.nes")));

  auto unwritable = OpenGame(TwoLevels(), dir.File("missing-folder/game.nes"));
  // The flag is set by hand to show that a failed Save keeps it, so the edits still count as
  // unsaved.
  unwritable->SetChanged(true);
  const TSaveResult unwritten = unwritable->Save();
  EXPECT_FALSE(unwritten);
  EXPECT_EQ(unwritten.Kind(), TSaveFailure::WriteFailed);
  // The cause is the operating system's reason, naming the file.
  EXPECT_NE(unwritten.Cause().find(dir.File("missing-folder/game.nes")), std::string::npos)
      << unwritten.Cause();
  EXPECT_NE(unwritten.Cause().find("No such file or directory"), std::string::npos)
      << unwritten.Cause();
  EXPECT_TRUE(unwritable->Changed());
  auto unnamed = OpenGame(TwoLevels());
  const TSaveResult nameless = unnamed->Save();
  EXPECT_EQ(nameless.Kind(), TSaveFailure::WriteFailed);
  EXPECT_FALSE(nameless.Cause().empty());

  auto fine = OpenGame(TwoLevels(), dir.File("game.nes"));
  EXPECT_EQ(fine->Save().Kind(), TSaveFailure::None);
  EXPECT_TRUE(std::filesystem::exists(dir.File("game.nes")));
}

// Before a level is selected the level palette cache holds nothing from the image,
// so saving must leave the palette bytes as they are.
TEST(ROMDataTest, SaveBeforeSelectingALevelKeepsTheLevelPalette) {
  TTempDir dir;
  const TGameFixture f = TwoLevels();
  auto game = OpenGame(f, dir.File("game.nes"));
  ASSERT_TRUE(game->Save());
  // A level palette write reaches the shared block from 0x64 on and the per-level table from
  // 0x4200 on; both first bytes must still have the fixture's values.
  EXPECT_EQ(game->NESImage().ReadByte(0x60 + 4), 0x44);
  EXPECT_EQ(game->NESImage().ReadByte(0x4200), 0x10);
}

}  // namespace
// The accessors read what the data file and the image say, and the setters of the
// start and the starting values reach the image on Save.
TEST(ROMDataTest, AccessorsNameWhatTheGameHolds) {
  // TwoLevels and the using names live in the unnamed namespace closed above, but remain visible
  // here because that namespace is nested in korvix.
  const TGameFixture f = TwoLevels();
  auto game = OpenGame(f);
  EXPECT_EQ(game->LevelCount(), 2);
  EXPECT_EQ(game->Level(1).Tiles, f.Mazes[1]);
  EXPECT_THROW(game->Level(2), ERangeError);
  EXPECT_THROW(game->Level(-1), ERangeError);
  EXPECT_EQ(game->SelectedLevel(), nullptr);
  EXPECT_EQ(game->SelectedLevelIndex(), -1);
  game->SelectLevel(1);
  EXPECT_EQ(game->SelectedLevel(), &game->Level(1));
  EXPECT_EQ(game->FreeSpaceCount(), static_cast<int>(f.FreeSpace.size()));
  EXPECT_EQ(game->FreeSpaceRange(0).Offset, f.FreeSpace[0].first);
  EXPECT_THROW(game->FreeSpaceRange(game->FreeSpaceCount()), ERangeError);
  EXPECT_EQ(game->DataFileValues().NumberOfLevels, 2);
  EXPECT_EQ(game->DataFileValues().ASMHackPalLoc, f.ASMHackPalLoc);

  game->SetStartingLives(5);
  game->SetStartStage(7);
  EXPECT_EQ(game->StartingLives(), 5);
  EXPECT_EQ(game->StartStage(), 7);
  // Starting lives reach the image at once, with no Write call or Save in between, unlike the
  // start position, which waits in the cache.
  EXPECT_EQ(game->NESImage().ReadByte(f.StartingLives), 5);
  game->SetStartPosition({40, 60});
  EXPECT_EQ(game->StartPosition(), (TStartPosition{40, 60}));
}

TEST(ROMDataTest, RestoringASnapshotUndoesEveryKindOfEdit) {
  auto game = OpenGame(TwoLevels());
  game->SelectLevel(0);
  const TROMSnapshot before = game->Snapshot();
  const TPaletteBlock palette = game->LevelPaletteBlock();
  const int lives = game->StartingLives();

  game->SetTile(1, 1, 9);
  game->Level(1).SetTile(5, 7);
  game->SetStartPosition({3, 4});
  game->SetLevelPaletteEntry(0, 1, 0x2A);
  game->SetTitlePaletteEntry(2, 3, 0x11);
  TTilePixels pixels{};
  pixels.fill(3);
  game->SetTilePixels(4, pixels);
  game->SetStartingLives(9);
  // Moves the selection and reloads the level palette for level 1, so Restore has both to undo.
  game->SelectLevel(1);
  ASSERT_TRUE(game->Changed());

  game->Restore(before);
  EXPECT_EQ(game->SelectedLevelIndex(), 0);
  EXPECT_EQ(game->SelectedLevel(), &game->Level(0));
  EXPECT_NE(game->GetTile(1, 1), 9);
  EXPECT_EQ(game->Level(1).Tiles, TwoLevels().Mazes[1]);
  EXPECT_EQ(game->StartPosition(), before.Start);
  EXPECT_EQ(game->LevelPaletteBlock(), palette);
  EXPECT_EQ(game->TitlePaletteBlock(), before.TitlePalette);
  EXPECT_EQ(game->TileCacheBytes(), before.TileCache);
  EXPECT_EQ(game->StartingLives(), lives);
  EXPECT_FALSE(game->Changed());
  const std::span<const uint8_t> bytes = game->NESImage().Bytes();
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), before.Image);

  // A snapshot of another game is refused and changes nothing.
  TGameFixture three = TwoLevels();
  // A third level makes the snapshot unfit for this game. The tile set to 1 must survive, so the
  // refusal has to come before anything is copied.
  three.Mazes.push_back(UniformMaze(3));
  auto other = OpenGame(three);
  game->SetTile(0, 0, 1);
  EXPECT_THROW(game->Restore(other->Snapshot()), ERangeError);
  EXPECT_EQ(game->GetTile(0, 0), 1);
}

}  // namespace korvix
