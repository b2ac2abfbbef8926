/*
 * Checks that TScreenComposer enlarges a maze bitmap by a whole factor and draws grid lines along
 * the cell edges inside it. Numbered source pixels let each output pixel be traced to its origin,
 * at several scales. The overload without a scale is then held against scale 2.
 */
#include "session/screen_composer.h"

#include <gtest/gtest.h>

#include "model/level_renderer.h"

namespace korvix {
namespace {

// Above every colour NumberedMaze makes, the largest being 0xFF00D7AF, so a line cannot pass for a
// maze pixel.
constexpr TColor32 kGrid = 0xFF123456;

// A maze bitmap whose every pixel tells where it lies, so that each enlarged block
// can be traced back to its pixel.
TBitmap32 NumberedMaze() {
  TBitmap32 maze(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  for (int y = 0; y < maze.Height(); ++y) {
    // Widths below 256 keep x within the low byte, clear of y: pixel (5, 2) becomes 0xFF000205.
    for (int x = 0; x < maze.Width(); ++x) maze.SetPixel(x, y, 0xFF000000u | (y << 8) | x);
  }
  return maze;
}

class ScreenComposerTest : public ::testing::TestWithParam<int> {};

TEST_P(ScreenComposerTest, EveryPixelBecomesABlockAndTheGridCoversTheInnerCellEdges) {
  const int scale = GetParam();
  const TBitmap32 maze = NumberedMaze();
  const TBitmap32 plain = TScreenComposer::ComposeScreen(maze, scale, false, kGrid);
  const TBitmap32 grid = TScreenComposer::ComposeScreen(maze, scale, true, kGrid);
  ASSERT_EQ(plain.Width(), 176 * scale);
  ASSERT_EQ(plain.Height(), 216 * scale);
  const int cell = 8 * scale;
  int lines = 0;
  for (int y = 0; y < plain.Height(); ++y) {
    for (int x = 0; x < plain.Width(); ++x) {
      ASSERT_EQ(plain.Pixel(x, y), maze.Pixel(x / scale, y / scale)) << x << "," << y;
      // At scale 2 a cell is 16 pixels, so column 16 is a line, while column 0, the outer edge, is
      // not.
      const bool onLine = (x % cell == 0 && x > 0) || (y % cell == 0 && y > 0);
      ASSERT_EQ(grid.Pixel(x, y), onLine ? kGrid : plain.Pixel(x, y)) << x << "," << y;
      // At scale 1 the count reaches 21 * 216 + 26 * 176 - 546 = 8566.
      lines += onLine;
    }
  }
  // 21 inner columns and 26 inner rows of lines, their crossings counted once.
  EXPECT_EQ(lines, 21 * plain.Height() + 26 * plain.Width() - 21 * 26);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScreenComposerTest, ::testing::Values(1, 2, 3, 16));

TEST(ScreenComposer, TheWindowsPictureIsScaleTwo) {
  const TBitmap32 maze = NumberedMaze();
  const TBitmap32 window = TScreenComposer::ComposeScreen(maze, true, kGrid);
  const TBitmap32 two = TScreenComposer::ComposeScreen(maze, 2, true, kGrid);
  ASSERT_EQ(window.Width(), 352);
  ASSERT_EQ(window.Height(), 432);
  for (int y = 0; y < 432; ++y) {
    for (int x = 0; x < 352; ++x) ASSERT_EQ(window.Pixel(x, y), two.Pixel(x, y));
  }
}

}  // namespace
}  // namespace korvix
