#pragma once

#include <string>

namespace korvix {

// The four texts of a level file, as UTF-8. The file holds them in Windows-1252, at
// most 255 characters each (TLevelFile converts both ways).
struct TLevelHeaderInfo {
  std::string Name;
  std::string Description;
  std::string Author;
  std::string Homepage;

  friend bool operator==(const TLevelHeaderInfo&, const TLevelHeaderInfo&) = default;
};

}  // namespace korvix
