#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace korvix::cartridge {

// Tile art as drawn in the text source: 512 tiles of 8 x 8 pixel values 0..3,
// tiles 0..255 for the background pattern table, 256..511 for the sprites.
inline constexpr int kArtTiles = 512;
using TilePixels = std::array<uint8_t, 64>;
using TileArt = std::array<TilePixels, kArtTiles>;

// Reads blocks of a "tile N name" line and eight rows of eight characters
// ('.' for 0, '1'..'3'); tiles that the file does not draw stay blank.
TileArt ReadTileArt(const std::filesystem::path& file);

// The 8 KB of CHR data in the console's planar format.
std::vector<uint8_t> EncodeChr(const TileArt& art);

// For each maze tile 0..63, the maze tile that shows its left/right mirror
// image; a tile without such a partner is its own.
std::array<uint8_t, 64> MirrorPartners(const TileArt& art);

}  // namespace korvix::cartridge
