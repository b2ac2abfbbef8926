#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/rom_fixture.h"

namespace korvix::bench {

// Games the benchmarks open, save and patch, built in memory so that every run
// measures the same bytes.
//
// The large game is 255 PRG banks and 2 CHR banks (16 + 255 x 16384 + 2 x 8192 bytes,
// 4 MiB and its header) with 255 levels, every maze one that packs to the full 594
// bytes. A pointer addresses only the 16 KB bank that holds the pointer table, and
// that bank holds at most 25 such mazes, so the 255 levels cycle through 25 different
// ones and the rest share their copies. The data file also lists free space in other
// banks, room for all 255 mazes, which the packer must pass over.
class TLargeGame {
 public:
  static constexpr int kLevels = 255;
  static constexpr int kPRGBanks = 255;
  static constexpr int kCHRBanks = 2;

  // A maze in which every cell differs from its left neighbour, different for every
  // seed 0..63: cell c holds (c + seed) & 0x3F.
  static fixtures::TCells WorstCaseMaze(int seed);

  // The layout of the large game (Image() and DataFileText() give its bytes).
  static fixtures::TGameFixture Fixture();
  // How many different mazes the pointer table's bank holds.
  static int DistinctMazes();

  // The large game's image and data file.
  static std::vector<uint8_t> Image();
  static std::string DataFileText();

  // The small game: the 2-bank layout of the fixtures with `levels` different
  // worst-case mazes in its 8 KB of free space.
  static fixtures::TGameFixture SmallFixture(int levels);
};

}  // namespace korvix::bench
