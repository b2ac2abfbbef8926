/*
 * Edits and measures one maze in place: single-cell access checks its position, while the
 * whole-maze operations index the cells directly within fixed bounds.
 */
#include "model/level.h"

#include <algorithm>

#include "rom/crc32.h"

namespace korvix {

namespace {

constexpr uint8_t kPellet = 3;
constexpr int kTrapFirstCell = 11 * kLevelColumns + 9;  // 251
constexpr int kTrapColumns = 5;
constexpr int kTrapRows = 4;
constexpr uint8_t kGhostTrap[kTrapRows][kTrapColumns] = {
    {31, 23, 9, 22, 29},
    {17, 0, 0, 0, 17},
    {17, 0, 0, 0, 17},
    {30, 16, 16, 16, 28},
};

bool ValidPos(int pos) {
  return pos >= 0 && pos < kLevelCells;
}

}  // namespace

uint8_t TLevel::GetTile(int pos) const {
  return ValidPos(pos) ? Tiles[pos] : 0;
}

// The tile is stored as given, without the kTileMask cut that Fill applies.
void TLevel::SetTile(int pos, uint8_t tile) {
  if (ValidPos(pos)) Tiles[pos] = tile;
}

uint32_t TLevel::Checksum() const {
  return Crc32(Tiles.data(), Tiles.size());
}

void TLevel::Fill(uint8_t tile) {
  Tiles.fill(tile & kTileMask);
}

// Whole bytes are compared, so a cell with bit 6 or 7 set, such as 0x43, is not counted.
int TLevel::PelletCount() const {
  return static_cast<int>(std::count(Tiles.begin(), Tiles.end(), kPellet));
}

bool TLevel::Indent() {
  bool changed = false;
  for (int row = 0; row < kLevelRows; ++row) {
    uint8_t& cell = Tiles[row * kLevelColumns];
    if (cell != 0) {
      cell = 0;
      changed = true;
    }
  }
  return changed;
}

bool TLevel::CreateGhostTrap() {
  bool changed = false;
  for (int i = 0; i < kTrapRows; ++i) {
    for (int j = 0; j < kTrapColumns; ++j) {
      // The last cell written is 251 + 22 * 3 + 4 = 321, below 594, so no position check is
      // needed.
      uint8_t& cell = Tiles[kTrapFirstCell + kLevelColumns * i + j];
      if (cell != kGhostTrap[i][j]) {
        cell = kGhostTrap[i][j];
        changed = true;
      }
    }
  }
  return changed;
}

}  // namespace korvix
