/*
 * Tests the layer that works on patch files rather than on bytes in memory: telling IPS from BPS,
 * applying either, and creating a BPS file. The fixture writes an original and a hack to a
 * temporary folder, and the tests make patches from them, apply these to out.nes and compare the
 * bytes. Failures are checked from two sides, by the error's type or text and by the files on
 * disk, where no output may appear and no ROM may change.
 */
#include "patch/patch_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "bps_test_support.h"
#include "fixtures/temp_dir.h"
#include "patch/bps_writer.h"
#include "patch/ips_reader.h"
#include "patch/ips_writer.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

using test::RandomBytes;
using test::TBytes;

class PatchFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = RandomBytes(5000, 1);
    hack_ = original_;
    hack_[100] ^= 0x11;
    // The hack ends in a copy of the original's first 700 bytes, which makes it 5700 bytes long
    // and gives a BPS patch something to copy.
    hack_.insert(hack_.end(), original_.begin(), original_.begin() + 700);
    WriteFileAtomic(File("original.nes"), original_);
    WriteFileAtomic(File("hack.nes"), hack_);
  }
  std::string File(const char* name) const { return dir_.File(name); }

  fixtures::TTempDir dir_;
  TBytes original_;
  TBytes hack_;
};

TEST_F(PatchFileTest, TellsTheFormatsApartByTheirFirstBytes) {
  EXPECT_EQ(PatchFormatOf(CreateIPS(original_, hack_)), TPatchFormat::IPS);
  EXPECT_EQ(PatchFormatOf(CreateBPS(original_, hack_)), TPatchFormat::BPS);
  // Near misses: nothing at all, both known markers one character short, and the marker of another
  // patch format.
  for (const TBytes& other :
       {TBytes{}, TBytes{'B', 'P', 'S'}, TBytes{'P', 'A', 'T', 'C'}, TBytes{'U', 'P', 'S', '1'}}) {
    EXPECT_EQ(PatchFormatOf(other), TPatchFormat::Unknown);
  }
}

TEST_F(PatchFileTest, AppliesEitherFormatToAFile) {
  WriteFileAtomic(File("hack.ips"), CreateIPS(original_, hack_));
  CreateBPSFile(File("hack.bps"), File("original.nes"), File("hack.nes"), "plain text");
  EXPECT_EQ(ReadBPSHeader(ReadWholeFile(File("hack.bps"))).Metadata, "plain text");
  for (const char* patch : {"hack.ips", "hack.bps"}) {
    SCOPED_TRACE(patch);
    // Without this the second round could pass on the output of the first. Removing a missing
    // file, as in the first round, is no error.
    std::filesystem::remove(File("out.nes"));
    ApplyPatchFile(File(patch), File("original.nes"), File("out.nes"));
    EXPECT_EQ(ReadWholeFile(File("out.nes")), hack_);
  }
}

TEST_F(PatchFileTest, AWrongRomIsItsOwnErrorAndForcingGoesOn) {
  // A hack that reads nothing of the original's byte 100, which it replaces.
  hack_ = original_;
  // The fixture's hack repeats byte 100 of the original in its tail, so a patch for it could copy
  // that byte from the wrong ROM. This hack has no such tail.
  hack_[100] ^= 0x11;
  WriteFileAtomic(File("hack.nes"), hack_);
  CreateBPSFile(File("hack.bps"), File("original.nes"), File("hack.nes"));
  TBytes other = original_;
  other[100] = 0;  // a byte the patch replaces
  WriteFileAtomic(File("other.nes"), other);
  EXPECT_THROW(ApplyPatchFile(File("hack.bps"), File("other.nes"), File("out.nes")),
               EBPSWrongSourceError);
  EXPECT_FALSE(std::filesystem::exists(File("out.nes")));
  ApplyPatchFile(File("hack.bps"), File("other.nes"), File("out.nes"), TBPSSourceCheck::Force);
  // The two ROMs differ only at byte 100, which the patch supplies, so even the wrong ROM gives
  // the exact hack.
  EXPECT_EQ(ReadWholeFile(File("out.nes")), hack_);
}

TEST_F(PatchFileTest, ErrorsNameTheFileAndWriteNothing) {
  WriteFileAtomic(File("junk.bin"), std::string("not a patch"));
  try {
    ApplyPatchFile(File("junk.bin"), File("original.nes"), File("out.nes"));
    FAIL() << "accepted";
  } catch (const EKorvixError& error) {
    EXPECT_NE(std::string(error.what()).find(File("junk.bin")), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("neither an IPS nor a BPS patch"), std::string::npos);
  }
  EXPECT_THROW(ApplyPatchFile(File("missing.bps"), File("original.nes"), File("out.nes")),
               EFileError);
  EXPECT_FALSE(std::filesystem::exists(File("out.nes")));
}

// A patch or a ROM too large for any patch this program applies, a device that never
// ends among them, is refused while it is read, naming it; nothing is written.
TEST_F(PatchFileTest, AnEndlessOrHugeFileIsRefusedWhileRead) {
  WriteFileAtomic(File("hack.ips"), CreateIPS(original_, hack_));
  // This device reports no useful size and gives zeros for as long as it is read, so only a limit
  // kept during reading can stop it.
  const std::string zero = "/dev/zero";
  // Each round puts the device in one place, first as the patch and then as the ROM; the third
  // item is the name the error must quote.
  for (const auto& [patch, rom, named] :
       {std::tuple{zero, File("original.nes"), zero}, std::tuple{File("hack.ips"), zero, zero}}) {
    try {
      ApplyPatchFile(patch, rom, File("out.nes"));
      FAIL() << "accepted " << named;
    } catch (const EFileError& error) {
      EXPECT_NE(std::string(error.what()).find("\"" + named + "\" is larger than"),
                std::string::npos)
          << error.what();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(File("out.nes")));
  // The limit itself, on an ordinary file: its own size passes, one byte less does not.
  EXPECT_EQ(ReadWholeFile(File("hack.nes"), hack_.size()), hack_);
  // The hack has 5700 bytes, so a limit of 5700 passes and 5699 throws.
  EXPECT_THROW(ReadWholeFile(File("hack.nes"), hack_.size() - 1), EFileError);
}

TEST_F(PatchFileTest, APatchNeverTakesThePlaceOfItsRoms) {
  // The patch path equals one of the two inputs in each round, and writing it would destroy the
  // ROM it was made from.
  for (const char* rom : {"original.nes", "hack.nes"}) {
    EXPECT_THROW(CreateBPSFile(File(rom), File("original.nes"), File("hack.nes")), EFileError);
  }
  EXPECT_EQ(ReadWholeFile(File("original.nes")), original_);
  EXPECT_EQ(ReadWholeFile(File("hack.nes")), hack_);
  EXPECT_THROW(CreateBPSFile(File("x.bps"), File("missing.nes"), File("hack.nes")), EFileError);
  // The folder for the patch does not exist and is not created on the way; the call fails instead.
  EXPECT_THROW(CreateBPSFile(File("no/such/folder/x.bps"), File("original.nes"), File("hack.nes")),
               EFileError);
}

}  // namespace
}  // namespace korvix
