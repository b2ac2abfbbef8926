/*
 * Scales a maze bitmap up with optional grid lines, and outlines two chosen tiles on the tile
 * sheet. Neither method keeps state, and the tile geometry comes from TLevelRenderer.
 */
#include "session/screen_composer.h"

#include "model/level_renderer.h"

namespace korvix {

TBitmap32 TScreenComposer::ComposeScreen(const TBitmap32& maze, int scale, bool gridlines,
                                         TColor32 gridColour) {
  const int width = maze.Width() * scale;
  const int height = maze.Height() * scale;
  const int cell = TLevelRenderer::kTileSize * scale;
  TBitmap32 screen(width, height);
  screen.StretchDraw(screen.BoundsRect(), maze);
  if (gridlines) {
    // Starting at cell and stopping before width keeps lines off the border: at scale 2 a
    // 352-pixel width gets them at 16, 32 and so on to 336.
    for (int x = cell; x < width; x += cell) screen.VertLine(x, 0, height - 1, gridColour);
    for (int y = cell; y < height; y += cell) screen.HorzLine(0, y, width - 1, gridColour);
  }
  return screen;
}

void TScreenComposer::DrawTileFrames(TBitmap32& sheet, uint8_t leftTile, uint8_t middleTile,
                                     TColor32 leftColour, TColor32 midColour) {
  const TRect left = TLevelRenderer::TileSheetRect(leftTile);
  const TRect middle = TLevelRenderer::TileSheetRect(middleTile);
  if (leftTile == middleTile) {
    // Right and Bottom lie one past the tile, so its last column and row are one less.
    const int x0 = left.Left, y0 = left.Top, x1 = left.Right - 1, y1 = left.Bottom - 1;
    sheet.VertLine(x0, y0, y1, leftColour);
    sheet.HorzLine(x0, y0, x1, leftColour);
    sheet.VertLine(x1, y0, y1, midColour);
    sheet.HorzLine(x0, y1, x1, midColour);
    return;
  }
  sheet.FrameRect(left, leftColour);
  sheet.FrameRect(middle, midColour);
}

}  // namespace korvix
