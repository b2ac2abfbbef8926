/*
 * Draws into small TBitmap32 objects and compares the result with a text picture or with single
 * source pixels. Sources mostly come from Numbered, where each pixel value encodes its position,
 * so a copied pixel tells where it was taken from. Many cases reach past the bitmap's edges,
 * because clipping must cut the drawing without shifting what remains. Rectangles exclude their
 * right and bottom edges, while lines include both end points.
 */
#include "rom/bitmap32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korvix {
namespace {

// Each pixel of a width x height bitmap as one character: '.' for background,
// '#' for anything else; rows separated by '|'.
std::string Picture(const TBitmap32& b, TColor32 background = 0) {
  std::string text;
  for (int y = 0; y < b.Height(); ++y) {
    if (y) text += '|';
    // Painting with the background colour leaves no trace in the text, so the tests draw with
    // other values.
    for (int x = 0; x < b.Width(); ++x) text += b.Pixel(x, y) == background ? '.' : '#';
  }
  return text;
}

// Every pixel distinct: 0xFF000000 | y << 12 | x.
TBitmap32 Numbered(int width, int height) {
  // Coordinates below 4096 keep x and y in separate bit fields: pixel (2, 3) is 0xFF003002. The
  // top byte keeps every value different from the background 0.
  TBitmap32 b(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, 0xFF000000u | uint32_t(y) << 12 | uint32_t(x));
  }
  return b;
}

TEST(Bitmap, SetSizeGivesAClearedContiguousBuffer) {
  TBitmap32 b = Numbered(5, 3);
  b.SetSize(7, 4);
  EXPECT_EQ(b.Width(), 7);
  EXPECT_EQ(b.Height(), 4);
  EXPECT_EQ(b.BytesPerLine(), 28);
  // A buffer of 7 x 4 = 28 pixels, all zero although the bitmap held numbered pixels before. The
  // 28 above is bytes: 7 pixels of 4 bytes.
  for (int i = 0; i < 28; ++i) EXPECT_EQ(b.Bits()[i], 0u);
  b.SetPixel(2, 3, 0x12345678);
  // Rows run from the top without padding, so row 3 starts at 21 and this is index 23.
  EXPECT_EQ(b.Bits()[3 * 7 + 2], 0x12345678u);
  EXPECT_EQ(b.ScanLine(3)[2], 0x12345678u);
  // One negative dimension is enough to make the bitmap empty, and the width then reads 0, not -3.
  b.SetSize(-3, 5);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 0);
}

TEST(Bitmap, PixelAccessOutsideIsIgnored) {
  TBitmap32 b(3, 2);
  // The last pair guards the index arithmetic: 2^30 * 3 + 2^30 is 2^32, which wraps to 0 in 32
  // bits and would hit pixel (0, 0) if the range were not checked first.
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {1 << 30, 1 << 30}}) {
    b.SetPixel(x, y, 0xFFFFFFFF);
    EXPECT_EQ(b.Pixel(x, y), 0u);
  }
  EXPECT_EQ(Picture(b), "...|...");
}

TEST(Bitmap, FillRectIsClipped) {
  TBitmap32 b(5, 4);
  // Cut to columns 3 and 4 of rows 0 and 1.
  b.FillRect(TRect{3, -2, 9, 2}, 1);
  b.FillRect(TRect{2, 3, 1, 4}, 1);  // empty
  EXPECT_EQ(Picture(b), "...##|...##|.....|.....");
}

TEST(Bitmap, DrawCopiesABlockClippedToBothBitmaps) {
  const TBitmap32 src = Numbered(4, 4);
  struct TCase {
    int DstX, DstY;
    TRect Src;
    const char* Expected;
  };
  // Cutting one side has to move the other along. With the source starting at (-2, -2), only its
  // pixel (0, 0) exists, and it lands at (2, 2), not at (0, 0).
  const TCase cases[] = {
      {1, 1, TRect{0, 0, 2, 2}, ".....|.##..|.##..|....."},
      {-1, -1, TRect{0, 0, 4, 4}, "###..|###..|###..|....."},
      {3, 2, TRect{0, 0, 4, 4}, ".....|.....|...##|...##"},
      {0, 0, TRect{2, 2, 9, 9}, "##...|##...|.....|....."},    // source cut to its bitmap
      {0, 0, TRect{-2, -2, 1, 1}, ".....|.....|..#..|....."},  // source starting outside
      {9, 0, TRect{0, 0, 4, 4}, ".....|.....|.....|....."},
  };
  for (const TCase& c : cases) {
    TBitmap32 dst(5, 4);
    dst.Draw(c.DstX, c.DstY, src, c.Src);
    EXPECT_EQ(Picture(dst), c.Expected) << c.DstX << "," << c.DstY;
  }
  TBitmap32 dst(5, 4);
  dst.Draw(-1, 0, src, TRect{0, 0, 4, 4});
  // The picture cannot show which pixels were copied, so the one-column shift is checked by value.
  EXPECT_EQ(dst.Pixel(0, 0), src.Pixel(1, 0));
  EXPECT_EQ(dst.Pixel(2, 3), src.Pixel(3, 3));
}

