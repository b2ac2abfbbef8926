// Opening a game refuses every place of the data file or the ROM's pointers that
// lies outside the image, with a message that names the key (or level) and offset.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/rom_fixture.h"
#include "model/rom_data.h"
#include "rom/errors.h"

namespace korvix {
namespace {

using fixtures::Hex;
using fixtures::OpenGame;
using fixtures::PatternMaze;
using fixtures::SetKey;
using fixtures::TDataFileKeys;
using fixtures::TGameFixture;

struct Case {
  const char* name;
  // Changes the fixture's image and data file keys into a faulty pair.
  std::function<void(TGameFixture&, std::vector<uint8_t>&, TDataFileKeys&)> spoil;
  std::vector<std::string> mentions;  // parts of the message
};

// The fixture image is 40976 (0xA010) bytes: 2 PRG banks and 1 CHR bank.
std::vector<Case> Cases() {
  using F = TGameFixture;
  using B = std::vector<uint8_t>;
  using K = TDataFileKeys;
  return {
      {"property outside",
       [](F&, B&, K& k) { SetKey(k, "General", "StartStage", "FFFFF"); },
       {"StartStage", "0xFFFFF"}},
      {"negative property",
       [](F&, B&, K& k) { SetKey(k, "General", "StartingPosY", "FFFFFFFF"); },
       {"StartingPosY", "-0x1"}},
      {"score runs past the end",
       [](F&, B&, K& k) { SetKey(k, "General", "StartingScore", "A00C"); },
       {"StartingScore", "0xA00C"}},
      {"pointer table outside",
       [](F&, B&, K& k) { SetKey(k, "General", "LevelPointers", "A00E"); },
       {"LevelPointers", "0xA00E"}},
      {"pointer table across a bank",
       [](F&, B&, K& k) { SetKey(k, "General", "LevelPointers", "400E"); },
       {"LevelPointers", "0x400E", "bank"}},
      {"maze pointer outside",
       [](F&, B& b, K&) { b[0x100] = 0x00, b[0x101] = 0x00; },
       {"level 1", "-0x7FF0"}},
      {"maze runs off the end",
       [](F& f, B& b, K& k) {
         // One PRG bank: the image ends at 0x6010, inside the pointers' reach.
         f.PRGCount = 1;
         b = f.Image();
         k = f.Keys();
         fixtures::PutPointer(b, f.LevelPointers + 2, 0x6000);
       },
       {"level 2", "0x6000", "runs past"}},
      {"level palette block outside",
       [](F&, B& b, K&) { b[0x50] = 0x00, b[0x51] = 0x10; },
       {"PalettePointer", "-0x6FF0"}},
      {"title palette block outside",
       [](F&, B& b, K&) { b[0x52] = 0x00, b[0x53] = 0x00; },
       {"TitlePalettePointer", "-0x7FF0"}},
      {"per-level palette table outside",
       [](F&, B&, K& k) { SetKey(k, "General", "ASMHackPalLoc", "5F0C"); },
       {"ASMHackPalLoc", "0xA00C"}},
      {"call outside",
       [](F&, B&, K& k) { SetKey(k, "General", "ASMHackJSR", "A00E"); },
       {"ASMHackJSR", "0xA00E"}},
      {"no CHR for the tile cache",
       [](F&, B& b, K&) { b.resize(0x8010 + 4095); },
       {"tile graphics", "0x8010"}},
      {"free space outside",
       [](F&, B&, K& k) { SetKey(k, "FreeSpace", "FreeSpace0EndOffset", "A010"); },
       {"FreeSpace0EndOffset", "0xA010"}},
      {"free space backwards",
       [](F&, B&, K& k) { SetKey(k, "FreeSpace", "FreeSpace0EndOffset", "1FFF"); },
       {"FreeSpace0EndOffset", "0x1FFF", "0x2000"}},
      {"negative free-space count",
       [](F&, B&, K& k) { SetKey(k, "FreeSpace", "NumberOfFreeSpace", "-1"); },
       {"NumberOfFreeSpace", "-1"}},
      {"absurd free-space count",
       [](F&, B&, K& k) { SetKey(k, "FreeSpace", "NumberOfFreeSpace", "2147483647"); },
       {"NumberOfFreeSpace", "2147483647"}},
      {"too many levels",
       [](F&, B&, K& k) { SetKey(k, "General", "NumberOfLevels", "256"); },
       {"NumberOfLevels", "256"}},
      {"negative mirror column sum",
       [](F&, B&, K& k) { SetKey(k, "General", "MirrorColumnSum", "-1"); },
       {"MirrorColumnSum", "-1", "0..42"}},
      {"mirror column sum past both edges",
       [](F&, B&, K& k) { SetKey(k, "General", "MirrorColumnSum", "43"); },
       {"MirrorColumnSum", "43", "0..42"}},
  };
}

TEST(LayoutCheckTest, EveryPlaceOutsideTheImageIsRefused) {
  for (const Case& c : Cases()) {
    TGameFixture f;
    f.Mazes = {PatternMaze(1), PatternMaze(2)};
    std::vector<uint8_t> image = f.Image();
    TDataFileKeys keys = f.Keys();
    c.spoil(f, image, keys);
    try {
      OpenGame(image, keys);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const ERangeError& e) {
      const std::string text = e.what();
      for (const std::string& part : c.mentions) {
        EXPECT_NE(text.find(part), std::string::npos) << c.name << ": " << text;
      }
    }
  }
}

TEST(LayoutCheckTest, PlacesAtTheVeryEndOfTheImageAreAccepted) {
  TGameFixture f;
  f.Mazes = {PatternMaze(1)};
  f.FreeSpace = {{0x2000, 0x3FFF}, {0xA00F, 0xA00F}};
  auto keys = f.Keys();
  SetKey(keys, "General", "StartingScore", Hex(0xA010 - 6));
  SetKey(keys, "General", "ASMHackJSR", Hex(0xA010 - 3));
  auto game = OpenGame(f.Image(), keys);
  EXPECT_EQ(game->ByteProperties().ByName("StartingScore").Offset(), 0xA00A);
  EXPECT_EQ(game->FreeSpaceCount(), 2);
}

TEST(LayoutCheckTest, AnEmptyDataFileGivesNoLevelsButItsPalettePointerIsChecked) {
  TGameFixture f;
  std::vector<uint8_t> image = f.Image();
  // Every key missing: every offset is 0. The palette pointers then are the bytes
  // "NE" of the header, 0x454E, which names no place inside the image.
  try {
    std::make_unique<TROMData>(image, "");
    FAIL() << "opened";
  } catch (const ERangeError& e) {
    EXPECT_NE(std::string(e.what()).find("PalettePointer"), std::string::npos) << e.what();
  }
  // With the two pointers moved onto real pointers the game opens without levels.
  TDataFileKeys keys = {{"General", "PalettePointer", "50"},
                        {"General", "TitlePalettePointer", "52"}};
  auto game = OpenGame(image, keys);
  EXPECT_EQ(game->LevelCount(), 0);
  EXPECT_EQ(game->FreeSpaceCount(), 0);
  EXPECT_EQ(game->ByteProperties().Count(), 9u);
  EXPECT_THROW(game->SelectLevel(0), ERangeError);
  EXPECT_TRUE(game->PackLevels());  // nothing to place
}

}  // namespace
}  // namespace korvix
