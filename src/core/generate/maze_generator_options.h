#pragma once

#include <array>
#include <cstdint>

#include "model/level_packer.h"

namespace korvix {

// What a generated maze should be like.
struct TMazeGeneratorOptions {
  static constexpr int kMaxTunnels = 2;
  static constexpr int kDefaultMinPellets = 240;
  static constexpr int kDefaultMaxPellets = 280;

  uint64_t Seed = 1;
  // The left half mirrored into the right one about the data file's mirror axis.
  bool Mirror = true;
  // The sum of a column and its mirror partner (the data file's MirrorColumnSum);
  // the generator's mazes are laid out for 22, the axis through column 11.
  int MirrorColumnSum = 22;
  // Rows whose both ends are tunnels the player wraps through: 0 to kMaxTunnels.
  int Tunnels = 1;
  // The number of pellets, power pellets not counted.
  int MinPellets = kDefaultMinPellets;
  int MaxPellets = kDefaultMaxPellets;
  // Four power pellets, one near each corner.
  bool PowerPellets = true;
  // Every reachable cell has at least two ways on.
  bool NoDeadEnds = true;
  // The most cells one straight corridor may have; 0 for no limit.
  int LongestCorridor = 0;
  // Cells that keep what the maze has there now (the selection).
  std::array<bool, kLevelCells> Keep{};
};

}  // namespace korvix
