// The open steps both front ends share: choosing the data file, loading the game, the
// mapper check and preparing the game for the view.
#include "session/rom_opener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/rom_fixture.h"
#include "fixtures/temp_dir.h"
#include "model/rom_data.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;
using fixtures::TGameFixture;
using fixtures::TTempDir;

// The routine sits in PRG bank 1 at 0xFEF0 as the CPU sees it; 16 identifying bytes,
// padding, then the per-level palette table of two levels.
constexpr int32_t kInstall = 0x4010 + 0x3EF0;

TGameFixture Game() {
  TGameFixture game;
  game.Mazes = {fixtures::PatternMaze(1), fixtures::UniformMaze(3)};
  game.ASMHackInstallOffset = kInstall;
  return game;
}

// A data file of the fixture whose AutoCheck signature is the four bytes at Location.
std::string DataFileWithSignature(const TGameFixture& game, int64_t location,
                                  const std::vector<uint8_t>& bytes) {
  fixtures::TDataFileKeys keys = game.Keys();
  fixtures::SetKey(keys, "AutoCheck", "Location", fixtures::Hex(location));
  for (int k = 0; k < 4; ++k) {
    fixtures::SetKey(keys, "AutoCheck", "Auto" + std::to_string(k + 1), fixtures::Hex(bytes[k]));
  }
  return fixtures::ToText(keys);
}

// A portable program folder with Resources, the fixture game beside it.
class RomOpenerTest : public ::testing::Test {
 protected:
  RomOpenerTest() : opener_(TProgramFolders::PortableIn(dir_.Path().string())) {
    fs::create_directories(Resources());
    WriteFileAtomic(Rom(), game_.Image());
    // The fixture is an iNES image: "NES" and 0x1A at offset 0.
    WriteFileAtomic(Resource("Game.ini"),
                    DataFileWithSignature(game_, 0, {0x4E, 0x45, 0x53, 0x1A}));
    WriteFileAtomic(Resource("Other.ini"), DataFileWithSignature(game_, 0, {1, 2, 3, 4}));
    WriteFileAtomic(Resource("palhack.bin"), fixtures::PaletteRoutine());
  }
  std::string Resources() const { return dir_.File("Resources"); }
  std::string Resource(const std::string& name) const { return Resources() + "/" + name; }
  std::string Rom() const { return dir_.File("game.nes"); }
  void List(const std::string& text) const { WriteFileAtomic(Resource("data.dat"), text); }

  TTempDir dir_;
  TGameFixture game_ = Game();
  TRomOpener opener_;
};

TEST_F(RomOpenerTest, TheSignatureChoosesTheDataFileAndFolderLinesArePassedOver) {
  fs::create_directories(Resource("A Folder.ini"));
  struct TCase {
    const char* List;
    const char* Detected;
  };
  const TCase cases[] = {
      {"Other.ini\r\nGame.ini\r\n", "Game.ini"},
      {"A Folder.ini\nGame.ini\n", "Game.ini"},  // a folder is no data file
      {"Missing.ini\n\nGame.ini", "Game.ini"},   // nor a missing file or an empty line
      {"Other.ini\nA Folder.ini\n", ""},
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.List);
    List(c.List);
    EXPECT_EQ(opener_.DetectDataFile(Rom()), c.Detected);
    const std::string chosen = opener_.ChooseDataFile(Rom(), "given.ini", true);
    EXPECT_EQ(chosen, *c.Detected ? Resource(c.Detected) : "given.ini");
    EXPECT_EQ(opener_.ChooseDataFile(Rom(), "given.ini", false), "given.ini");
  }
}

TEST_F(RomOpenerTest, AMissingListIsAnErrorOnlyWhenTheSignatureIsAskedFor) {
  EXPECT_THROW(opener_.ChooseDataFile(Rom(), "given.ini", true), EFileError);
  EXPECT_EQ(opener_.ChooseDataFile(Rom(), "given.ini", false), "given.ini");
}

TEST_F(RomOpenerTest, LoadThenPrepareGiveTheGameAtLevelOne) {
  auto rom = TRomOpener::Load(Rom(), Resource("Game.ini"));
  ASSERT_TRUE(rom);
  EXPECT_EQ(rom->SelectedLevelIndex(), -1);
  EXPECT_EQ(rom->DataFilePath(), Resource("Game.ini"));
  // No palette file: the built-in colours; the routine was missing and is installed.
  EXPECT_FALSE(opener_.Prepare(*rom, Resource("Palettes/none.pal")));
  EXPECT_EQ(rom->SelectedLevelIndex(), 0);
  EXPECT_TRUE(rom->Changed());
  const std::span<const uint8_t> installed = rom->NESImage().ReadBytes(kInstall, 16);
  EXPECT_TRUE(std::equal(installed.begin(), installed.end(), fixtures::PaletteRoutine().begin()));
  TROMData builtIn(Rom(), Resource("Game.ini"));
  builtIn.LoadDefaultPalette();
  EXPECT_EQ(rom->Colour(0x16), builtIn.Colour(0x16));

  // A palette file that exists gives the colours; the routine, once saved, is found.
  std::vector<uint8_t> palette(64 * 3, 0);
  palette[0x16 * 3] = 0x12;
  fs::create_directories(Resource("Palettes"));
  WriteFileAtomic(Resource("Palettes/mine.pal"), palette);
  ASSERT_TRUE(rom->Save());
  auto again = TRomOpener::Load(Rom(), Resource("Game.ini"));
  EXPECT_TRUE(opener_.Prepare(*again, Resource("Palettes/mine.pal")));
  EXPECT_EQ(again->Colour(0x16), 0x120000u);
  EXPECT_FALSE(again->Changed());
}

TEST_F(RomOpenerTest, LoadErrorsComeWithTheirText) {
  EXPECT_THROW(TRomOpener::Load(dir_.File("none.nes"), Resource("Game.ini")), EFileError);
  fixtures::TDataFileKeys keys = game_.Keys();
  fixtures::SetKey(keys, "General", "LevelPointers", "10Z");
  WriteFileAtomic(Resource("Bad.ini"), fixtures::ToText(keys));
  EXPECT_THROW(TRomOpener::Load(Rom(), Resource("Bad.ini")), EConvertError);
}

TEST_F(RomOpenerTest, TheMapperCheckFollowsThePreference) {
  auto matching = TRomOpener::Load(Rom(), Resource("Game.ini"));
  TGameFixture other = game_;
  other.MapperNum = 4;
  // Game.ini still says mapper 0.
  WriteFileAtomic(dir_.File("mapper4.nes"), other.Image());
  auto differing = TRomOpener::Load(dir_.File("mapper4.nes"), Resource("Game.ini"));
  using TCheck = TRomOpener::TMapperCheck;
  const struct {
    int Warnings;
    TCheck Differing;
  } cases[] = {{0, TCheck::Refuse}, {1, TCheck::Ask}, {2, TCheck::Ignore}, {7, TCheck::Ignore}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Warnings);
    EXPECT_EQ(TRomOpener::CheckMapper(*matching, c.Warnings), TCheck::Matches);
    EXPECT_EQ(TRomOpener::CheckMapper(*differing, c.Warnings), c.Differing);
  }
}

}  // namespace
}  // namespace korvix
