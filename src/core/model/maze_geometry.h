#pragma once

#include <cstdint>

namespace korvix {

// The maze's grid and what a cell, a palette and the start hold, in one place: every
// part of the program that lays out cells, masks tiles or places palettes reads them
// from here.

// A maze is 22 columns by 27 rows of cells, row-major: cell = row x 22 + column.
inline constexpr int kLevelColumns = 22;
inline constexpr int kLevelRows = 27;
inline constexpr int kLevelCells = kLevelColumns * kLevelRows;  // 594

// A cell holds a tile number in its low 6 bits: 64 maze tiles.
inline constexpr uint8_t kTileMask = 0x3F;
inline constexpr int kMazeTileCount = kTileMask + 1;

// A tile is 8 x 8 pixels, so the maze bitmap is 176 x 216.
inline constexpr int kTilePixels = 8;
inline constexpr int kMazeWidth = kLevelColumns * kTilePixels;  // 176
inline constexpr int kMazeHeight = kLevelRows * kTilePixels;    // 216

// A palette block is 8 sub-palettes of 4 NES colour indices; entry Idx of sub-palette
// Pal is byte 4 Pal + Idx. Sub-palette 0 of the level palette is each level's own.
inline constexpr int kSubPaletteSize = 4;
inline constexpr int kSubPalettes = 8;
inline constexpr int kPaletteSize = kSubPaletteSize * kSubPalettes;  // 32

// The starting score is six digits, the leftmost first.
inline constexpr int kScoreDigits = 6;

// The game stores the vertical start 16 pixels below the maze row it shows it on.
inline constexpr int kStartYBias = 16;

}  // namespace korvix
