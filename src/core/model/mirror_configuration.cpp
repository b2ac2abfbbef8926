/*
 * Holds a partner for each maze tile and moves the table to and from one INI section, one key per
 * tile number.
 */
#include "model/mirror_configuration.h"

#include <utility>

#include "model/maze_geometry.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

constexpr const char* kSection = "Mirror";

}  // namespace

TMirrorConfiguration::TMirrorConfiguration(std::string fileName) : fileName_(std::move(fileName)) {
  for (int t = 0; t < kTileCount; ++t) MirrorOf[t] = static_cast<uint8_t>(t);
  LoadFromFile(fileName_);
}

void TMirrorConfiguration::LoadFromFile(const std::string& fileName) {
  const TMemINIHexFile ini(fileName);
  for (int t = 0; t < kTileCount; ++t) {
    // The cast precedes the range check, so 320 becomes 64, fails the check and yields the tile's
    // own number.
    const auto partner = static_cast<uint8_t>(ini.ReadInteger(kSection, std::to_string(t), t));
    MirrorOf[t] = partner < kTileCount ? partner : static_cast<uint8_t>(t);
  }
}

void TMirrorConfiguration::SaveToFile(const std::string& fileName) const {
  // Loading the existing file first is what preserves its other sections and keys.
  TMemINIHexFile ini(fileName);
  for (int t = 0; t < kTileCount; ++t) {
    ini.WriteInteger(kSection, std::to_string(t), MirrorOf[t]);
  }
  ini.SaveToFile(fileName);
}

uint8_t TMirrorConfiguration::PartnerOf(uint8_t tile) const {
  // Masking keeps the index inside the table: tile 70 reads entry 6.
  const uint8_t index = tile & kTileMask;
  return MirrorOf[index] < kTileCount ? MirrorOf[index] : index;
}

}  // namespace korvix
