/*
 * Converts between a flat list of cells and the run-length stream: the packer extends the last
 * byte written, and the decoder expands each byte in turn.
 */
#include "model/level_packer.h"

#include <algorithm>

namespace korvix {

std::vector<uint8_t> PackLevelCells(std::span<const uint8_t> cells) {
  std::vector<uint8_t> out;
  out.reserve(kLevelCells);
  for (int row = 0; row < kLevelRows; ++row) {
    for (int col = 0; col < kLevelColumns; ++col) {
      const size_t pos = static_cast<size_t>(row * kLevelColumns + col);
      const uint8_t tile = pos < cells.size() ? (cells[pos] & kTileMask) : 0;
      // Five 3s in a row become C3 and then a new 03, because C0 and above already means four
      // cells. The column test also keeps back() off an empty vector.
      if (col != 0 && (out.back() & kTileMask) == tile && out.back() < 0xC0) {
        out.back() += 0x40;
      } else {
        out.push_back(tile);
      }
    }
  }
  return out;
}

size_t DecodeLevelStream(std::span<const uint8_t> stream, std::span<uint8_t, kLevelCells> cells) {
  std::fill(cells.begin(), cells.end(), 0);
  size_t cell = 0;
  size_t position = 0;
  while (cell < static_cast<size_t>(kLevelCells)) {
    if (position >= stream.size()) return 0;
    const uint8_t b = stream[position++];
    const size_t count = (b >> 6) + 1u;
    const uint8_t tile = b & kTileMask;
    for (size_t i = 0; i < count && cell + i < static_cast<size_t>(kLevelCells); ++i) {
      cells[cell + i] = tile;
    }
    // The full count is added even when the run was cut, so cell may pass 594, which still ends
    // the loop.
    cell += count;
  }
  return position;
}

}  // namespace korvix
