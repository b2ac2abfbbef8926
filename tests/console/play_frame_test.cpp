// The game as it is being edited, played on the libretro core: every level shows what
// the editor draws, unsaved edits show at once, and the file on disk stays as it was.
#include <sys/stat.h>

#include <functional>

#include "console_test_support.h"
#include "model/level.h"
#include "model/level_list.h"
#include "model/level_store.h"
#include "rom/errors.h"

namespace korvix::console_test {
namespace {

// The player's four sprites in the demo's sprite buffer stand at the start position
// (the stored Y is one line above the sprite's first line).
void ExpectPlayerAtStart(TConsoleClient& client, const TROMData& game, const std::string& label) {
  const std::vector<uint8_t> ram = client.ReadRAM();
  // In a void helper a failed ASSERT returns from the helper alone; the calling test goes on and
  // is marked as failed.
  ASSERT_GE(ram.size(), 0x300u);
  // Pixel offsets of the four 8 x 8 sprites in buffer order: top left, top right, bottom left,
  // bottom right.
  const int corners[4][2] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
  for (int i = 0; i < 4; ++i) {
    // A sprite takes four bytes, Y first and X last. With the start at (24, 40), sprite 3 must
    // hold X 24 + 8 = 32 and Y 40 + kMazeTop + 8 - 1. The mask brings the sum into the range of
    // the byte it is compared with.
    EXPECT_EQ(ram[kOamBuffer + 4 * i + 3], (game.StartPosition().X + corners[i][0]) & 0xFF)
        << label << " sprite " << i << " x";
    EXPECT_EQ(ram[kOamBuffer + 4 * i],
              (game.StartPosition().Y + kMazeTop + corners[i][1] - 1) & 0xFF)
        << label << " sprite " << i << " y";
  }
}

TEST(PlayFrame, EveryLevelShowsWhatTheEditorDrawsWithThePlayerAtTheStart) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  auto client = MakeClient();
  // Stops here if the demo has another number of levels, so that the loop cannot pass by playing
  // none.
  ASSERT_EQ(game->LevelCount(), 8);
  for (int level = 0; level < game->LevelCount(); ++level) {
    // MazeDifferences gets no level number, so the level has to be selected in the game before the
    // picture is compared with it.
    game->SelectLevel(level);
    const TConsoleFrame& frame = PlayLevel(*client, *game, level);
    const std::string label = "level " + std::to_string(level + 1);
    // Comparing with an empty list, instead of asking for empty(), makes a failure print the
    // differences themselves.
    EXPECT_EQ(MazeDifferences(frame.Picture, *game), std::vector<std::string>{}) << label;
    ExpectPlayerAtStart(*client, *game, label);
  }
}

// The stage panel of the demo: level n plays as stage n (two digits at column 24, row 12
// of the name table); the frame shows them, so compare the panel of two levels.
TEST(PlayFrame, PlayStartsAtTheLevelOnScreenNotAtTheGamesStartingStage) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  auto client = MakeClient();
  game->SelectLevel(5);
  PlayLevel(*client, *game, 5);
  const std::vector<uint8_t> ram = client->ReadRAM();
  // The demo keeps CurrentLevel at $06 and Stage at $07 (docs/data-files.md).
  ASSERT_GE(ram.size(), 8u);
  // Level index 5 is the sixth level: the demo counts CurrentLevel from 0 and Stage from 1, hence
  // 5 and 6.
  EXPECT_EQ(ram[0x06], 5);
  EXPECT_EQ(ram[0x07], 6);
  // The game's own starting stage is untouched.
  EXPECT_EQ(game->StartStage(), 1);
}

// One edit of the table below. Edit has to change something visible in the frame and leave the
// game marked as changed, since the loop checks both. The two tile cases do not call SetChanged,
// so they also test that SetTile marks the game by itself.
struct TEditCase {
  const char* Name;
  std::function<void(TROMData&)> Edit;
};

