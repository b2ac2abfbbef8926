#pragma once

#include <cstdint>

namespace korvix {

// What a background tile is to the player. The values are the codes of the ROM's
// tile-class table; any other code reads as a wall.
enum class TTileClass : uint8_t {
  Wall = 0,
  Path = 1,  // walkable, nothing to eat
  Pellet = 2,
  PowerPellet = 3,
  Door = 4,    // the ghost-house door: the player cannot pass it
  Tunnel = 5,  // walkable; a row whose first and last maze cells are tunnels wraps
};

}  // namespace korvix