TEST(Bitmap, LinesIncludeBothEndsAndClip) {
  struct TCase {
    int X1, Y1, X2, Y2;
    const char* Expected;
  };
  // The fourth and fifth slanted lines mirror each other's end points and must give the same
  // pixels. In the far diagonal both spans are 2000000, whose product exceeds 32 bits. In the
  // steep line x moves by 1 over 1000003 rows, so it stays 0 in the visible ones.
  const TCase cases[] = {
      {3, 1, 1, 1, ".....|.###.|.....|....."},
      {-5, 0, 99, 0, "#####|.....|.....|....."},
      {4, 3, 4, -7, "....#|....#|....#|....#"},
      {0, 0, 3, 3, "#....|.#...|..#..|...#."},
      {4, 0, 0, 2, "....#|..##.|##...|....."},
      {0, 2, 4, 0, "....#|..##.|##...|....."},
      {-1000000, -1000000, 1000000, 1000000, "#....|.#...|..#..|...#."},
      {0, 3, 1, -1000000, "#....|#....|#....|#...."},
      {-3, -3, -1, -1, ".....|.....|.....|....."},
  };
  for (const TCase& c : cases) {
    TBitmap32 b(5, 4);
    b.Line(c.X1, c.Y1, c.X2, c.Y2, 7);
    EXPECT_EQ(Picture(b), c.Expected) << c.X1 << "," << c.Y1 << " - " << c.X2 << "," << c.Y2;
  }
  TBitmap32 b(5, 4);
  // Both lines are given from the larger coordinate to the smaller. The horizontal one covers
  // columns 1 to 4, and column 0 of that row comes from the vertical one.
  b.HorzLine(4, 2, 1, 7);
  b.VertLine(0, 3, 0, 7);
  EXPECT_EQ(Picture(b), "#....|#....|#####|#....");
}

TEST(Bitmap, FrameRectDrawsTheBorderInsideTheRectangle) {
  TBitmap32 b(6, 5);
  b.FrameRect(TRect{1, 1, 5, 4}, 0xFFFF0000);
  EXPECT_EQ(Picture(b), "......|.####.|.#..#.|.####.|......");
  TBitmap32 edge(4, 3);
  // The left side at x = -1 and the bottom at y = 8 lie outside and are not pulled in to the edge,
  // so only the top and right sides show.
  edge.FrameRect(TRect{-1, 1, 3, 9}, 1);
  EXPECT_EQ(Picture(edge), "....|###.|..#.");
}

TEST(Bitmap, DoublingTheMazePictureRepeatsEveryPixelTwice) {
  const TBitmap32 maze = Numbered(176, 216);
  TBitmap32 view(352, 432);
  view.StretchDraw(view.BoundsRect(), maze);
  for (int y = 0; y < 432; ++y) {
    for (int x = 0; x < 352; ++x)
      ASSERT_EQ(view.Pixel(x, y), maze.Pixel(x / 2, y / 2)) << x << "," << y;
  }
}

TEST(Bitmap, DoublingOntoARectangleThatLeavesTheBitmapKeepsEveryPixelPair) {
  const TBitmap32 src = Numbered(5, 4);
  // Odd and even clipped starts, with and without a source part.
  const struct {
    TRect Dst;
    TRect Src;
  } cases[] = {
      {TRect{-1, -3, 9, 5}, TRect{0, 0, 5, 4}},
      {TRect{-2, 0, 6, 8}, TRect{1, 0, 5, 4}},
      {TRect{3, 1, 11, 7}, TRect{1, 1, 5, 4}},
  };
  for (const auto& c : cases) {
    TBitmap32 dst(7, 6);
    // A marker other than 0 tells untouched pixels from pixels wrongly written as 0.
    dst.Clear(0xDEADBEEF);
    dst.StretchDraw(c.Dst, src, c.Src);
    for (int y = 0; y < dst.Height(); ++y) {
      for (int x = 0; x < dst.Width(); ++x) {
        const bool inside = c.Dst.Contains(x, y);
        // All three cases double the width. With Left = -1, x = 0 gives column 0 and x = 1 gives
        // column 1, so the first pair is cut in half and later pairs must stay aligned.
        const int sx = c.Src.Left + (x - c.Dst.Left) / 2;
        const int sy = c.Src.Top + (y - c.Dst.Top) * c.Src.Height() / c.Dst.Height();
        ASSERT_EQ(dst.Pixel(x, y), inside ? src.Pixel(sx, sy) : 0xDEADBEEFu)
            << c.Dst.Left << " " << x << "," << y;
      }
    }
  }
}

