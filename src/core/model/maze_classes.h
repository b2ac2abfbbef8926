#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/level_packer.h"
#include "model/tile_class.h"

namespace korvix {

// A maze as the player sees it: the class of each of its 22 x 27 cells (wall, path,
// pellet, power pellet, door, tunnel), without the tiles that draw them. The wall
// tiler turns it into tiles; the text form writes it down.
class TMazeClasses {
 public:
  // Every cell a path.
  TMazeClasses() { cells_.fill(TTileClass::Path); }

  // Each cell's class looked up by its tile number.
  static TMazeClasses FromTiles(std::span<const uint8_t, kLevelCells> cells,
                                const std::array<TTileClass, 256>& classOf);

  static constexpr bool Inside(int column, int row) {
    return column >= 0 && column < kLevelColumns && row >= 0 && row < kLevelRows;
  }
  // Column and row must lie inside the maze.
  TTileClass At(int column, int row) const { return cells_[row * kLevelColumns + column]; }
  void Set(int column, int row, TTileClass cls) { cells_[row * kLevelColumns + column] = cls; }
  TTileClass Cell(int pos) const { return cells_[pos]; }
  void SetCell(int pos, TTileClass cls) { cells_[pos] = cls; }
  std::span<const TTileClass, kLevelCells> Cells() const { return cells_; }

  friend bool operator==(const TMazeClasses&, const TMazeClasses&) = default;

 private:
  std::array<TTileClass, kLevelCells> cells_{};
};

}  // namespace korvix
