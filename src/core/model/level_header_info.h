#pragma once

#include <string>

namespace korvix {

// The four texts of a level file. Each holds single-byte characters (Latin-1), at
// most 255 of them; the user interface converts to and from its own strings.
struct TLevelHeaderInfo {
  std::string Name;
  std::string Description;
  std::string Author;
  std::string Homepage;

  friend bool operator==(const TLevelHeaderInfo&, const TLevelHeaderInfo&) = default;
};

}  // namespace korvix
