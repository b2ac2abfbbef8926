#pragma once

#include <optional>
#include <string>

#include "check/tile_classes.h"
#include "model/wall_tiler.h"

namespace korvix {

class TROMData;

// The wall tiler of an opened game: learned from all of its mazes through the tile
// classes its data file gives. A game whose data file gives no classes has none.
class TGameTiler {
 public:
  // What to add to a data file to get a tiler.
  static constexpr const char* kMissingClasses =
      "The data file gives no tile classes: add the key TileClasses (the ROM's table of "
      "tile classes) to [General], or a section [Tiles]";

  // Nothing when Classes is not complete.
  static std::optional<TWallTiler> Learn(const TROMData& rom, const TTileClasses& classes);
  // With the classes the maze checks read; a table outside the ROM raises ERangeError.
  static std::optional<TWallTiler> Learn(const TROMData& rom);

  // "38 rules from 1123 wall and tunnel cells; 4 contexts widened to 5 x 5, 6 to 7 x 7"
  static std::string Summary(const TTilerFigures& figures);
};

}  // namespace korvix
