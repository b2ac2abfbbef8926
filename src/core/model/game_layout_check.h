#pragma once

#include <string>

namespace korvix {

class TGameLayout;
class TiNESImage;

// Checks every place that a data file and the ROM's pointers name against the
// image before a game is read: the nine named bytes, the maze pointer table (which
// must stay in one 16 KB bank), the six score digits, both palette blocks, the
// per-level palette table and the palette routine, the tile graphics and the free
// space ranges. The first place outside the image throws ERangeError naming the
// data file key (or what it points to) and the offset.
class TGameLayoutCheck {
 public:
  // dataFileName only labels the messages.
  static void Check(const TiNESImage& image, const std::string& dataFileName,
                    const TGameLayout& layout);
};

}  // namespace korvix