TEST(PlayFrame, AnUnsavedEditShowsInTheNextPlayFrameAndTheFileStaysAsItWas) {
  const std::vector<TEditCase> cases = {
      {"a painted cell",
       [](TROMData& g) { g.SetTile(5, 5, static_cast<uint8_t>(g.GetTile(5, 5) == 3 ? 16 : 3)); }},
      {"a row of painted cells",
       [](TROMData& g) {
         for (int x = 0; x < 22; ++x) g.SetTile(x, 13, 3);
       }},
      {"a moved start",
       [](TROMData& g) {
         g.SetStartPosition({24, 40});
         g.SetChanged(true);
       }},
      {"a palette change",
       [](TROMData& g) {
         // Adding 5 and masking with 0x3F keeps the entry within 0 to 63 and still different from
         // the old one: 0x3E + 5 = 0x43 becomes 0x03.
         g.SetLevelPaletteEntry(0, 1, static_cast<uint8_t>((g.LevelPaletteEntry(0, 1) + 5) & 0x3F));
         // The editor's tiles have to be redrawn with the new colour, or MazeDifferences would
         // compare the frame with the old drawing.
         g.RefreshTiles();
         g.SetChanged(true);
       }},
      {"a sprite colour change",
       [](TROMData& g) {
         g.SetLevelPaletteEntry(4, 1, static_cast<uint8_t>((g.LevelPaletteEntry(4, 1) + 9) & 0x3F));
         g.SetChanged(true);
       }},
  };
  for (const TEditCase& edit : cases) {
    SCOPED_TRACE(edit.Name);
    // File, game and client are new for each case, so that edits do not add up and a failure
    // belongs to the case named in the trace.
    TScratchROM file;
    const std::vector<uint8_t> onDisk = file.Bytes();
    struct stat before {};
    // Taken before the game is opened, so that a write while opening would be noticed too.
    ASSERT_EQ(stat(file.Path().c_str(), &before), 0);
    auto game = OpenAsEditor(file.Path());
    auto client = MakeClient();
    game->SelectLevel(2);
    // Held as a separate bitmap, because the same client plays again before the two pictures are
    // compared.
    const TBitmap32 unedited = PlayLevel(*client, *game, 2).Picture;

    edit.Edit(*game);
    // Copied after the edit and before the second play: the edit may change the open image,
    // playing may not.
    const std::vector<uint8_t> image(game->NESImage().Bytes().begin(),
                                     game->NESImage().Bytes().end());
    const TConsoleFrame& frame = PlayLevel(*client, *game, 2);
    EXPECT_EQ(MazeDifferences(frame.Picture, *game), std::vector<std::string>{});
    // The whole 256 x 240 picture is compared, not just the maze, because a moved start or a new
    // sprite colour leaves the maze tiles as they were.
    EXPECT_NE(std::vector<TColor32>(frame.Picture.Bits(), frame.Picture.Bits() + 256 * 240),
              std::vector<TColor32>(unedited.Bits(), unedited.Bits() + 256 * 240))
        << "the edit does not show";
    ExpectPlayerAtStart(*client, *game, edit.Name);

    // Nothing was saved: the file, its time stamp, the open image and the changed flag.
    EXPECT_EQ(file.Bytes(), onDisk);
    struct stat after {};
    ASSERT_EQ(stat(file.Path().c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    // Without the nanoseconds, rewriting the same bytes within the same second would go unnoticed.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), game->NESImage().Bytes().begin(),
                           game->NESImage().Bytes().end()));
    EXPECT_TRUE(game->Changed());
    const auto folder = std::filesystem::path(file.Path()).parent_path();
    // The scratch ROM is the one entry expected in its folder; a backup or a temporary file left
    // behind would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1)
        << "no backup or other file is written";
  }
}

TEST(PlayFrame, TheEditorsColoursAreTheFramesColours) {
  // Two palette files give two pictures, each equal to the editor's drawing with it.
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  auto client = MakeClient();
  for (const char* palette : {"Korvix Default.pal", "Korvix Composite.pal"}) {
    SCOPED_TRACE(palette);
    game->LoadPaletteFile(kResources + "/Palettes/" + palette);
    game->RefreshTiles();
    const TConsoleFrame& frame = PlayLevel(*client, *game, 0);
    EXPECT_EQ(MazeDifferences(frame.Picture, *game), std::vector<std::string>{});
  }
  // Going back to the first colours on the same client shows that the last palette file does not
  // stick.
  game->LoadDefaultPalette();
  game->RefreshTiles();
  EXPECT_EQ(MazeDifferences(PlayLevel(*client, *game, 0).Picture, *game),
            std::vector<std::string>{});
}

