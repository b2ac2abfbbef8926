#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/maze_figures.h"
#include "check/tile_classes.h"
#include "generate/maze_generator_options.h"
#include "model/level_list.h"
#include "model/level_packer.h"
#include "model/packing_space.h"
#include "model/wall_tiler.h"

namespace korvix {

class TROMData;

// A maze made for one level of a game, with what it is made of.
struct TGeneratedMaze {
  int Level = 0;  // counted from 0
  uint64_t Seed = 0;
  // The attempts of the seed it took (1 when the first attempt's maze held).
  int Attempts = 0;
  std::array<uint8_t, kLevelCells> Tiles{};
  TMazeFigures Figures;
  // Its packed size, and the room the free space leaves it beside the other levels.
  int PackedSize = 0;
  int64_t Room = 0;
  // The packer's dry run with this maze in place.
  TPackingSpace Space;
};

// What generating gave: a maze per level asked for, or why there is none.
struct [[nodiscard]] TGenerateResult {
  std::vector<TGeneratedMaze> Mazes;
  // Empty when every level asked for got a maze.
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

// Makes new mazes for the levels of an opened game: the generator lays out the classes
// (see TMazeGenerator), the game's wall tiler gives them the game's own tiles, and a
// maze is taken only when every wall's context is one the tiler learned from the game's
// mazes (no guessed tile), the maze checks find no error in it, and the game's mazes
// still fit into the free space with it, measured by the packer's dry run. Otherwise
// the next attempt of the seed is tried, up to kAttempts.
class TLevelGenerator {
 public:
  static constexpr int kAttempts = 64;

  // Learns the tiler from the game's mazes as they are now (ERangeError from a tile
  // class table outside the ROM).
  explicit TLevelGenerator(const TROMData& rom);

  // Why this game cannot have generated mazes (no tile classes); nothing when it can.
  std::optional<std::string> Refusal() const;
  // The default options for this game: the mirror axis of its data file.
  TMazeGeneratorOptions DefaultOptions() const;

  // A new maze for Level (from 0) with the options; the cells marked Keep keep the
  // level's tiles.
  TGenerateResult Generate(int level, const TMazeGeneratorOptions& options) const;
  // A new maze for every level, all different: level i gets seed Seed + i (or the
  // attempts after it when its maze equals an earlier level's). Keep is not used.
  TGenerateResult GenerateAll(const TMazeGeneratorOptions& options) const;

 private:
  // Level `level`'s maze with the others as in `mazes` (every level's cells).
  TGenerateResult Make(int level, const TMazeGeneratorOptions& options,
                       const std::vector<std::array<uint8_t, kLevelCells>>& mazes,
                       bool distinct) const;
  // The game's levels with `mazes` as their cells and their packed sizes as they are,
  // for measuring the packing space.
  TLevelList LevelsOf(const std::vector<std::array<uint8_t, kLevelCells>>& mazes) const;

  const TROMData& rom_;
  TTileClasses classes_;
  std::optional<TWallTiler> tiler_;
  int startCell_ = -1;
  int mirrorColumnSum_ = 22;
};

}  // namespace korvix
