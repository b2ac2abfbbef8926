/*
 * Builds the class of all 256 tile numbers from one of three sources: a 64-byte table in the ROM
 * image, lists of hexadecimal tile numbers from the data file, or a fallback where tile 3 alone is
 * known. Read picks the source in that order. The builders first fill the whole array with Wall,
 * so a tile nobody mentions blocks the player. A malformed tile number or a table outside the
 * image throws, so the caller gets no half-filled object. The queries then index the array by
 * tile.
 */
#include "check/tile_classes.h"

#include <cstdio>
#include <string_view>

#include "model/game_layout.h"
#include "rom/errors.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

constexpr uint8_t kPelletTile = 3;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// One tile number written in hexadecimal without prefix, 00..FF.
uint8_t ParseTile(std::string_view item, std::string_view key) {
  const std::string_view text = Trim(item);
  unsigned value = 0;
  // The length is judged after trimming, so " 1F " passes and gives 1 * 16 + 15 = 31, while "01F"
  // is refused. Two digits at most keep the value within 255, so the cast at the end loses
  // nothing.
  bool ok = !text.empty() && text.size() <= 2;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      ok = false;
      break;
    }
    value = value * 16 + digit;
  }
  if (!ok) {
    throw EConvertError("'" + std::string(text) + "' is not a tile number (key " +
                        std::string(key) + " of section Tiles)");
  }
  return static_cast<uint8_t>(value);
}

}  // namespace

// source_ keeps its initial PelletOnly, which is what makes Complete() false.
TTileClasses::TTileClasses() {
  classes_.fill(TTileClass::Wall);
  classes_[kPelletTile] = TTileClass::Pellet;
}

TTileClasses TTileClasses::FromTable(std::span<const uint8_t, kTableSize> table, int64_t offset) {
  TTileClasses result;
  result.classes_.fill(TTileClass::Wall);
  for (int i = 0; i < kTableSize; ++i) {
    const uint8_t code = table[i];
    // A byte above the code of Tunnel becomes Wall, so a stray byte makes its tile impassable
    // instead of yielding an enum value the queries do not handle.
    result.classes_[i] = code <= static_cast<uint8_t>(TTileClass::Tunnel)
                             ? static_cast<TTileClass>(code)
                             : TTileClass::Wall;
  }
  result.source_ = TSource::RomTable;
  result.tableOffset_ = offset;
  return result;
}

TTileClasses TTileClasses::FromTilesSection(const TMemINIHexFile& dataFile) {
  return FromTilesSection(TGameLayout::ReadTileClasses(dataFile));
}

TTileClasses TTileClasses::FromTilesSection(const TGameLayout& layout) {
  TTileClasses result;
  result.classes_.fill(TTileClass::Wall);
  bool pelletsNamed = false;
  bool pelletTileNamed = false;
  for (const TGameLayout::TTileList& entry : layout.TileLists) {
    const TTileClass cls = static_cast<TTileClass>(entry.ClassCode);
    std::string_view rest = entry.Tiles;
    // A blank list or a trailing comma ends the loop quietly: "3," gives tile 3. An empty item
    // between commas, as in "3,,4", reaches ParseTile and throws.
    while (!Trim(rest).empty()) {
      const size_t comma = rest.find(',');
      const uint8_t tile = ParseTile(rest.substr(0, comma), entry.Key);
      // A tile listed twice takes the class of its last listing, in the order of TileLists.
      result.classes_[tile] = cls;
      if (cls == TTileClass::Pellet) pelletsNamed = true;
      if (tile == kPelletTile) pelletTileNamed = true;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  // Tile 3 is the pellet whenever the data file says nothing about it: a section that
  // lists no pellet tiles (no Pellet key, or an empty one) keeps tile 3 as the pellet
  // rather than making it a wall. A section that names its own pellet tiles, or gives
  // tile 3 a class under any key (Wall included), is taken as written.
  if (!pelletsNamed && !pelletTileNamed) result.classes_[kPelletTile] = TTileClass::Pellet;
  result.source_ = TSource::TilesSection;
  return result;
}

TTileClasses TTileClasses::Read(const TMemINIHexFile& dataFile, std::span<const uint8_t> image,
                                const std::string& label) {
  return Read(TGameLayout::ReadTileClasses(dataFile), image, label);
}

TTileClasses TTileClasses::Read(const TGameLayout& layout, std::span<const uint8_t> image,
                                const std::string& label) {
  // Tested before the other sources, so a table key with a bad value is reported rather than
  // passed over in favour of the Tiles section.
  if (!layout.TileClassTableProblem.empty()) throw EConvertError(layout.TileClassTableProblem);
  if (layout.TileClassTable) {
    const int64_t offset = *layout.TileClassTable;
    // The whole table must fit: in an image of 8000 hex bytes, offset 7FC0 is the last one
    // accepted, as 7FC0 + 40 = 8000.
    if (offset + kTableSize > static_cast<int64_t>(image.size())) {
      char text[32];
      std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(offset));
      throw ERangeError(label + ": the tile-class table (key " +
                        std::string(TGameLayout::KeyName(TLayoutKey::TileClasses)) + ", offset " +
                        text + ") does not lie inside the ROM");
    }
    // first<kTableSize>() gives the fixed-size span FromTable asks for; the test above guarantees
    // that enough bytes remain.
    return FromTable(image.subspan(static_cast<size_t>(offset)).first<kTableSize>(), offset);
  }
  if (layout.HasTilesSection) return FromTilesSection(layout);
  return TTileClasses();
}

// Door is left out, so a door tile stops the player just as a wall does.
bool TTileClasses::Walkable(uint8_t tile) const {
  const TTileClass cls = classes_[tile];
  return cls == TTileClass::Path || cls == TTileClass::Pellet || cls == TTileClass::PowerPellet ||
         cls == TTileClass::Tunnel;
}

bool TTileClasses::IsPellet(uint8_t tile) const {
  const TTileClass cls = classes_[tile];
  return cls == TTileClass::Pellet || cls == TTileClass::PowerPellet;
}

std::string TTileClasses::SourceText() const {
  switch (source_) {
    case TSource::RomTable: {
      char text[16];
      std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(tableOffset_));
      return std::string("the ROM's tile-class table at ") + text;
    }
    case TSource::TilesSection:
      return "the data file's Tiles section";
    case TSource::PelletOnly:
      break;
  }
  return "no tile classes (only tile 3 is known, as a pellet)";
}

}  // namespace korvix
