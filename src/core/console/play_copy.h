#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/packing_space.h"
#include "rom/save_result.h"

namespace korvix {

class TROMData;

// The game as it is being edited, packed into a copy of its ROM in memory for playing:
// the image as Save writes it (TROMData::WriteOut, one packing run), with the palette
// routine installed when missing and the starting stage set so that the game begins
// at one chosen level. The game itself (its image, its mazes, its changed flag and the
// file on disk) is not touched.
class TPlayCopy {
 public:
  // level counts from 0. routine is the palette routine's file content (empty: the
  // image's own routine is kept as it is). When the mazes do not fit, Fits is false and
  // ROM is empty; Space tells what is missing and Result says so as Save would (the
  // level that found no room, its size, the bytes missing). ERangeError for a level
  // that does not exist.
  static TPlayCopy Make(const TROMData& game, int level, std::span<const uint8_t> routine);

  // The game's 64 colours as a palette file's 192 bytes (red, green, blue each), for
  // the core to draw with the editor's own colours.
  static std::vector<uint8_t> Colours(const TROMData& game);
  // The console RAM address of the byte that holds the level being played (from 0),
  // from the data file's key LevelRAM of [General]; -1 without the key, or with an
  // address outside the console's 2 KB of RAM.
  static int LevelAddress(const TROMData& game);

  bool Fits = false;
  TPackingSpace Space;
  TSaveResult Result;
  std::vector<uint8_t> ROM;
};

}  // namespace korvix
