#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/maze_geometry.h"

namespace korvix {

// Packs 594 cells into the game's run-length stream: one byte per run of up to four
// equal tiles (bits 7..6 the run length minus 1, bits 5..0 the tile), every row
// starting a new byte. Cells keep only their low 6 bits. The result has 162 to 594 bytes.
std::vector<uint8_t> PackLevelCells(std::span<const uint8_t> cells);

// Unpacks a stream into 594 cells (cells beyond 593 of the final run are dropped)
// and returns the number of stream bytes read. Returns 0 when the stream ends
// before all 594 cells are filled; the cells read so far are set, the rest are 0.
size_t DecodeLevelStream(std::span<const uint8_t> stream, std::span<uint8_t, kLevelCells> cells);

}  // namespace korvix
