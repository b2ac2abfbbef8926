#pragma once

#include <cstdint>
#include <vector>

namespace korvix::cartridge {

// 64 red, green, blue records of the editor's own default colours.
std::vector<uint8_t> DefaultPaletteFile();

// 64 records computed from a model of the console's composite video signal:
// each colour is a square wave between two of the PPU's output levels, in one
// of twelve phases of the colour carrier, decoded as NTSC YIQ.
std::vector<uint8_t> CompositePaletteFile();

}  // namespace korvix::cartridge
