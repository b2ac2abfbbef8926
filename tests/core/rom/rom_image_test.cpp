/*
 * Checks TROMImage, a byte buffer that carries a file name and a Changed flag, through loading,
 * bounds-checked access, checksums, saving and the conversion between a byte and a text of bits.
 * Several tests fill it with bytes that equal their own offset, so a misplaced byte is noticed.
 * The flag runs through most of them: a write that alters a byte sets it and a successful save
 * clears it, while refused writes, failed saves and loads into an existing image leave it as it
 * was.
 */
#include "rom/rom_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "fixtures/test_files.h"
#include "rom/errors.h"

namespace korvix {
namespace {

using fixtures::TTempDir;
using ::testing::HasSubstr;

std::vector<uint8_t> Counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  // The cast wraps, so the pattern repeats every 256 bytes; byte 299 holds 43.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i);
  return bytes;
}

TEST(RomImage, LoadsAWholeFileOfAnyContent) {
  TTempDir folder;
  // These bytes are no iNES header and are fewer than the 16 one needs, so the load succeeds only
  // because this class does not look at the content.
  const std::vector<uint8_t> content = {'N', 'E', 'Z', 0, 0xFF, 7};
  const std::string path = folder.Write("odd.nes", content);
  TROMImage image(path);
  EXPECT_EQ(image.FileName(), path);
  EXPECT_EQ(image.Size(), 6);
  EXPECT_FALSE(image.Changed());
  EXPECT_EQ(std::vector<uint8_t>(image.Bytes().begin(), image.Bytes().end()), content);
}

TEST(RomImage, LoadsEmptyAndMegabyteFilesAndFilesOfUnreportedSize) {
  TTempDir folder;
  // 65537 is one byte over 64 KiB and the last size is 16 over 4 MiB, so a reader that loses a
  // final partial block would fail.
  for (size_t size : {size_t{0}, size_t{65537}, size_t{4 * 1048576 + 16}}) {
    const std::vector<uint8_t> content = Counting(size);
    TROMImage image(folder.Write("size" + std::to_string(size) + ".nes", content));
    EXPECT_EQ(std::vector<uint8_t>(image.Bytes().begin(), image.Bytes().end()), content) << size;
  }
  // The file system gives this one a size of 0; it is still read to its end.
  const std::string status = "/proc/self/status";
  // The path exists on Linux; on systems without it this part is passed over. Its text varies from
  // run to run, so only one field name is looked for.
  if (std::filesystem::exists(status)) {
    const TROMImage image(status);
    const std::string text(image.Bytes().begin(), image.Bytes().end());
    EXPECT_THAT(text, HasSubstr("Name:"));
  }
}

TEST(RomImage, AFileThatCannotBeOpenedNamesItself) {
  TTempDir folder;
  const std::string path = folder.File("missing.nes");
  try {
    TROMImage image(path);
    FAIL() << "a missing file loaded";
  } catch (const EFileError& error) {
    EXPECT_THAT(error.what(), HasSubstr(path));
  }
}

TEST(RomImage, OnlyAWriteThatAltersAByteSetsChanged) {
  TROMImage image(std::vector<uint8_t>{1, 2, 3}, "x.nes");
  image.WriteByte(1, 2);
  EXPECT_FALSE(image.Changed());
  image.WriteByte(1, 9);
  EXPECT_TRUE(image.Changed());
  EXPECT_EQ(image.ReadByte(1), 9);
  // With the flag cleared by hand, writing 9 again shows that the comparison is with the current
  // byte, not with the 2 that was there at the start.
  image.SetChanged(false);
  image.WriteByte(1, 9);
  EXPECT_FALSE(image.Changed());
}

TEST(RomImage, AccessOutsideTheImageRaisesARangeErrorNamingTheOffset) {
  TROMImage image(Counting(0x20), "small.nes");
  struct TCase {
    int64_t Offset;
    const char* Named;
  };
  // 0x20 is the first offset past the 32 bytes. A negative offset is named with its sign before
  // the dollar. The last one needs more than 32 bits: cut to 32 it would turn into $FFFFFFFF and
  // name the wrong place.
  for (const TCase& c :
       {TCase{0x20, "$20"}, TCase{-1, "-$1"}, TCase{0x7FFFFFFFFFLL, "$7FFFFFFFFF"}}) {
    SCOPED_TRACE(c.Offset);
    try {
      image.ReadByte(c.Offset);
      FAIL() << "read outside the image";
    } catch (const ERangeError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.Named));
      EXPECT_THAT(error.what(), HasSubstr("small.nes"));
    }
    EXPECT_THROW(image.WriteByte(c.Offset, 0xAA), ERangeError);
  }
  EXPECT_FALSE(image.Changed());
  EXPECT_EQ(image.ReadByte(0x1F), 0x1F);
}

