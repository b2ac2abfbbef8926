#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/level.h"
#include "model/maze_geometry.h"
#include "model/start_position.h"

namespace korvix {

inline constexpr int kTileCacheSize = 4096;  // 256 tiles of 16 bytes

// The 4096 bytes of tile graphics the editor works on, and one 32-byte palette.
using TTileCache = std::array<uint8_t, kTileCacheSize>;
using TPaletteBlock = std::array<uint8_t, kPaletteSize>;

// Everything of an opened game that an edit can change: the image's bytes, every
// maze's cells, the start position, the caches of the tile graphics and of both
// palettes, the selected level and the changed flag. The edit history keeps these
// to go back to a state.
struct TROMSnapshot {
  std::vector<uint8_t> Image;
  std::vector<std::array<uint8_t, kLevelCells>> Levels;
  TStartPosition Start;
  TTileCache TileCache{};
  TPaletteBlock LevelPalette{};
  TPaletteBlock TitlePalette{};
  int32_t SelectedLevel = -1;
  bool Changed = false;
};

// Whether two states hold the same game: image, mazes, start and caches (the level
// selected and the changed flag aside).
inline bool SameGame(const TROMSnapshot& a, const TROMSnapshot& b) {
  return a.Image == b.Image && a.Levels == b.Levels && a.Start == b.Start &&
         a.TileCache == b.TileCache && a.LevelPalette == b.LevelPalette &&
         a.TitlePalette == b.TitlePalette;
}

}  // namespace korvix
