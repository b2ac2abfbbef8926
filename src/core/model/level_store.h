#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/packing_space.h"

namespace korvix {

class TiNESImage;
class TLevelList;
class TFreeSpaceList;

// Where the mazes of a game live in its ROM: a table of two-byte pointers (base
// 0x8000, read in the 16 KB bank that holds each pointer) to run-length packed
// streams, and the free-space ranges that saving may fill.
class TLevelStore {
 public:
  static constexpr int64_t kPointerBase = 0x8000;

  // What packing would make of the image. The image itself is never touched: the
  // caller applies Bytes and PackedSizes only when Fits is true, so a failure leaves
  // the image and every level exactly as they were.
  struct TPackResult {
    bool Fits = false;
    std::vector<uint8_t> Bytes;        // the whole image after packing (when Fits)
    std::vector<int32_t> PackedSizes;  // per level (when Fits)
    int FailedLevel = -1;              // the level that found no room
    int FailedSize = 0;                // its packed size in bytes
    TPackingSpace Space;               // what the mazes need and what they found
  };

  // Fills every level's cells and PackedSize from the stream its pointer names.
  // ERangeError, naming the level and the offset, when a stream starts outside the
  // image or runs off its end; label names the data file in the message.
  static void Decode(const TiNESImage& image, int64_t levelPointers, TLevelList& levels,
                     const std::string& label);

  // Wipes the old packed mazes to 0xFF, lets mazes with equal cells share one copy,
  // places each remaining copy first-fit in the free space (ranges in order, lowest
  // offset in a range) and rewrites the pointer table. A maze is only placed inside
  // the 16 KB bank of its own pointer, since a pointer can only address that bank:
  // the part of a range outside that bank is not used.
  static TPackResult Pack(const TiNESImage& image, int64_t levelPointers, const TLevelList& levels,
                          const TFreeSpaceList& freeSpaces);

  // How much room the mazes need and what packing could give them, by Pack's own
  // rules (see TPackingSpace): Pack's Space, the image not touched. Fits is what Pack
  // reports, and Missing is above 0 exactly when Pack fails.
  static TPackingSpace Space(const TiNESImage& image, int64_t levelPointers,
                             const TLevelList& levels, const TFreeSpaceList& freeSpaces);

  // How many times Pack (and so Space) has run in this process: what a caller that
  // should pack once per command can be measured by.
  static uint64_t PackRuns();

  // The file offset that level index's pointer names.
  static int64_t LevelOffset(const TiNESImage& image, int64_t levelPointers, int index);
};

}  // namespace korvix
