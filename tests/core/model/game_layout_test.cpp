// The data file read once into the layout the game model, its checks and both front
// ends share: every typed field from its key, the defaults of a file without keys, the
// counts it refuses, and what the layout leaves to its readers (the tile classes).
#include <gtest/gtest.h>

#include <string>

#include "fixtures/rom_fixture.h"
#include "model/game_layout.h"
#include "rom/errors.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

using fixtures::Hex;
using fixtures::SetKey;

TEST(GameLayoutTest, EveryFieldComesFromItsKey) {
  fixtures::TGameFixture f;
  f.Mazes = {fixtures::UniformMaze(3), fixtures::UniformMaze(4), fixtures::UniformMaze(5)};
  f.FreeSpace = {{0x2000, 0x2FFF}, {0x3100, 0x3FFF}};
  auto keys = f.Keys();
  SetKey(keys, "General", "MirrorColumnSum", "22");
  SetKey(keys, "General", "TileClasses", "7F40");
  SetKey(keys, "Mapper", "MapperNum", "4");
  SetKey(keys, "Mapper", "Vertical", "1");
  SetKey(keys, "AutoCheck", "Location", "7FF0");
  SetKey(keys, "AutoCheck", "Auto3", "1AB");
  SetKey(keys, "Tiles", "Door", "2E, 2F");
  SetKey(keys, "General", "LevelRAM", "7A");
  const TGameLayout layout = TGameLayout::FromText(fixtures::ToText(keys), "game.ini");

  EXPECT_EQ(layout.LevelPointers, f.LevelPointers);
  EXPECT_EQ(layout.StartStage, f.StartStage);
  EXPECT_EQ(layout.StartingLives, f.StartingLives);
  EXPECT_EQ(layout.ASMHackInstallOffset, f.ASMHackInstallOffset);
  EXPECT_EQ(layout.StartingScore, f.StartingScore);
  EXPECT_EQ(layout.StartingPosX, f.StartingPosX);
  EXPECT_EQ(layout.StartingPosY, f.StartingPosY);
  EXPECT_EQ(layout.PalettePointer, f.PalettePointer);
  EXPECT_EQ(layout.TitlePalettePointer, f.TitlePalettePointer);
  EXPECT_EQ(layout.Values.NumberOfLevels, 3);
  EXPECT_EQ(layout.Values.ASMHackCodeSize, f.ASMHackCodeSize);
  EXPECT_EQ(layout.Values.ASMHackJSR, f.ASMHackJSR);
  EXPECT_EQ(layout.Values.ASMHackPalLoc, f.ASMHackPalLoc);
  EXPECT_EQ(layout.Values.MirrorColumnSum, 22);
  ASSERT_EQ(layout.FreeSpaces.size(), 2u);
  EXPECT_EQ(layout.FreeSpaces[1].Offset, 0x3100);
  EXPECT_EQ(layout.FreeSpaces[1].EndOffset, 0x3FFF);
  EXPECT_EQ(layout.Mapper.MapperNum, 4);
  EXPECT_EQ(layout.Mapper.PRGSize, f.PRGCount);
  EXPECT_EQ(layout.Mapper.Vertical, 1);
  EXPECT_EQ(layout.Signature.Location, 0x7FF0);
  EXPECT_EQ(layout.Signature.Bytes[2], 0xAB);  // only the low 8 bits count
  ASSERT_TRUE(layout.TileClassTable.has_value());
  EXPECT_EQ(*layout.TileClassTable, 0x7F40);
  EXPECT_EQ(layout.LevelRAM, 0x7A);
  EXPECT_TRUE(layout.HasTilesSection);
  ASSERT_EQ(layout.TileLists.size(), 1u);
  EXPECT_EQ(layout.TileLists[0].ClassCode, 4);
  EXPECT_EQ(layout.TileLists[0].Tiles, "2E, 2F");

  // The nine named bytes in the data file's order, with their keys.
  const auto named = layout.NamedBytes();
  EXPECT_EQ(TGameLayout::KeyName(named[0].first), "LevelPointers");
  EXPECT_EQ(TGameLayout::KeyName(named[8].first), "TitlePalettePointer");
  EXPECT_EQ(named[3].second, f.ASMHackInstallOffset);
  // Level 2's own sub-palette: 4 bytes per level from the install offset + PalLoc.
  EXPECT_EQ(layout.OwnPaletteOffset(2), f.ASMHackInstallOffset + f.ASMHackPalLoc + 8);
}

TEST(GameLayoutTest, AFileWithoutKeysGivesTheDefaults) {
  const TGameLayout layout = TGameLayout::FromText("");
  EXPECT_EQ(layout.LevelPointers, 0);
  EXPECT_EQ(layout.Values.NumberOfLevels, 0);
  EXPECT_EQ(layout.Values.MirrorColumnSum, 21);
  EXPECT_TRUE(layout.FreeSpaces.empty());
  EXPECT_FALSE(layout.TileClassTable.has_value());
  EXPECT_FALSE(layout.HasTilesSection);
  EXPECT_EQ(layout.LevelRAM, -1);
  // No address of the console's 2 KB RAM, or no number: no level RAM.
  EXPECT_EQ(TGameLayout::FromText("[General]\nLevelRAM=800\n").LevelRAM, -1);
  EXPECT_EQ(TGameLayout::FromText("[General]\nLevelRAM=7Q\n").LevelRAM, -1);
  // The header of a 2-bank NROM game: NES 1A, PRG 2, CHR 1, mapper 0.
  const std::array<uint8_t, 16> header = layout.Header();
  const std::array<uint8_t, 16> expected = {0x4E, 0x45, 0x53, 0x1A, 2, 1};
  EXPECT_EQ(header, expected);
}

TEST(GameLayoutTest, CountsOutsideTheFormatAreRefusedNamingTheKeyAndTheFile) {
  struct TCase {
    const char* Section;
    const char* Key;
    const char* Value;
  };
  const TCase cases[] = {{"General", "NumberOfLevels", "256"},
                         {"General", "MirrorColumnSum", "43"},
                         {"FreeSpace", "NumberOfFreeSpace", "-1"}};
  for (const TCase& c : cases) {
    const std::string text = std::string("[") + c.Section + "]\n" + c.Key + "=" + c.Value + "\n";
    try {
      TGameLayout::FromText(text, "odd.ini");
      ADD_FAILURE() << c.Key << " " << c.Value << " was accepted";
    } catch (const ERangeError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("odd.ini: " + std::string(c.Key) + ": " + c.Value, 0), 0u) << what;
    }
  }
  // A hexadecimal value that does not convert names its key.
  try {
    TGameLayout::FromText("[General]\nStartingPosY=12G\n");
    ADD_FAILURE() << "12G was accepted";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("StartingPosY"), std::string::npos) << e.what();
  }
}

TEST(GameLayoutTest, ATileClassTableThatIsNoNumberIsKeptForTheChecksToReport) {
  const TGameLayout layout = TGameLayout::FromText("[General]\nTileClasses=7Z\n");
  EXPECT_FALSE(layout.TileClassTable.has_value());
  EXPECT_NE(layout.TileClassTableProblem.find("TileClasses"), std::string::npos)
      << layout.TileClassTableProblem;
}

TEST(GameLayoutTest, FreeSpaceKeysCountFromZero) {
  EXPECT_EQ(TGameLayout::FreeSpaceKey(0, false), "FreeSpace0Offset");
  EXPECT_EQ(TGameLayout::FreeSpaceKey(12, true), "FreeSpace12EndOffset");
}

}  // namespace
}  // namespace korvix
