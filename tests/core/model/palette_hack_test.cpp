/*
 * Checks the installation of a palette routine into a game image, together with the three-byte
 * call that reaches it. Install compares the routine's first bytes, as many as the code size says,
 * with those in the image: a match returns true and writes nothing, a mismatch writes the routine
 * and the call and returns false. The palette table behind those bytes belongs to the user and
 * must not affect recognition. Invalid input must throw before the image or its changed flag is
 * touched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/rom_fixture.h"
#include "fixtures/temp_dir.h"
#include "model/palette_hack.h"
#include "model/rom_data.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"
#include "rom/ines_image.h"

namespace korvix {
namespace {

using fixtures::TGameFixture;
using fixtures::TTempDir;

// The routine sits in PRG bank 1, 0x3EF0 past the bank's start (0x4010): the CPU
// sees it at 0xFEF0. Its per-level palette table follows 0x100 bytes in.
constexpr int32_t kInstall = 0x4010 + 0x3EF0;
// Where the call is written, a file offset in the same bank as the routine.
constexpr int32_t kJSR = 0x4080;

// 16 identifying bytes, padding up to the table, then a table of two levels.

class PaletteHackTest : public ::testing::Test {
 protected:
  // The image and the data file text both come from game_, so the keys must be set before either
  // is built. There are two mazes because the routine's table covers two levels.
  std::unique_ptr<TROMData> Open(int codeSize = 0x10) {
    game_.Mazes = {fixtures::UniformMaze(0), fixtures::UniformMaze(3)};
    game_.ASMHackInstallOffset = kInstall;
    game_.ASMHackJSR = kJSR;
    game_.ASMHackCodeSize = codeSize;
    return std::make_unique<TROMData>(game_.Image(), game_.DataFileText());
  }
  std::string RoutineFile(const std::vector<uint8_t>& bytes,
                          const std::string& name = "palhack.bin") {
    WriteFileAtomic(dir_.File(name), bytes);
    return dir_.File(name);
  }
  // Copies the bytes out of the span, so the result can be compared with a vector and does not
  // follow later writes to the image.
  static std::vector<uint8_t> At(const TROMData& rom, int64_t offset, int64_t count) {
    const std::span<const uint8_t> bytes = rom.NESImage().ReadBytes(offset, count);
    return {bytes.begin(), bytes.end()};
  }

  TTempDir dir_;
  TGameFixture game_;
};

TEST_F(PaletteHackTest, InstalledOnceThenRecognised) {
  std::unique_ptr<TROMData> rom = Open();
  const std::string file = RoutineFile(fixtures::PaletteRoutine());

  EXPECT_FALSE(rom->InstallPaletteHack(file));
  EXPECT_TRUE(rom->Changed());
  EXPECT_EQ(At(*rom, kInstall, fixtures::PaletteRoutine().size()), fixtures::PaletteRoutine());
  // 0x20 is the 6502's JSR; its target 0xFEF0 follows with the low byte first.
  EXPECT_EQ(At(*rom, kJSR, 3), (std::vector<uint8_t>{0x20, 0xF0, 0xFE}));

  // Clearing the flag lets the next check show whether the second call wrote anything.
  rom->SetChanged(false);
  EXPECT_TRUE(rom->InstallPaletteHack(file));
  EXPECT_FALSE(rom->Changed());

  // The table behind the identifying bytes is the user's: an edited colour neither
  // makes the routine look missing nor is overwritten.
  rom->SelectLevel(1);
  EXPECT_EQ(rom->LevelPaletteEntry(0, 1), 0x11);
  // The edit lands in the table 0x100 bytes in, well past the 16 bytes that are compared, so the
  // next install still recognises the routine.
  rom->SetLevelPaletteEntry(0, 1, 0x27);
  rom->WriteLevelPalette();
  EXPECT_TRUE(rom->InstallPaletteHack(file));
  rom->SelectLevel(1);
  EXPECT_EQ(rom->LevelPaletteEntry(0, 1), 0x27);
}

TEST_F(PaletteHackTest, OneDifferingIdentifyingByteReinstallsTheWholeRoutine) {
  std::unique_ptr<TROMData> rom = Open();
  const std::string file = RoutineFile(fixtures::PaletteRoutine());
  ASSERT_FALSE(rom->InstallPaletteHack(file));
  // Offset 15 is the last of the 16 compared bytes, so a comparison that stopped one short would
  // miss this change.
  rom->NESImage().WriteByte(kInstall + 15, 0x00);
  rom->NESImage().WriteByte(kInstall + 0x104, 0x3D);  // table entry, restored by the reinstall
  EXPECT_FALSE(rom->InstallPaletteHack(file));
  EXPECT_EQ(At(*rom, kInstall, fixtures::PaletteRoutine().size()), fixtures::PaletteRoutine());
}

// With a code size of zero there would be nothing to compare, and an empty comparison matches any
// image. The setting is refused by name instead of reporting a routine that may not be there.
TEST_F(PaletteHackTest, CodeSizeZeroIsRefusedWithoutWriting) {
  std::unique_ptr<TROMData> rom = Open(0);
  const std::vector<uint8_t> before(rom->NESImage().Bytes().begin(), rom->NESImage().Bytes().end());
  const std::string file = RoutineFile(fixtures::PaletteRoutine());
  try {
    rom->InstallPaletteHack(file);
    FAIL() << "code size 0 was accepted";
  } catch (const EKorvixError& e) {
    EXPECT_NE(std::string(e.what()).find("ASMHackCodeSize 0"), std::string::npos) << e.what();
  }
  EXPECT_EQ(std::vector<uint8_t>(rom->NESImage().Bytes().begin(), rom->NESImage().Bytes().end()),
            before);
  EXPECT_FALSE(rom->Changed());
}

TEST_F(PaletteHackTest, BadRoutinesAndPlacesLeaveTheImageUnchanged) {
  std::unique_ptr<TROMData> rom = Open();
  const std::vector<uint8_t> before(rom->NESImage().Bytes().begin(), rom->NESImage().Bytes().end());

  EXPECT_THROW(rom->InstallPaletteHack(dir_.File("missing.bin")), EFileError);
  // Fewer bytes than identify the routine.
  std::vector<uint8_t> shortRoutine = fixtures::PaletteRoutine();
  // One byte fewer than the code size of 16.
  shortRoutine.resize(15);
  EXPECT_THROW(rom->InstallPaletteHack(RoutineFile(shortRoutine, "short.bin")), EFileError);

  TiNESImage& image = rom->NESImage();
  const int64_t size = image.Size();
  const std::vector<uint8_t> routine = fixtures::PaletteRoutine();
  struct Case {
    const char* what;
    int64_t install;
    int64_t jsr;
  };
  // The routine is longer than 0x100 bytes, since its table only starts there, so it overruns the
  // end from size - 0x100. The call takes three bytes, which makes size - 3 its last possible
  // place. In the two call cases the routine's own place is valid.
  for (const Case& c :
       {Case{"routine past the end", size - 0x100, kJSR}, Case{"negative place", -1, kJSR},
        Case{"call past the end", kInstall, size - 2}, Case{"negative call", kInstall, -3}}) {
    EXPECT_THROW(TPaletteHack::Install(image, routine, "palhack.bin", c.install, 0x10, c.jsr),
                 ERangeError)
        << c.what;
  }
  // Because of those call cases, this also proves that both places are checked before the routine
  // is written.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), image.Bytes().begin()));
  EXPECT_FALSE(rom->Changed());

  // A routine that ends on the image's last byte fits.
  EXPECT_FALSE(TPaletteHack::Install(image, routine, "palhack.bin",
                                     size - static_cast<int64_t>(routine.size()), 0x10, kJSR));
}

}  // namespace
}  // namespace korvix