TEST(PlayCopy, MazesThatDoNotFitGiveNoCopyAndLeaveTheGameAlone) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  // Every cell differs from its neighbour and no two mazes are equal: the longest
  // packed form, far beyond the demo's free space.
  for (int level = 0; level < game->LevelCount(); ++level) {
    // 594 is 22 columns by 27 rows. Level 0 becomes 16, 3, 16, 3 and so on, level 7 becomes 23, 3,
    // 23, 3, so no tile repeats along a row and no maze can share another's data.
    for (int cell = 0; cell < 594; ++cell) {
      game->Level(level).SetTile(cell, static_cast<uint8_t>(cell % 2 ? 3 : 16 + level));
    }
  }
  // This snapshot precedes both Make and Save, so the comparison further down covers the two
  // failures together.
  const std::vector<uint8_t> image(game->NESImage().Bytes().begin(),
                                   game->NESImage().Bytes().end());
  const TPlayCopy copy = TPlayCopy::Make(*game, 0, ReadWholeFile(kRoutine));
  EXPECT_FALSE(copy.Fits);
  EXPECT_TRUE(copy.ROM.empty());
  EXPECT_GT(copy.Space.Missing, 0);
  EXPECT_EQ(copy.Space.Missing, game->PackingSpace().Missing);
  // The failure as Save reports it.
  const TSaveResult saved = game->Save();
  EXPECT_EQ(copy.Result.Kind(), TSaveFailure::NoRoom);
  EXPECT_EQ(copy.Result.Cause(), saved.Cause());
  EXPECT_EQ(copy.Result.Missing(), saved.Missing());
  EXPECT_TRUE(std::equal(image.begin(), image.end(), game->NESImage().Bytes().begin(),
                         game->NESImage().Bytes().end()));
  EXPECT_EQ(file.Bytes(), ReadWholeFile(KORVIX_DEMO_ROM));
}

TEST(PlayCopy, OneCopyIsOnePackingRunFitOrNot) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  // PackRuns is a running total shared by all stores, so just the difference from a value read
  // beforehand means anything.
  uint64_t runs = TLevelStore::PackRuns();
  ASSERT_TRUE(TPlayCopy::Make(*game, 0, ReadWholeFile(kRoutine)).Fits);
  EXPECT_EQ(TLevelStore::PackRuns() - runs, 1u);
  for (int cell = 0; cell < 594; ++cell) {
    for (int level = 0; level < game->LevelCount(); ++level)
      game->Level(level).SetTile(cell, static_cast<uint8_t>(cell % 2 ? 3 : 16 + level));
  }
  // Read again after the edits, so that packing done on their account would not be added to the
  // copy's run.
  runs = TLevelStore::PackRuns();
  const TPlayCopy copy = TPlayCopy::Make(*game, 0, {});
  EXPECT_FALSE(copy.Fits);
  EXPECT_GT(copy.Space.Missing, 0);
  EXPECT_EQ(TLevelStore::PackRuns() - runs, 1u);
}

TEST(PlayCopy, ALevelThatDoesNotExistIsRefused) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  // The demo's levels are 0 to 7, so 8 and -1 are the nearest indexes outside on either side.
  EXPECT_THROW(TPlayCopy::Make(*game, 8, {}), ERangeError);
  EXPECT_THROW(TPlayCopy::Make(*game, -1, {}), ERangeError);
}

TEST(PlayCopy, TheCopyHoldsWhatSaveWouldWriteWithTheStageOfTheLevelShown) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  game->SelectLevel(3);
  game->SetTile(4, 4, 3);
  game->SetTile(17, 4, 3);
  game->SetLevelPaletteEntry(0, 2, 0x27);
  game->SetStartPosition({80, game->StartPosition().Y});
  // Made before Save, so the copy has to take the edits from the open game and not from the file.
  // Save then writes the reference it is compared with.
  const TPlayCopy copy = TPlayCopy::Make(*game, 3, ReadWholeFile(kRoutine));
  ASSERT_TRUE(copy.Fits);
  ASSERT_TRUE(game->Save());
  std::vector<uint8_t> expected = file.Bytes();
  // Level index 3 plays as stage 4. This byte is the one difference allowed between the copy and
  // the saved file.
  expected[game->ByteProperties().ByName("StartStage").Offset()] = 4;
  EXPECT_EQ(copy.ROM, expected);
}

TEST(PlayCopy, AGameWithoutThePaletteRoutineGetsItInTheCopyOnly) {
  TScratchROM file;
  TROMData game(file.Path(), kDataFile);
  game.SelectLevel(0);
  const std::vector<uint8_t> routine = ReadWholeFile(kRoutine);
  const int64_t at = game.ByteProperties().ByName("ASMHackInstallOffset").Offset();
  // Compares the first ASMHackCodeSize bytes of the routine with those at the install offset; the
  // routine file has to be at least that long.
  auto holdsRoutine = [&](std::span<const uint8_t> rom) {
    return std::equal(routine.begin(), routine.begin() + game.DataFileValues().ASMHackCodeSize,
                      rom.begin() + at);
  };
  // If the routine were already in the game, finding it in the copy would prove nothing.
  ASSERT_FALSE(holdsRoutine(game.NESImage().Bytes()));
  const TPlayCopy copy = TPlayCopy::Make(game, 0, routine);
  ASSERT_TRUE(copy.Fits);
  EXPECT_TRUE(holdsRoutine(copy.ROM));
  EXPECT_FALSE(holdsRoutine(game.NESImage().Bytes()));
  EXPECT_FALSE(game.Changed());
}

}  // namespace
}  // namespace korvix::console_test
