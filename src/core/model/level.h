#pragma once

#include <array>
#include <cstdint>

#include "model/level_packer.h"

namespace korvix {

// One maze: 22 columns by 27 rows of tile numbers, cell = row x 22 + column.
class TLevel {
 public:
  TLevel() = default;
  explicit TLevel(uint8_t index) : Index(index) {}

  // Cells outside 0..593 read as 0; writes to them are ignored.
  uint8_t GetTile(int pos) const;
  void SetTile(int pos, uint8_t tile);

  // CRC-32 of the 594 cells in cell order; equal mazes have equal checksums.
  uint32_t Checksum() const;
  // Every cell becomes tile masked to its tile number (kTileMask).
  void Fill(uint8_t tile);
  // Number of cells holding a pellet (tile 3).
  int PelletCount() const;
  // Clears column 0 of every row; true when a cell changed.
  bool Indent();
  // Stamps the 5 x 4 ghost trap at rows 11..14, columns 9..13; true when a cell changed.
  bool CreateGhostTrap();

  // The level's number counted from 0, equal to its position in the level list.
  uint8_t Index = 0;
  std::array<uint8_t, kLevelCells> Tiles{};
  // Bytes the packed form occupies at the place the level's pointer names.
  int32_t PackedSize = 0;
};

}  // namespace korvix
