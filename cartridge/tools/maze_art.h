#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/level_packer.h"

namespace korvix::cartridge {

struct MazeArt {
  std::string name;
  std::array<uint8_t, kLevelCells> cells{};
};

struct MazeSet {
  std::vector<MazeArt> mazes;
  std::vector<int> levels;  // index into mazes, one per level
};

// Reads the text mazes: "maze NAME" and 27 rows of up to 22 characters, then
// one line "levels NAME NAME ...". Wall characters become the wall tile that
// joins the walls around them.
MazeSet ReadMazeArt(const std::filesystem::path& file);

// The tile of one maze character given which of its four neighbours are walls.
uint8_t WallTile(bool up, bool down, bool left, bool right);

// ca65 source with LevelCount, the pointer table (segment LEVELPTRS) and every
// distinct packed maze (segment MAZES) in the order of first use, which is
// the order in which the editor packs them again.
std::string MazeInclude(const MazeSet& set);

}  // namespace korvix::cartridge
