/*
 * Packs the edited game into an in-memory ROM that begins at a chosen level, and supplies the
 * palette bytes and the level's RAM address for running it.
 */
#include "console/play_copy.h"

#include <algorithm>
#include <string>

#include "model/rom_data.h"
#include "rom/errors.h"

namespace korvix {

TPlayCopy TPlayCopy::Make(const TROMData& game, int level, std::span<const uint8_t> routine) {
  if (level < 0 || level >= game.LevelCount()) {
    throw ERangeError("Level " + std::to_string(level + 1) + " does not exist.");
  }
  TWrittenImage written = game.WriteOut(routine, level);
  TPlayCopy copy;
  copy.Fits = written.Fits();
  copy.Space = written.Space;
  copy.Result = written.Result;
  copy.ROM = std::move(written.Bytes);
  return copy;
}

int TPlayCopy::LevelAddress(const TROMData& game) {
  return game.Layout().LevelRAM;
}

std::vector<uint8_t> TPlayCopy::Colours(const TROMData& game) {
  std::vector<uint8_t> rgb;
  rgb.reserve(192);
  for (int i = 0; i < 64; ++i) {
    const TColor32 c = game.Colour(i);
    // The casts keep one byte each, so a colour of 0x123456 gives 0x12, 0x34, 0x56, and anything
    // above bit 23 is dropped.
    rgb.push_back(static_cast<uint8_t>(c >> 16));
    rgb.push_back(static_cast<uint8_t>(c >> 8));
    rgb.push_back(static_cast<uint8_t>(c));
  }
  return rgb;
}

}  // namespace korvix