TEST(Bitmap, StretchDrawShrinksPartsAndClips) {
  const TBitmap32 src = Numbered(8, 8);
  TBitmap32 dst(4, 4);
  dst.StretchDraw(TRect{0, 0, 4, 4}, src);
  // Shrinking by half takes the first pixel of each pair and mixes no neighbours.
  EXPECT_EQ(dst.Pixel(1, 3), src.Pixel(2, 6));
  // A source part, scaled three times onto a rectangle that leaves the bitmap.
  TBitmap32 big(6, 6);
  // Each source pixel covers 3 x 3 pixels, counted from -1: x = 0 and 1 show source column 4, and
  // x = 2 to 4 show column 5.
  big.StretchDraw(TRect{-1, -1, 5, 5}, src, TRect{4, 4, 6, 6});
  EXPECT_EQ(big.Pixel(0, 0), src.Pixel(4, 4));
  EXPECT_EQ(big.Pixel(1, 0), src.Pixel(4, 4));
  EXPECT_EQ(big.Pixel(2, 2), src.Pixel(5, 5));
  EXPECT_EQ(big.Pixel(4, 4), src.Pixel(5, 5));
  EXPECT_EQ(big.Pixel(5, 5), 0u);  // outside the destination rectangle
}

TEST(Bitmap, BlendingAtOpacityZeroAndFull) {
  TBitmap32 src(2, 1);
  src.SetPixel(0, 0, 0xFF204060);
  src.SetPixel(1, 0, 0x80204060);
  TBitmap32 dst(2, 1);
  dst.Clear(0xFFA0C0E0);

  TBitmap32 unchanged = dst;
  unchanged.DrawBlended(0, 0, src, 0);
  EXPECT_EQ(unchanged.Pixel(0, 0), 0xFFA0C0E0u);
  EXPECT_EQ(unchanged.Pixel(1, 0), 0xFFA0C0E0u);

  TBitmap32 full = dst;
  full.DrawBlended(0, 0, src, 255);
  EXPECT_EQ(full.Pixel(0, 0), 0xFF204060u);  // opaque source: a copy
  // Half-transparent source over opaque: 0x20 * 128/255 + 0xA0 * 127/255 = 0x60 ...
  EXPECT_EQ(full.Pixel(1, 0), 0xFF6080A0u);
}

TEST(Bitmap, BlendingWeightsSourceAlphaByOpacity) {
  TBitmap32 src(1, 1);
  src.SetPixel(0, 0, 0xFFFFFFFF);
  TBitmap32 dst(3, 1);
  dst.Clear(0x00000000);
  dst.DrawBlended(1, 0, src, 51);  // weight 51/255 = 0.2
  // All four channels, alpha included, become 255 * 51 / 255 = 51 = 0x33 over the zero
  // destination.
  EXPECT_EQ(dst.Pixel(1, 0), 0x33333333u);
  EXPECT_EQ(dst.Pixel(0, 0), 0u);
  EXPECT_EQ(dst.Pixel(2, 0), 0u);
  // A fully transparent source pixel leaves the destination, whatever the opacity.
  TBitmap32 clear(1, 1);
  dst.DrawBlended(1, 0, clear, 255);
  EXPECT_EQ(dst.Pixel(1, 0), 0x33333333u);
}

TEST(Bitmap, DrawToUsesTheSourcesOwnMode) {
  TBitmap32 icon(1, 1);
  icon.SetPixel(0, 0, 0xFF0000FF);
  TBitmap32 dst(1, 1);
  dst.Clear(0xFFFF0000);
  icon.SetDrawMode(TDrawMode::Blend);
  // The zero alpha stays set for the second DrawTo, which shows that the opaque mode ignores it.
  icon.SetMasterAlpha(0);
  icon.DrawTo(dst, 0, 0);
  EXPECT_EQ(dst.Pixel(0, 0), 0xFFFF0000u);
  icon.SetDrawMode(TDrawMode::Opaque);
  icon.DrawTo(dst, 0, 0);
  EXPECT_EQ(dst.Pixel(0, 0), 0xFF0000FFu);
}

}  // namespace
}  // namespace korvix