TEST(RomImage, ContainsChecksWholeRanges) {
  TROMImage image(Counting(10), "x.nes");
  struct TCase {
    int64_t Offset, Count;
    bool Inside;
  };
  // An empty range may start at the very end, so 10 with count 0 is inside. 5 + INT64_MAX does not
  // fit in 64 bits; a sum that wrapped to a negative number would look smaller than the size and
  // be let through.
  const TCase cases[] = {
      {0, 10, true},  {9, 1, true},   {10, 0, true},         {10, 1, false},        {0, 11, false},
      {-1, 1, false}, {0, -1, false}, {5, INT64_MAX, false}, {INT64_MAX, 1, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(image.Contains(c.Offset, c.Count), c.Inside) << c.Offset << " + " << c.Count;
  }
}

TEST(RomImage, ABlockWriteSetsChangedOnlyWhenAByteDiffersAndMayComeFromTheImage) {
  TROMImage image(Counting(8), "x.nes");
  const std::vector<uint8_t> same = {2, 3, 4};
  image.WriteBytes(2, same);
  EXPECT_FALSE(image.Changed());
  // Bytes 1..5 written from the image's own bytes 0..4.
  const std::vector<uint8_t> before(image.Bytes().begin(), image.Bytes().end());
  // Source and target overlap by four bytes. A plain forward copy would read bytes it had just
  // written and spread the first 0 over bytes 1 to 5.
  image.WriteBytes(1, image.Bytes().subspan(0, 5));
  EXPECT_TRUE(image.Changed());
  EXPECT_EQ(std::vector<uint8_t>(image.Bytes().begin(), image.Bytes().end()),
            (std::vector<uint8_t>{0, 0, 1, 2, 3, 4, 6, 7}));
  // The buffer moves out to the caller and the image is left with size 0.
  const std::vector<uint8_t> released = image.ReleaseBytes();
  EXPECT_EQ(released.size(), before.size());
  EXPECT_EQ(image.Size(), 0);
}

TEST(RomImage, BlockWritesAreAllOrNothing) {
  TROMImage image(Counting(8), "x.nes");
  const std::vector<uint8_t> data = {0xA0, 0xA1, 0xA2};
  // Offsets 6 and 7 exist and 8 does not. The whole block is refused, so the two bytes that would
  // have fitted must keep their old values.
  EXPECT_THROW(image.WriteBytes(6, data), ERangeError);
  EXPECT_EQ(image.ReadByte(6), 6);
  EXPECT_EQ(image.ReadByte(7), 7);
  EXPECT_FALSE(image.Changed());

  // Offsets 5 to 7 end exactly on the last byte, the furthest this block can go.
  image.WriteBytes(5, data);
  EXPECT_TRUE(image.Changed());
  const auto back = image.ReadBytes(5, 3);
  EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.end()), data);
  EXPECT_THROW(image.ReadBytes(6, 3), ERangeError);
}

TEST(RomImage, ChecksumsOfEqualRangesAgree) {
  std::vector<uint8_t> bytes(64, 0);
  const uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // The same nine bytes stand at two offsets with zeros around them, so equal sums show that
  // neither the position nor the neighbours count.
  std::copy(std::begin(text), std::end(text), bytes.begin() + 3);
  std::copy(std::begin(text), std::end(text), bytes.begin() + 40);
  TROMImage image(bytes, "x.nes");
  // The standard check value of CRC-32 for "123456789".
  EXPECT_EQ(image.Crc32Of(3, 9), 0xCBF43926u);
  EXPECT_EQ(image.Crc32Of(40, 9), image.Crc32Of(3, 9));
  EXPECT_NE(image.Crc32Of(40, 8), image.Crc32Of(3, 9));
  EXPECT_THROW(image.Crc32Of(60, 9), ERangeError);
}

