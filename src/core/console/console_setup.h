#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvix {

// What the helper loads a game with.
struct TConsoleSetup {
  std::string CoreFileName;
  // 192 bytes (64 colours of red, green, blue) the core draws with; empty keeps the
  // core's own colours.
  std::vector<uint8_t> Palette;
  std::vector<std::pair<std::string, std::string>> Options;
};

}  // namespace korvix
