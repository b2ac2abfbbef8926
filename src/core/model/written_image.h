#pragma once

#include <cstdint>
#include <vector>

#include "model/packing_space.h"
#include "rom/save_result.h"

namespace korvix {

// The image of a game as Save writes it (TROMData::WriteOut): every maze packed and
// placed, the level and title palettes and the start position written. When a maze
// finds no room, Result says so as Save does and Bytes is empty.
struct TWrittenImage {
  TPackingSpace Space;
  TSaveResult Result;
  std::vector<uint8_t> Bytes;
  // Each level's packed size in Bytes (when it fits).
  std::vector<int32_t> PackedSizes;

  bool Fits() const { return Space.Fits; }
};

}  // namespace korvix
