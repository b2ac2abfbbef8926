#include "model/level_renderer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/level.h"
#include "model/maze_geometry.h"
#include "rom/errors.h"
#include "rom/ines_image.h"

namespace korvix {

namespace {

constexpr int kTileBytes = 16;

// Copies strip slot `slot` to (dstX, dstY) of `dst`. The block is clipped to `dst`;
// a slot the strip has no room for (a cell of 255, or a strip of another size)
// comes out as an unused slot.
void CopyBlock(const TBitmap32& strip, int slot, TBitmap32& dst, int dstX, int dstY) {
  constexpr int kN = TLevelRenderer::kTileSize;
  const int srcX = slot * kN;
  const int x0 = std::max(dstX, 0);
  const int x1 = std::min(dstX + kN, dst.Width());
  const int y0 = std::max(dstY, 0);
  const int y1 = std::min(dstY + kN, dst.Height());
  if (x0 >= x1 || y0 >= y1) return;
  const bool inStrip = srcX + kN <= strip.Width() && strip.Height() >= kN;
  const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(TColor32);
  for (int y = y0; y < y1; ++y) {
    TColor32* out = dst.ScanLine(y) + x0;
    if (!inStrip) {
      std::fill(out, out + (x1 - x0), TLevelRenderer::kUnusedSlot);
      continue;
    }
    const TColor32* in = strip.ScanLine(y - dstY) + srcX + (x0 - dstX);
    if (x1 - x0 == kN) {
      // A whole row of the block: a copy of known size, which the compiler inlines.
      std::memcpy(out, in, kN * sizeof(TColor32));
    } else {
      std::memcpy(out, in, bytes);
    }
  }
}

// All 594 cells into a bitmap that holds the whole maze, scan line by scan line: the
// destination is written in order rather than eight scattered rows per cell.
void CopyWholeMaze(const TBitmap32& strip, std::span<const uint8_t> cells, TBitmap32& dst) {
  constexpr int kN = TLevelRenderer::kTileSize;
  for (int y = 0; y < kLevelRows * kN; ++y) {
    const std::span<const uint8_t> row =
        cells.subspan(static_cast<size_t>(y / kN) * kLevelColumns, kLevelColumns);
    const TColor32* in = strip.ScanLine(y % kN);
    TColor32* out = dst.ScanLine(y);
    for (uint8_t t : row) {
      if ((t + 1) * kN <= strip.Width()) {
        std::memcpy(out, in + t * kN, kN * sizeof(TColor32));
      } else {
        std::fill(out, out + kN, TLevelRenderer::kUnusedSlot);
      }
      out += kN;
    }
  }
}

}  // namespace

void TLevelRenderer::RenderTile(const TiNESImage& image, std::span<const uint8_t> tileCache,
                                std::span<const uint8_t> subPalette, TBitmap32* strip, int index) {
  if (index < 0 || index >= kRenderedTiles) {
    throw ERangeError("Tile " + std::to_string(index) + " is not one of the 64 maze tiles.");
  }
  if (strip == nullptr) return;
  const size_t from = static_cast<size_t>(index) * kTileBytes;
  if (tileCache.size() < from + kTileBytes || subPalette.size() < kSubPaletteSize) {
    throw ERangeError("The tile cache holds no tile " + std::to_string(index) + ".");
  }
  image.DrawTile(tileCache.subspan(from, kTileBytes), *strip, index * kTileSize, 0,
                 subPalette.first(kSubPaletteSize));
}

void TLevelRenderer::RenderTiles(const TiNESImage& image, std::span<const uint8_t> tileCache,
                                 std::span<const uint8_t> subPalette, TBitmap32* strip) {
  if (strip == nullptr) return;
  for (int i = 0; i < kRenderedTiles; ++i) RenderTile(image, tileCache, subPalette, strip, i);
  strip->FillRect(TRect{kRenderedTiles * kTileSize, 0, kTileSlots * kTileSize, kTileSize},
                  kUnusedSlot);
}

void TLevelRenderer::DrawTiles(const TBitmap32* strip, std::span<const uint8_t> cells,
                               TBitmap32& bitmap) {
  if (strip == nullptr) return;
  const size_t count = std::min(cells.size(), static_cast<size_t>(kLevelCells));
  if (count == kLevelCells && bitmap.Width() >= kMazeWidth && bitmap.Height() >= kMazeHeight &&
      strip->Height() >= kTileSize) {
    CopyWholeMaze(*strip, cells, bitmap);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const int x = static_cast<int>(i % kLevelColumns) * kTileSize;
    const int y = static_cast<int>(i / kLevelColumns) * kTileSize;
    CopyBlock(*strip, cells[i], bitmap, x, y);
  }
}

void TLevelRenderer::DrawLevel(const TBitmap32* strip, const TLevel* level, int startX, int startY,
                               bool showStart, const TIconList& icons, TBitmap32& bitmap) {
  if (level != nullptr) DrawTiles(strip, level->Tiles, bitmap);
  // The marker goes last, over the maze.
  if (showStart && icons.size() > kStartMarkerIcon) {
    icons[kStartMarkerIcon].DrawTo(bitmap, startX, startY);
  }
}

void TLevelRenderer::DrawTileSheet(const TBitmap32* strip, TBitmap32& bitmap) {
  if (strip == nullptr) return;
  for (int t = 0; t < kRenderedTiles; ++t) {
    const TRect place = TileSheetRect(static_cast<uint8_t>(t));
    CopyBlock(*strip, t, bitmap, place.Left, place.Top);
  }
}

TRect TLevelRenderer::TileSheetRect(uint8_t tile) {
  return MakeRect(kTileSize * (tile % kSheetColumns), kTileSize * (tile / kSheetColumns), kTileSize,
                  kTileSize);
}

}  // namespace korvix
