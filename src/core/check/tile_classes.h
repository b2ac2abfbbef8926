#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "model/tile_class.h"

namespace korvix {

class TGameLayout;
class TMemINIHexFile;

// The class of each of the 256 tile numbers, and where it came from. The maze
// checks need to know which cells the player can walk on; a data file tells that
// either through a 64-byte table in the ROM (key TileClasses of section General) or
// through a section Tiles listing the tile numbers of each class. Without either,
// only tile 3 is known (as a pellet) and the checks that need the walls say so.
class TTileClasses {
 public:
  enum class TSource {
    RomTable,      // the ROM's table named by [General] TileClasses
    TilesSection,  // the data file's [Tiles] section
    PelletOnly,    // nothing given: tile 3 is a pellet, the rest unknown
  };
  static constexpr int kTableSize = 64;

  // Only tile 3, as a pellet; every other tile counts as a wall.
  TTileClasses();

  // Byte i of the table is the class code of tile i; tiles 64..255 are walls.
  static TTileClasses FromTable(std::span<const uint8_t, kTableSize> table, int64_t offset);
  // Keys Path, Pellet, PowerPellet, Wall, Door and Tunnel of section Tiles, each a
  // comma-separated list of hexadecimal tile numbers; tiles not listed are walls,
  // except tile 3, which is the pellet when no key lists a pellet tile or tile 3.
  // EConvertError names the key and the text that is not a tile number.
  static TTileClasses FromTilesSection(const TMemINIHexFile& dataFile);
  static TTileClasses FromTilesSection(const TGameLayout& layout);
  // The ROM's table when the data file names one, else the Tiles section when there
  // is one, else PelletOnly. A table that does not lie whole inside the image raises
  // ERangeError naming Label (the data file) and the offset.
  static TTileClasses Read(const TMemINIHexFile& dataFile, std::span<const uint8_t> image,
                           const std::string& label);
  // The same from a data file read already (a value of TileClasses that did not
  // convert raises its EConvertError here).
  static TTileClasses Read(const TGameLayout& layout, std::span<const uint8_t> image,
                           const std::string& label);

  TTileClass Of(uint8_t tile) const { return classes_[tile]; }
  // The class of every tile number, indexed by tile.
  const std::array<TTileClass, 256>& Table() const { return classes_; }
  // Path, pellet, power pellet and tunnel cells can be walked on.
  bool Walkable(uint8_t tile) const;
  bool IsPellet(uint8_t tile) const;

  TSource Source() const { return source_; }
  // False for PelletOnly: walls, paths and tunnels are unknown.
  bool Complete() const { return source_ != TSource::PelletOnly; }
  // Where the classes came from, for reports ("the ROM's tile-class table at 7F40").
  std::string SourceText() const;

 private:
  std::array<TTileClass, 256> classes_{};
  TSource source_ = TSource::PelletOnly;
  int64_t tableOffset_ = -1;
};

}  // namespace korvix
