/*
 * Checks the 64-entry colour table of a TiNESImage and the 8 by 8 tile drawing that looks its
 * colours up there. The tests start from a 16-byte all-zero image, load the table from the
 * built-in colours, from bytes or from a palette file, and compare entries as 0x00RRGGBB values.
 * The drawing tests share a fixture whose bitmap is first cleared to 0xDEADBEEF. No table entry
 * can equal that value, because its top byte is set, so an untouched pixel can be told from a
 * drawn one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "fixtures/temp_dir.h"
#include "rom/bitmap32.h"
#include "rom/errors.h"
#include "rom/ines_image.h"

namespace korvix {
namespace {

using fixtures::TTempDir;
using ::testing::HasSubstr;

TiNESImage EmptyImage() {
  return TiNESImage(std::vector<uint8_t>(16, 0), "x.nes");
}

// Neighbouring bytes differ, so a shifted record or swapped channels show up. The longest table
// asked for here is 200 bytes, so the cast does not wrap.
std::vector<uint8_t> PaletteBytes(size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  return bytes;
}

// Rgb(96), the colour of entry 32, is made of 97, 98 and 99, or 0x616263. Nothing is masked, so
// firstByte + 3 must stay within 255; the largest call here, Rgb(189), ends at 192.
uint32_t Rgb(size_t firstByte) {
  // The entry built from bytes firstByte.. of PaletteBytes (byte i holds i + 1).
  return static_cast<uint32_t>((firstByte + 1) << 16 | (firstByte + 2) << 8 | (firstByte + 3));
}

TEST(Colours, EveryEntryIsBlackBeforeATableIsLoaded) {
  const TiNESImage image = EmptyImage();
  for (int i = 0; i < 64; ++i) EXPECT_EQ(image.Colour(i), 0u) << i;
}

TEST(Colours, TheBuiltInTable) {
  TiNESImage image = EmptyImage();
  image.LoadDefaultColours();
  struct TCase {
    int Index;
    uint32_t Value;
  };
  const TCase cases[] = {
      {0x00, 0x788084}, {0x01, 0x0000FC}, {0x0F, 0x000008}, {0x10, 0xBCC0C4}, {0x16, 0xFC3800},
      {0x1D, 0x2C2C2C}, {0x20, 0xFCF8FC}, {0x29, 0xBCF818}, {0x2D, 0x606060}, {0x30, 0xFCF8FC},
      {0x35, 0xF4C0E0}, {0x3C, 0x00F8FC}, {0x3D, 0xC8C0C0},
  };
  for (const TCase& c : cases) EXPECT_EQ(image.Colour(c.Index), c.Value) << c.Index;
  // 0x1D, 0x2D and 0x3D are not in this list because the table above gives them visible colours.
  for (int black : {0x0D, 0x0E, 0x1E, 0x1F, 0x2E, 0x2F, 0x3E, 0x3F}) {
    EXPECT_EQ(image.Colour(black), 0u) << black;
  }
  for (int i = 0; i < 64; ++i) EXPECT_EQ(image.Colour(i) >> 24, 0u) << "alpha of " << i;
}

TEST(Colours, IndicesOutsideTheTableGiveBlack) {
  TiNESImage image = EmptyImage();
  // 192 bytes of 0xFF make all 64 entries white, so a black answer for 64 or -1 can come only from
  // the handling of the index.
  image.LoadColoursFromBytes(std::vector<uint8_t>(192, 0xFF));
  EXPECT_EQ(image.Colour(63), 0xFFFFFFu);
  EXPECT_EQ(image.Colour(64), 0u);
  EXPECT_EQ(image.Colour(255), 0u);
  EXPECT_EQ(image.Colour(-1), 0u);
}

TEST(ColoursPaletteFile, ShortAndLongFiles) {
  struct TCase {
    size_t Length;
    int FullEntries;  // entries 0..FullEntries-1 come whole from the file
  };
  // 100 bytes are 33 whole records and one byte over; 200 bytes are 64 records and 8 bytes that
  // have no entry to go to.
  for (const TCase& c : {TCase{0, 0}, TCase{100, 33}, TCase{192, 64}, TCase{200, 64}}) {
    SCOPED_TRACE(c.Length);
    TiNESImage image = EmptyImage();
    // With the built-in colours in place first, the zeros expected below prove that a short file
    // blacks out the rest of the table instead of leaving old entries. Even an empty file does so.
    image.LoadDefaultColours();
    image.LoadColoursFromBytes(PaletteBytes(c.Length));
    for (int i = 0; i < c.FullEntries; ++i) ASSERT_EQ(image.Colour(i), Rgb(3 * i)) << i;
    for (int i = c.FullEntries; i < 64; ++i) {
      // A 100-byte file keeps the red of its cut record: byte 100 holds 100.
      const uint32_t expected = c.Length == 100 && i == 33 ? 100u << 16 : 0u;
      ASSERT_EQ(image.Colour(i), expected) << i;
    }
  }
}

TEST(ColoursPaletteFile, ARecordIsRedGreenBlue) {
  TiNESImage image = EmptyImage();
  image.LoadColoursFromBytes(std::vector<uint8_t>{0x12, 0x34, 0x56});
  EXPECT_EQ(image.Colour(0), 0x00123456u);
}

TEST(ColoursPaletteFile, LoadsFromDisk) {
  TTempDir folder;
  TiNESImage image = EmptyImage();
  image.LoadColoursFromFile(folder.Write("short.pal", PaletteBytes(100)));
  EXPECT_EQ(image.Colour(32), Rgb(96));
  EXPECT_EQ(image.Colour(33), 100u << 16);
  EXPECT_EQ(image.Colour(34), 0u);
}

TEST(ColoursPaletteFile, AMissingFileNamesItselfAndChangesNothing) {
  TTempDir folder;
  TiNESImage image = EmptyImage();
  // The table must hold something recognisable before the failed load, or "changes nothing" could
  // not be checked.
  image.LoadDefaultColours();
  const std::string path = folder.File("none.pal");
  try {
    image.LoadColoursFromFile(path);
    FAIL() << "a missing palette file loaded";
  } catch (const EFileError& error) {
    EXPECT_THAT(error.what(), HasSubstr(path));
  }
  EXPECT_EQ(image.Colour(0), 0x788084u);
}

class ColoursDrawTile : public ::testing::Test {
 protected:
  ColoursDrawTile() : image_(EmptyImage()), bitmap_(24, 16) {
    image_.LoadDefaultColours();
    bitmap_.Clear(0xDEADBEEF);
  }
  TiNESImage image_;
  TBitmap32 bitmap_;
};

TEST_F(ColoursDrawTile, AllThreesFillTheBlockWithEntryThree) {
  std::array<uint8_t, 16> tile;
  tile.fill(0xFF);
  const std::array<uint8_t, 4> sub = {15, 22, 32, 48};
  // Both bit planes are set everywhere, so each pixel has value 3 and takes sub[3], entry 48. The
  // block covers x 8 to 15 and y 4 to 11, which leaves a border on all four sides to catch stray
  // pixels.
  image_.DrawTile(tile, bitmap_, 8, 4, sub);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool inside = x >= 8 && x < 16 && y >= 4 && y < 12;
      ASSERT_EQ(bitmap_.Pixel(x, y), inside ? image_.Colour(48) : 0xDEADBEEFu) << x << "," << y;
    }
  }
}

TEST_F(ColoursDrawTile, PlanesGiveColumnZeroValueOneAndColumnSevenValueTwo) {
  std::array<uint8_t, 16> tile;
  // The first 8 bytes are the low bit of each row and the last 8 the high bit, with bit 7 as the
  // leftmost pixel. 0x80 in the low plane gives column 0 value 1; 0x01 in the high plane gives
  // column 7 value 2.
  std::fill(tile.begin(), tile.begin() + 8, 0x80);
  std::fill(tile.begin() + 8, tile.end(), 0x01);
  const std::array<uint8_t, 4> sub = {0x0F, 0x16, 0x2A, 0x30};
  image_.DrawTile(tile, bitmap_, 0, 0, sub);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int v = c == 0 ? 1 : c == 7 ? 2 : 0;
      ASSERT_EQ(bitmap_.Pixel(c, r), image_.Colour(sub[v])) << c << "," << r;
    }
  }
}

TEST_F(ColoursDrawTile, EntriesAboveSixtyThreeDrawAsZero) {
  std::array<uint8_t, 16> tile{};
  tile[0] = 0xFF;  // row 0 value 1, the rest value 0
  // Row 0 has value 1 and looks up entry 0x40, one past the table, which draws as 0. The other
  // rows use entry 0x20 and are drawn normally, so a bad entry does not stop the tile.
  const std::array<uint8_t, 4> sub = {0x20, 0x40, 0xFF, 0x80};
  image_.DrawTile(tile, bitmap_, 0, 0, sub);
  EXPECT_EQ(bitmap_.Pixel(3, 0), 0u);
  EXPECT_EQ(bitmap_.Pixel(3, 1), 0xFCF8FCu);
}

TEST_F(ColoursDrawTile, ATileOverTheEdgeIsClipped) {
  std::array<uint8_t, 16> tile;
  tile.fill(0xFF);
  const std::array<uint8_t, 4> sub = {0, 0, 0, 0x01};
  // The first tile reaches x 27 and y 19, so only its top left 4 by 4 pixels land on the bitmap.
  // The second starts at -6 and shows only x and y 0 to 1, which makes (2, 2) the first pixel it
  // must not touch.
  image_.DrawTile(tile, bitmap_, 20, 12, sub);
  image_.DrawTile(tile, bitmap_, -6, -6, sub);
  EXPECT_EQ(bitmap_.Pixel(23, 15), 0x0000FCu);
  EXPECT_EQ(bitmap_.Pixel(20, 12), 0x0000FCu);
  EXPECT_EQ(bitmap_.Pixel(1, 1), 0x0000FCu);
  EXPECT_EQ(bitmap_.Pixel(2, 2), 0xDEADBEEFu);
  EXPECT_EQ(bitmap_.Pixel(19, 15), 0xDEADBEEFu);
}

TEST_F(ColoursDrawTile, ShortInputIsRefused) {
  const std::array<uint8_t, 15> shortTile{};
  const std::array<uint8_t, 16> tile{};
  const std::array<uint8_t, 3> shortSub{};
  const std::array<uint8_t, 4> sub{};
  EXPECT_THROW(image_.DrawTile(shortTile, bitmap_, 0, 0, sub), ERangeError);
  EXPECT_THROW(image_.DrawTile(tile, bitmap_, 0, 0, shortSub), ERangeError);
  // A drawn tile would have left entry 0 here, so the old value shows that the sizes are checked
  // before the first pixel is set.
  EXPECT_EQ(bitmap_.Pixel(0, 0), 0xDEADBEEFu);
}

}  // namespace
}  // namespace korvix
