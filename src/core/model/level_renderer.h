#pragma once

#include <cstdint>
#include <span>

#include "model/maze_geometry.h"
#include "model/start_marker.h"
#include "rom/bitmap32.h"
#include "rom/rect.h"

namespace korvix {

class TiNESImage;
class TLevel;

// Draws mazes from the tile strip: the 64 maze tiles pre-rendered side by side in a
// 2040 x 8 bitmap (255 slots of 8 x 8), so that drawing a maze is only copying
// blocks. The window draws the maze on every mouse move while painting, so the
// copies work on raw scan lines.
class TLevelRenderer {
 public:
  static constexpr int kTileSize = kTilePixels;
  static constexpr int kRenderedTiles = 64;
  static constexpr int kTileSlots = 255;  // the strip is 2040 pixels wide
  static constexpr int kMazeWidth = ::korvix::kMazeWidth;
  static constexpr int kMazeHeight = ::korvix::kMazeHeight;
  static constexpr int kSheetColumns = 4;
  static constexpr int kSheetWidth = 32;
  static constexpr int kSheetHeight = 128;
  // Slots 64..254 are never rendered; they hold this, and so does any cell of 64
  // or more.
  static constexpr TColor32 kUnusedSlot = 0x00000000;

  // Draws tile Index (0..63; ERangeError otherwise) of the tile cache into the strip
  // at (8 Index, 0) through the 4-entry sub-palette. No strip: nothing happens.
  static void RenderTile(const TiNESImage& image, std::span<const uint8_t> tileCache,
                         std::span<const uint8_t> subPalette, TBitmap32* strip, int index);
  // Tiles 0..63 in order, then slots 64..254 black.
  static void RenderTiles(const TiNESImage& image, std::span<const uint8_t> tileCache,
                          std::span<const uint8_t> subPalette, TBitmap32* strip);

  // Copies the block of each of the 594 cells to its place in a maze bitmap,
  // replacing what was there. Blocks falling outside the bitmap are clipped.
  // No strip: nothing happens.
  static void DrawTiles(const TBitmap32* strip, std::span<const uint8_t> cells, TBitmap32& bitmap);
  // The level's cells, then, when showStart is true and the icon list holds a
  // marker, the marker in its own draw mode with its top-left corner at
  // (startX, startY), clipped to the bitmap.
  static void DrawLevel(const TBitmap32* strip, const TLevel* level, int startX, int startY,
                        bool showStart, const TIconList& icons, TBitmap32& bitmap);
  // Tiles 0..63 in 4 columns and 16 rows. No strip: nothing happens.
  static void DrawTileSheet(const TBitmap32* strip, TBitmap32& bitmap);
  // Where tile Tile lies on the tile sheet.
  static TRect TileSheetRect(uint8_t tile);
};

}  // namespace korvix
