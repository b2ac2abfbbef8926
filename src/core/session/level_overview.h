#pragma once

#include <cstdint>
#include <vector>

#include "model/maze_geometry.h"
#include "rom/bitmap32.h"

namespace korvix {

class TROMData;

// The small pictures of every level of a game, in order, that the level overview
// shows: each maze in its own colours at half its size (88 x 108, every picture pixel
// the mean of a 2 x 2 block), and for each level the first earlier level with the
// same maze, which the saved ROM stores as one copy. Update redraws only the
// pictures whose cells, colours or tile graphics changed since the last one.
class TLevelOverview {
 public:
  static constexpr int kDivisor = 2;
  static constexpr int kWidth = kMazeWidth / kDivisor;
  static constexpr int kHeight = kMazeHeight / kDivisor;

  // Brings the pictures and marks in line with rom; true when any of them changed.
  // A level whose colours cannot be read is drawn in those of the selected level.
  bool Update(const TROMData& rom);
  // No game: no pictures.
  void Clear() { entries_.clear(); }

  int Count() const { return static_cast<int>(entries_.size()); }
  const TBitmap32& Picture(int index) const { return entries_.at(index).Picture; }
  // The index of the first earlier level whose cells are all equal, or -1.
  int SharedWith(int index) const { return entries_.at(index).SharedWith; }

  // The maze bitmap at half its size, each pixel the mean of its 2 x 2 block.
  static TBitmap32 Shrink(const TBitmap32& maze);

 private:
  struct TEntry {
    TBitmap32 Picture;
    int SharedWith = -1;
    uint64_t Key = 0;  // what the picture was drawn from
    bool Drawn = false;
  };
  std::vector<TEntry> entries_;
};

}  // namespace korvix
