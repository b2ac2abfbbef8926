#include "session/level_overview.h"

#include <array>
#include <exception>
#include <vector>

#include "model/level_renderer.h"
#include "model/rom_data.h"
#include "rom/crc32.h"

namespace korvix {
namespace {

// What a level's picture shows: its cells, the four colours they are drawn in, and
// the tile graphics.
uint64_t PictureKey(const TROMData& rom, int index, uint32_t cellsCrc, uint32_t tilesCrc) {
  std::array<uint32_t, 5> colours{};
  try {
    const std::array<uint8_t, 4> palette = rom.LevelOwnSubPalette(index);
    for (int i = 0; i < 4; ++i) colours[i] = rom.Colour(palette[i]);
  } catch (const std::exception&) {
    // No colours of its own: drawn in the shown level's, which the tiles key follows.
  }
  colours[4] = tilesCrc;
  const uint32_t look = Crc32(reinterpret_cast<const uint8_t*>(colours.data()), sizeof(colours));
  return (uint64_t{cellsCrc} << 32) | look;
}

}  // namespace

TBitmap32 TLevelOverview::Shrink(const TBitmap32& maze) {
  TBitmap32 small(maze.Width() / kDivisor, maze.Height() / kDivisor);
  for (int y = 0; y < small.Height(); ++y) {
    for (int x = 0; x < small.Width(); ++x) {
      uint32_t r = 0, g = 0, b = 0;
      for (int dy = 0; dy < kDivisor; ++dy) {
        for (int dx = 0; dx < kDivisor; ++dx) {
          const TColor32 c = maze.Pixel(x * kDivisor + dx, y * kDivisor + dy);
          r += (c >> 16) & 0xFF;
          g += (c >> 8) & 0xFF;
          b += c & 0xFF;
        }
      }
      constexpr uint32_t kN = kDivisor * kDivisor;
      small.SetPixel(
          x, y, (((r + kN / 2) / kN) << 16) | (((g + kN / 2) / kN) << 8) | ((b + kN / 2) / kN));
    }
  }
  return small;
}

bool TLevelOverview::Update(const TROMData& rom) {
  const int count = rom.LevelCount();
  bool changed = count != Count();
  entries_.resize(static_cast<size_t>(count));
  const auto& tiles = rom.TileCacheBytes();
  const uint32_t tilesCrc = Crc32(tiles.data(), tiles.size());
  // Each level's cells summed once; equal sums are then compared cell by cell.
  std::vector<uint32_t> sums(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) sums[static_cast<size_t>(i)] = rom.Level(i).Checksum();
  for (int i = 0; i < count; ++i) {
    TEntry& entry = entries_[static_cast<size_t>(i)];
    // The first earlier level with the same cells.
    int shared = -1;
    const uint32_t sum = sums[static_cast<size_t>(i)];
    for (int j = 0; j < i && shared < 0; ++j) {
      if (sums[static_cast<size_t>(j)] == sum && rom.Level(j).Tiles == rom.Level(i).Tiles) {
        shared = j;
      }
    }
    if (shared != entry.SharedWith) {
      entry.SharedWith = shared;
      changed = true;
    }
    const uint64_t key = PictureKey(rom, i, sum, tilesCrc);
    if (entry.Drawn && key == entry.Key) continue;
    TBitmap32 maze(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
    try {
      rom.DrawLevelInOwnColours(i, maze);
    } catch (const std::exception&) {
      // No colours of its own in the image: the shown level's stand in.
      TBitmap32 shown(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
      rom.DrawTiles(shown, rom.Level(i).Tiles);
      maze = std::move(shown);
    }
    entry.Picture = Shrink(maze);
    entry.Key = key;
    entry.Drawn = true;
    changed = true;
  }
  return changed;
}

}  // namespace korvix