TEST(RomImage, SaveWritesEveryByteAndClearsChanged) {
  TTempDir folder;
  const std::string path = folder.File("game.nes");
  TROMImage image(Counting(300), path);
  // The last byte is the one altered, so a save that stops short is noticed.
  image.WriteByte(299, 0xEE);
  ASSERT_TRUE(image.Save());
  EXPECT_FALSE(image.Changed());
  auto expected = Counting(300);
  expected[299] = 0xEE;
  EXPECT_EQ(fixtures::ReadBytes(path), expected);
}

TEST(RomImage, AFailedSaveReturnsFalseAndKeepsChanged) {
  TTempDir folder;
  TROMImage image(Counting(4), folder.File("no-such-folder/game.nes"));
  image.WriteByte(0, 0x55);
  // A failed save is reported by the return value, whereas a failed load throws.
  EXPECT_FALSE(image.Save());
  EXPECT_TRUE(image.Changed());
  EXPECT_EQ(image.ReadByte(0), 0x55);
  // Saving elsewhere succeeds afterwards; the name to save to is kept.
  EXPECT_TRUE(image.SaveToFile(folder.File("other.nes")));
  EXPECT_FALSE(image.Changed());
  EXPECT_EQ(image.FileName(), folder.File("no-such-folder/game.nes"));
}

TEST(RomImage, LoadFromFileReplacesContentButKeepsChanged) {
  TTempDir folder;
  const std::string path = folder.Write("b.nes", {9, 8, 7, 6, 5});
  TROMImage image(Counting(2), "a.nes");
  image.WriteByte(0, 0x77);
  // Only the bytes are replaced. The image still goes by "a.nes" and still counts as changed, so a
  // Save now would put the loaded bytes under the old name.
  image.LoadFromFile(path);
  EXPECT_EQ(image.Size(), 5);
  EXPECT_EQ(image.ReadByte(4), 5);
  EXPECT_TRUE(image.Changed());
  EXPECT_EQ(image.FileName(), "a.nes");
  // The failed load leaves the five bytes of the previous one in place.
  EXPECT_THROW(image.LoadFromFile(folder.File("gone.nes")), EFileError);
  EXPECT_EQ(image.Size(), 5);
}

TEST(RomImageBits, ByteToBitsPutsTheMostSignificantBitFirst) {
  EXPECT_EQ(TROMImage::ByteToBits(0x01), "00000001");
  EXPECT_EQ(TROMImage::ByteToBits(0x80), "10000000");
  EXPECT_EQ(TROMImage::ByteToBits(0xA6), "10100110");
  EXPECT_EQ(TROMImage::ByteToBits(0x00), "00000000");
}

TEST(RomImageBits, BitsToByteReadsTheFirstCharacterAsBitZero) {
  struct TCase {
    const char* Text;
    int Value;
  };
  // Character n sets bit n when it is '1', and other characters count as 0. "01100101" sets bits
  // 1, 2, 5 and 7, which is 0xA6; "1x1 1" sets bits 0, 2 and 4, which is 0x15. Characters after
  // the eighth are ignored, so the ones in the last text do nothing.
  const TCase cases[] = {
      {"10000000", 0x01}, {"00000001", 0x80}, {"01100101", 0xA6},     {"11111111", 0xFF},
      {"1x1 1", 0x15},    {"", 0x00},         {"000000001111", 0x00},
  };
  for (const TCase& c : cases) EXPECT_EQ(TROMImage::BitsToByte(c.Text), c.Value) << c.Text;
}

// The two functions are not inverses: 0x01 becomes "00000001", which reads back as 0x80. Code that
// uses both must turn the text round in between.
TEST(RomImageBits, BitsToByteOfByteToBitsReversesTheBitOrder) {
  for (int v = 0; v < 256; ++v) {
    int reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (v & (1 << bit)) reversed |= 0x80 >> bit;
    }
    EXPECT_EQ(TROMImage::BitsToByte(TROMImage::ByteToBits(static_cast<uint8_t>(v))), reversed) << v;
  }
}

}  // namespace
}  // namespace korvix
