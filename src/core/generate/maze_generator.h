#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/tile_class.h"
#include "generate/maze_generator_options.h"
#include "model/level_packer.h"

namespace korvix {

// Makes mazes on the classes of their cells (wall, path, pellet, power pellet, door,
// tunnel); the wall tiler turns them into tiles.
//
// A maze is laid out on a lattice of corridors one cell wide: corridor columns 2,
// 4, ... 20, corridor rows from 1 to 25, and a ring of corridors around the ghost
// house (rows 11 to 14, columns 9 to 13) whose lower side holds the start. Every
// corridor between two crossings of the lattice begins open; the generator then
// walls up corridors, in mirror pairs about column 11, at random, never one that
// would leave a crossing with a single way on or cut the maze in two, until the
// pellets come down into their range. So every maze it makes is one piece, has no
// dead ends and is symmetric by construction; each is checked once more with the
// maze checks before it is returned.
class TMazeGenerator {
 public:
  using TClassGrid = std::array<TTileClass, kLevelCells>;
  static constexpr int kHouseTop = 11;
  static constexpr int kHouseBottom = 14;
  static constexpr int kHouseLeft = 9;
  static constexpr int kHouseRight = 13;

  // Base: the classes of the maze as it is (the ghost house, the margin column 0
  // and the cells to keep are taken from it); StartCell: the player's start cell.
  TMazeGenerator(TMazeGeneratorOptions options, const TClassGrid& base, int startCell);

  // Why these options or this start cannot give a maze; nothing when they can.
  std::optional<std::string> Refusal() const;

  // The maze of one attempt (0, 1, ...) of the options' seed; nothing when that
  // attempt's maze breaks a rule (a pellet count out of range, a corridor too long,
  // a kept cell in the way), so that the caller tries the next one.
  std::optional<TClassGrid> Attempt(int attempt) const;

  const TMazeGeneratorOptions& Options() const { return options_; }

  // The seed of attempt Attempt of Seed: attempts of one seed are independent mazes.
  static uint64_t AttemptSeed(uint64_t seed, int attempt);
  // Whether Classes passes the maze checks without an error and holds the options'
  // rules (pellet range, power pellets, dead ends, longest corridor).
  bool Holds(const TClassGrid& classes) const;

 private:
  TMazeGeneratorOptions options_;
  TClassGrid base_;
  int startCell_;
};

}  // namespace korvix
