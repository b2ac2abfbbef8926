#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/maze_geometry.h"

namespace korvix {

// The program-wide tile mirror table: when tile T is painted with mirror painting
// on, the mirrored cell of the row receives MirrorOf[T]. Kept in MirrorSetup.ini,
// section "Mirror", keys "0" to "63"; independent of any opened ROM.
class TMirrorConfiguration {
 public:
  static constexpr int kTileCount = kMazeTileCount;

  // Stores fileName (the target of Save) and loads the table from it at once.
  explicit TMirrorConfiguration(std::string fileName);

  const std::string& FileName() const { return fileName_; }

  // Entry T becomes the value of key T in section "Mirror": decimal, "$" or "0x"
  // hexadecimal, of which the low 8 bits count (300 gives 44). A missing file,
  // section or key, a text that is no number, and a partner above 63 (one that no
  // maze cell can hold) all give the tile's own number. A file that exists but
  // cannot be read raises EFileError and leaves the table unchanged.
  void LoadFromFile(const std::string& fileName);
  // Rewrites keys "0" to "63" of section "Mirror" in decimal, in place or added,
  // keeping every other section and key of the file. EFileError naming the path
  // when the file cannot be read or written; the table is unchanged either way.
  void SaveToFile(const std::string& fileName) const;
  void Save() const { SaveToFile(fileName_); }

  // Read and written directly by their users (the mirror editor writes entries).
  std::array<uint8_t, kTileCount> MirrorOf{};

  // The partner to paint for tile, always a tile number 0..63: the table's entry
  // when it is one, otherwise tile itself (an entry above 63 can only come from a
  // direct write). Only the low 6 bits of `tile` count.
  uint8_t PartnerOf(uint8_t tile) const;

 private:
  std::string fileName_;
};

}  // namespace korvix
