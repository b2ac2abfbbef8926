#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/maze_geometry.h"

namespace korvix {

// A rectangle of maze cells lifted out of a level: what the selection copies, moves
// and pastes. Its text form is one line per row of cells, each cell its tile as two
// hexadecimal digits, separated by spaces ("01 02 3F"), so that it goes through a
// text editor and back.
class TCellBlock {
 public:
  TCellBlock() = default;
  // width x height cells, every one tile.
  TCellBlock(int width, int height, uint8_t tile = 0);

  // The cells of the rectangle (column, row, width, height) of a level's 594 cells,
  // clipped to the maze; an empty block when nothing of it lies inside.
  static TCellBlock Copy(std::span<const uint8_t, kLevelCells> cells, int column, int row,
                         int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  // The tile (low 6 bits) at (x, y) of the block.
  uint8_t At(int x, int y) const { return tiles_[y * width_ + x]; }
  void Set(int x, int y, uint8_t tile) { tiles_[y * width_ + x] = tile & kTileMask; }

  std::string ToText() const;
  // The block a text form describes. Blank lines around it, spaces or tabs between
  // cells and Windows line ends are accepted; anything else (a cell that is not two
  // hexadecimal digits, a tile above 3F, rows of different lengths, no cells, more
  // than a maze's 22 columns or 27 rows) gives no block and error says why.
  static std::optional<TCellBlock> FromText(std::string_view text, std::string& error);

  friend bool operator==(const TCellBlock&, const TCellBlock&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> tiles_;
};

}  // namespace korvix
