/*
 * Checks how TiNESImage reads an iNES header, names mappers, converts between file offsets and CPU
 * addresses, backs up banks and looks for free space. Most tests take a zero-filled two-bank
 * image, patch the few bytes they need and compare with values worked out by hand. Offsets count
 * from the start of the file, so the 16384-byte banks begin behind the 16-byte header. Tests of
 * refused calls also check that the image, its Changed flag or the earlier backup stayed as it
 * was.
 */
#include "rom/ines_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "rom/errors.h"

namespace korvix {
namespace {

using ::testing::HasSubstr;

// The 16 header bytes plus one bank of 16384 bytes, 0x4010 in hexadecimal.
constexpr int64_t kBank1 = 16400;

// A two-bank image whose header is "NES" 1A, PRG 2, CHR 1, then zeros.
std::vector<uint8_t> TwoBankImage() {
  // 40976 bytes: header, two PRG banks of 16384 and one CHR bank of 8192. PRG thus ends at 32784,
  // the offset where CHR begins.
  std::vector<uint8_t> bytes(16 + 2 * 16384 + 8192, 0);
  std::memcpy(bytes.data(), "NES\x1A", 4);
  bytes[4] = 2;
  bytes[5] = 1;
  return bytes;
}

// The tail is measured with strlen, so it stops at its first zero byte and may hold at most nine
// characters, the room left in bytes 7..15. "DiskDude!" fills that room exactly.
std::vector<uint8_t> Header(uint8_t byte6, const char* tail7to15) {
  std::vector<uint8_t> bytes = {'N', 'E', 'S', 0x1A, 1, 1, byte6};
  bytes.resize(16, 0);
  std::memcpy(bytes.data() + 7, tail7to15, std::strlen(tail7to15));
  return bytes;
}

// The fourth signature byte is not looked at, so "NES" followed by 0 passes, and so does a file of
// just three bytes. Case matters.
TEST(INesHeader, IsNESLooksAtTheFirstThreeBytesOnly) {
  struct TCase {
    std::vector<uint8_t> Bytes;
    bool NES;
  };
  const TCase cases[] = {
      {{'N', 'E', 'Z', 0x1A}, false}, {{'N', 'E', 'S', 0x1A}, true}, {{'N', 'E', 'S', 0x00}, true},
      {{'N', 'E', 'S'}, true},        {{'N', 'E'}, false},           {{}, false},
      {{'n', 'e', 's', 0x1A}, false},
  };
  for (const TCase& c : cases) {
    TiNESImage image(c.Bytes, "x.nes");
    EXPECT_EQ(image.IsNES(), c.NES) << std::string(c.Bytes.begin(), c.Bytes.end());
  }
}

TEST(INesHeader, CountsComeFromBytesFourAndFive) {
  auto bytes = TwoBankImage();
  // 0xFF must come back as 255, which a signed byte would turn into -1.
  bytes[4] = 0xFF;
  bytes[5] = 0;
  TiNESImage image(bytes, "x.nes");
  EXPECT_EQ(image.PRGCount(), 255);
  EXPECT_EQ(image.CHRCount(), 0);
  // This file ends at byte 4, so the CHR count in byte 5 cannot be read and the call throws
  // instead of returning a count.
  EXPECT_THROW(TiNESImage(std::vector<uint8_t>{'N', 'E', 'S', 0x1A, 2}, "x").CHRCount(),
               ERangeError);
}

// A file shorter than its header announces names the bytes it lacks and where it
// ends; a whole file, a longer one and a file that is no NES file lack nothing.
TEST(INesHeader, AFileShorterThanItsHeaderSaysNamesTheMissingBytes) {
  struct TCase {
    const char* What;
    int64_t Size;  // of the two-bank image, 40976 bytes whole
    uint8_t Byte6;
    int64_t Missing;
    const char* Where;  // nullptr: no warning
  };
  // Missing is the announced size less the actual one: 40976 - 20000 = 20976. Bit 0x04 of byte 6
  // announces a 512-byte trainer in front of the PRG data, which raises the announced size to
  // 41488 and moves the CHR data back by 512, so the full-length file now ends inside it.
  const TCase cases[] = {
      {"whole", 40976, 0, 0, nullptr},
      {"longer", 41000, 0, 0, nullptr},
      {"cut inside the CHR data", 40976 - 4096, 0, 4096, "ends inside its CHR data"},
      {"without CHR data", 32784, 0, 8192, "ends where its CHR data should begin"},
      {"cut inside the PRG data", 20000, 0, 20976, "ends inside its PRG data"},
      {"trainer announced", 40976, 0x04, 512, "ends inside its CHR data"},
      {"header only", 16, 0, 40960, "ends inside its PRG data"},
  };
  for (const TCase& c : cases) {
    std::vector<uint8_t> bytes = TwoBankImage();
    bytes[6] = c.Byte6;
    // The resize cuts the image or pads it with zeros, while the header goes on announcing two PRG
    // banks and one CHR bank.
    bytes.resize(static_cast<size_t>(c.Size), 0);
    const TiNESImage image(bytes, "cut.nes");
    EXPECT_EQ(image.MissingBytes(), c.Missing) << c.What;
    const std::string warning = image.ShortFileWarning();
    if (!c.Where) {
      EXPECT_EQ(warning, "") << c.What;
      continue;
    }
    EXPECT_THAT(warning, HasSubstr("\"cut.nes\" is " + std::to_string(c.Missing) +
                                   " bytes shorter than its header says"))
        << c.What;
    EXPECT_THAT(warning, HasSubstr(c.Where)) << c.What;
    EXPECT_THAT(warning, HasSubstr("holds " + std::to_string(c.Size))) << c.What;
  }
  // Not NES, or too short for a header: nothing is announced.
  EXPECT_EQ(TiNESImage(std::vector<uint8_t>{'N', 'E', 'Z', 0x1A, 2, 1}, "x").MissingBytes(), 0);
  EXPECT_EQ(TiNESImage(std::vector<uint8_t>{'N', 'E', 'S', 0x1A, 2, 1}, "x").MissingBytes(), 0);
}

TEST(INesHeader, MapperNumberHonoursTheDiskDudeTag) {
  struct TCase {
    uint8_t Byte6;
    const char* Tail;
    bool Tag;
    int Mapper;
    const char* Name;
  };
  // The high half of byte 6 is the low digit of the mapper number and the high half of byte 7 the
  // high digit: 0x40 and 0x10 give 0x14, or 20. The tag puts 'D' (0x44) in byte 7, which would
  // make mapper 4 into 0x44, so with the full tag byte 7 is left out. One different character, as
  // in "DiskDude?", and it counts again.
  const TCase cases[] = {
      {0x40, "DiskDude!", true, 4, "Nintendo MMC3"},
      {0x40, "", false, 4, "Nintendo MMC3"},
      {0x40, "\x10", false, 20, "Nintendo Disk System"},
      {0x41, "\x10", false, 20, "Nintendo Disk System"},
      {0x40, "\x10iskDude!", false, 20, "Nintendo Disk System"},
      {0x40, "DiskDude?", false, 0x44, "Sunsoft Mapper 4"},
      {0xF1, "\xF0", false, 255, "110-in-1"},
      {0x00, "", false, 0, "NROM"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tail);
    TiNESImage image(Header(c.Byte6, c.Tail), "x.nes");
    EXPECT_EQ(image.HasDiskDudeTag(), c.Tag);
    EXPECT_EQ(image.MapperNumber(), c.Mapper);
    EXPECT_EQ(image.MapperName(), c.Name);
  }
}

// The file breaks off after "Disk", so the comparison must not run past its end.
TEST(INesHeader, AShortFileHasNoTag) {
  TiNESImage image(std::vector<uint8_t>{'N', 'E', 'S', 0x1A, 1, 1, 0x40, 'D', 'i', 's', 'k'}, "x");
  EXPECT_FALSE(image.HasDiskDudeTag());
}

// The comparison is exact, down to spelling and punctuation, so a changed name in the table needs
// the same change here. A number without a name reads as the number followed by "/Unknown".
TEST(INesMapperNames, NamedEntriesReadWordForWord) {
  struct TCase {
    int Number;
    const char* Name;
  };
  const TCase cases[] = {
      {0, "NROM"},
      {6, "FFE F3xxx series"},
      {8, "FFE F3xxx series"},
      {11, "Colour Dreams"},
      {33, "Taito TC0190/TC0350"},
      {72, "Jaleco Early Mapper #0"},
      {79, "Nina-3 (AVE)"},
      {85, "Knami VRC7"},
      {90, "PC-JY-??"},
      {152, "?? (Arkanoid 2)"},
      {155, "MMC1 w/o normal WRAM disable"},
      {187, "Street Fighter Zero 2 97"},
      {246, "Phone Serm Berm"},
      {255, "110-in-1"},
      {12, "12/Unknown"},
      {14, "14/Unknown"},
      {254, "254/Unknown"},
      {141, "141/Unknown"},
  };
  for (const TCase& c : cases) EXPECT_EQ(TiNESImage::MapperNameOf(c.Number), c.Name);
}

TEST(INesMapperNames, ExactlyOneHundredAndFortySevenAreUnknown) {
  int unknown = 0;
  std::set<std::string> names;
  for (int n = 0; n < 256; ++n) {
    const std::string name = TiNESImage::MapperNameOf(n);
    ASSERT_FALSE(name.empty()) << n;
    // Each of these texts contains its own number, so the unknown names are all different and add
    // their full count to the set.
    if (name == std::to_string(n) + "/Unknown") ++unknown;
    names.insert(name);
  }
  EXPECT_EQ(unknown, 147);
  // 109 named entries, of which 6 and 8, 40 and 50, 66 and 96, 78 and 101, 113 and
  // 243 repeat once and 93, 122, 184 twice: 102 different names.
  EXPECT_EQ(names.size(), 147u + 102u);
  EXPECT_EQ(TiNESImage::MapperNameOf(93), TiNESImage::MapperNameOf(184));
  EXPECT_EQ(TiNESImage::MapperNameOf(113), TiNESImage::MapperNameOf(243));
}

// The start is found by rounding down in steps of 16384 from offset 16. 16399 is therefore the
// last byte of bank 0 and 16400 the first of bank 1, while the header offsets 0..15 are counted
// with bank 0.
TEST(INesBanks, BankStartCountsTheHeaderWithBankZero) {
  const std::pair<int64_t, int64_t> cases[] = {
      {0, 16},         {15, 16},        {16, 16},       {16399, 16},
      {16400, kBank1}, {32783, kBank1}, {32784, 32784}, {0x5234, kBank1},
  };
  for (const auto& [offset, start] : cases)
    EXPECT_EQ(TiNESImage::BankStart(offset), start) << offset;
}

// The second argument is an offset inside the bank to use, and 0 stands for the bank the pointer
// itself lies in. Only the start of that bank is added, so the 5 in kBank1 + 5 has no effect on
// the result.
TEST(INesPointers, ReadPointerAddsTheStartOfThePointersOwnBank) {
  auto bytes = TwoBankImage();
  bytes[0x0100] = 0x34;
  bytes[0x0101] = 0x92;
  bytes[kBank1 + 10] = 0x34;
  bytes[kBank1 + 11] = 0x92;
  TiNESImage image(bytes, "x.nes");
  // The stored bytes 34 92 read as 0x9234; less the base 0x8000 and plus the bank start 0x10 that
  // is 0x1244.
  EXPECT_EQ(image.ReadPointer(0x0100, 0, 0x8000), 0x1244);
  EXPECT_EQ(image.ReadPointer(kBank1 + 10, 0, 0x8000), 0x1234 + kBank1);
  // A non-zero bank reference picks the bank instead.
  EXPECT_EQ(image.ReadPointer(0x0100, kBank1 + 5, 0x8000), 0x1234 + kBank1);
  // An address below the base gives a negative offset, here -0x2DBC; it is neither clamped nor
  // refused.
  EXPECT_EQ(image.ReadPointer(0x0100, 0, 0xC000), 0x9234 - 0xC000 + 16);
}

TEST(INesPointers, OffsetToAddressIsTheInverseOfReadPointer) {
  const std::pair<int64_t, int64_t> cases[] = {
      {0x0010, 0x8000}, {0x400F, 0xBFFF}, {0x4010, 0x8000}, {0x5234, 0x9224}, {16399, 0xBFFF},
  };
  // The offset within its bank is added to the base: 0x5234 - 0x4010 = 0x1224, which becomes
  // 0x9224.
  for (const auto& [offset, address] : cases) {
    EXPECT_EQ(TiNESImage::OffsetToAddress(offset, 0x8000), address) << offset;
  }
  // The text form has upper-case digits, no prefix and is padded to four places, so 0x10 reads
  // "0010".
  EXPECT_EQ(TiNESImage::OffsetToAddressHex(0x0010, 0x8000), "8000");
  EXPECT_EQ(TiNESImage::OffsetToAddressHex(0x400F, 0x8000), "BFFF");
  EXPECT_EQ(TiNESImage::OffsetToAddressHex(0x0020, 0x0000), "0010");
  EXPECT_EQ(TiNESImage::OffsetToAddressHex(0x5234, 0xC000), "D224");
}

// The target has to share the bank of the pointer, because the two stored bytes hold an address
// without a bank number. A step of 7 samples the bank without trying all 16384 offsets.
TEST(INesPointers, EveryOffsetOfABankReadsBackThroughAPointerInThatBank) {
  TiNESImage image(TwoBankImage(), "x.nes");
  for (int64_t bank : {int64_t{16}, kBank1}) {
    const int64_t at = bank + 100;
    for (int64_t target = bank; target < bank + 16384; target += 7) {
      image.WritePointer(target, at, 0x8000);
      ASSERT_EQ(image.ReadPointer(at, 0, 0x8000), target);
    }
  }
}

TEST(INesPointers, WritePointerStoresTheLowByteFirst) {
  TiNESImage image(TwoBankImage(), "x.nes");
  // The target lies 0x1224 into bank 1, so the address stored is 0x9224.
  image.WritePointer(0x5234, kBank1 + 2, 0x8000);
  EXPECT_EQ(image.ReadByte(kBank1 + 2), 0x24);
  EXPECT_EQ(image.ReadByte(kBank1 + 3), 0x92);
  EXPECT_TRUE(image.Changed());
}

TEST(INesPointers, PointersReachingPastTheImageRaiseRangeErrors) {
  TiNESImage image(TwoBankImage(), "x.nes");
  // The last byte is at 40975, or $A00F. A pointer takes two bytes, so one that starts here has no
  // room for its high byte.
  const int64_t last = image.Size() - 1;
  EXPECT_THROW(image.ReadPointer(last, 0, 0x8000), ERangeError);
  EXPECT_THROW(image.ReadPointer(-1, 0, 0x8000), ERangeError);
  try {
    // The range check has to cover both bytes before the first is stored; otherwise the low byte
    // would land in the image and set Changed.
    image.WritePointer(0x1000, last, 0x8000);
    FAIL() << "pointer written past the end";
  } catch (const ERangeError& error) {
    EXPECT_THAT(error.what(), HasSubstr("$A00F"));
  }
  // Neither byte was written.
  EXPECT_EQ(image.ReadByte(last), 0);
  EXPECT_FALSE(image.Changed());
}

TEST(INesBankBackup, RestoreBringsBackTwoBanksWithoutTouchingChanged) {
  auto bytes = TwoBankImage();
  // Multiplying by the odd number 31 makes neighbouring bytes differ and repeats only after 256
  // bytes, so a copy restored at a slightly wrong place would not match.
  for (size_t i = 16; i < 16 + 32768; ++i) bytes[i] = static_cast<uint8_t>(i * 31);
  const auto original = bytes;
  TiNESImage image(bytes, "x.nes");
  image.BackupBank(0, 32768);
  EXPECT_EQ(image.BankBackup().size(), 32768u);
  // These are the first byte of the copied range, one inside the second bank and the last byte.
  // XOR with a non-zero value guarantees that each write alters its byte and so sets Changed.
  for (int64_t at : {int64_t{16}, int64_t{20000}, int64_t{32783}})
    image.WriteByte(at, 0xEE ^ original[at]);
  ASSERT_TRUE(image.Changed());

  image.RestoreBank(0);
  EXPECT_TRUE(image.Changed());
  // The whole image is compared, so header and CHR bytes must have survived the restore as well.
  EXPECT_TRUE(std::equal(original.begin(), original.end(), image.Bytes().begin()));

  // The copy stays and can be restored again, even with Changed clear.
  image.WriteByte(100, 0x01 ^ original[100]);
  // The flag is cleared by hand to show that a restore which does alter a byte leaves it clear.
  image.SetChanged(false);
  image.RestoreBank(0);
  EXPECT_EQ(image.ReadByte(100), original[100]);
  EXPECT_FALSE(image.Changed());
}

TEST(INesBankBackup, ABackupPastTheImageEndIsRefusedAndKeepsTheOldCopy) {
  TiNESImage image(TwoBankImage(), "x.nes");
  // A small valid backup comes first, so its size of 4 shows after the refusals that the old copy
  // is still there.
  image.BackupBank(1, 4);
  // Bank 1 starts at 16400 and 24576 bytes remain from there to the end at 40976, so this asks for
  // one too many. Bank 3 would start at 49168, past the end.
  EXPECT_THROW(image.BackupBank(1, 16384 + 8192 + 1), ERangeError);
  EXPECT_THROW(image.BackupBank(3, 1), ERangeError);
  EXPECT_THROW(image.BackupBank(-1, 1), ERangeError);
  EXPECT_THROW(image.BackupBank(0, -1), ERangeError);
  EXPECT_EQ(image.BankBackup().size(), 4u);
  image.BackupBank(1, 16384 + 8192);  // up to the last byte exactly
  EXPECT_EQ(image.BankBackup().size(), 16384u + 8192u);
}

TEST(INesBankBackup, ARestoreThatDoesNotFitIsRefused) {
  TiNESImage image(TwoBankImage(), "x.nes");
  image.BackupBank(0, 32768);
  // Put back at bank 1, the 32768 bytes would run to 49168 in an image of 40976.
  EXPECT_THROW(image.RestoreBank(1), ERangeError);
  EXPECT_FALSE(image.Changed());
  EXPECT_EQ(image.ReadByte(kBank1), 0);
}

// Start and End are both part of the search, so 0x40..0x47 has room for all eight bytes. The
// result is the file offset where the run begins, and -1 covers both "no run" and unusable bounds,
// with no exception.
TEST(INesFreeRuns, FindFreeRunRules) {
  // S = 0x20 holds FF 00 FF FF, 0x30 holds FF FF FF, 0x40.. holds 8 bytes FF.
  auto bytes = TwoBankImage();
  const uint8_t pattern[] = {0xFF, 0x00, 0xFF, 0xFF};
  std::memcpy(bytes.data() + 0x20, pattern, 4);
  std::memset(bytes.data() + 0x30, 0xFF, 3);
  std::memset(bytes.data() + 0x40, 0xFF, 8);
  TiNESImage image(bytes, "x.nes");
  const int64_t size = image.Size();
  struct TCase {
    int64_t Count, Start, End, Result;
  };
  const TCase cases[] = {
      {2, 0x20, 0x23, 0x22},      // first qualifying run
      {3, 0x30, 0x32, 0x30},      // a run that ends exactly at End
      {4, 0x30, 0x40, -1},        // runs are broken by any other byte
      {1, 0x40, 0x47, -1},        // a run is accepted only on its second byte
      {0, 0x40, 0x47, -1},        //
      {2, 0x40, 0x40, -1},        // End must exceed Start
      {2, 0x41, 0x40, -1},        //
      {5, 0x43, 0x47, 0x43},      // a run that began before Start counts from Start
      {6, 0x43, 0x47, -1},        //
      {8, 0x40, 0x47, 0x40},      //
      {9, 0x40, 0x48, -1},        //
      {2, 0x40, size, -1},        // End not below Size
      {2, -1, 0x47, -1},          // Start not an offset
      {2, 0x10, size - 1, 0x22},  // whole image
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(image.FindFreeRun(c.Count, c.Start, c.End), c.Result)
        << c.Count << " in " << c.Start << ".." << c.End;
  }
}

}  // namespace
}  // namespace korvix
