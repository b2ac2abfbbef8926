/*
 * Passes each place a layout names, as an offset and a byte count, to one TLayoutCheck that throws
 * at the first that does not fit. Nothing is returned or changed, so coming back normally means
 * that every test passed. The order matters where a later step reads or compares offsets that an
 * earlier one has bounded.
 */
#include "model/game_layout_check.h"

#include "model/game_layout.h"
#include "model/layout_check.h"
#include "model/level_store.h"
#include "model/maze_geometry.h"
#include "model/rom_snapshot.h"
#include "rom/ines_image.h"

namespace korvix {

void TGameLayoutCheck::Check(const TiNESImage& image, const std::string& dataFileName,
                             const TGameLayout& layout) {
  const TLayoutCheck check(image, dataFileName);
  const int64_t levels = layout.Values.NumberOfLevels;
  const auto key = [](TLayoutKey k) { return std::string(TGameLayout::KeyName(k)); };

  // One byte is enough here; entries that start something longer, such as LevelPointers and
  // StartingScore, are required again below with their full length.
  for (const auto& [name, offset] : layout.NamedBytes()) check.Require(key(name), offset, 1);
  const int64_t table = layout.LevelPointers;
  check.Require(
      key(TLayoutKey::LevelPointers) + " (pointer table of " + std::to_string(levels) + " levels)",
      table, 2 * levels);
  // With 16 levels the table takes 32 bytes, so its last byte is at table + 31. Without the - 1, a
  // table ending exactly at a bank's end would be refused.
  if (levels > 0 && TiNESImage::BankStart(table) != TiNESImage::BankStart(table + 2 * levels - 1)) {
    check.Fail(key(TLayoutKey::LevelPointers), "the pointer table at " +
                                                   TLayoutCheck::HexOffset(table) +
                                                   " crosses the end of its 16 KB bank");
  }
  check.Require(key(TLayoutKey::StartingScore) + " (six digits)", layout.StartingScore,
                kScoreDigits);

  for (const TLayoutKey pointerKey :
       {TLayoutKey::PalettePointer, TLayoutKey::TitlePalettePointer}) {
    const int64_t pointer = layout.NamedByte(pointerKey);
    // ReadPointer uses these two bytes in the next step, so they must be known to lie inside
    // first.
    check.Require(key(pointerKey), pointer, 2);
    check.Require(key(pointerKey) + " (32-byte palette block)",
                  image.ReadPointer(pointer, 0, TLevelStore::kPointerBase), kPaletteSize);
  }

  const int64_t install = layout.ASMHackInstallOffset;
  check.Require(key(TLayoutKey::ASMHackInstallOffset) + " + " + key(TLayoutKey::ASMHackPalLoc) +
                    " (per-level palette table of " + std::to_string(levels) + " levels)",
                layout.OwnPaletteOffset(0), kSubPaletteSize * levels);
  check.Require(
      key(TLayoutKey::ASMHackInstallOffset) + " (" + key(TLayoutKey::ASMHackCodeSize) + " bytes)",
      install, layout.Values.ASMHackCodeSize);
  check.Require(key(TLayoutKey::ASMHackJSR) + " (3-byte call)", layout.Values.ASMHackJSR, 3);

  // CHR data follows the header and the PRG banks, so two banks put it at 16 + 2 * 16384 = 32784.
  check.Require("tile graphics (4096 bytes of CHR data)",
                TiNESImage::kHeaderSize + TiNESImage::kPRGBankSize * image.PRGCount(),
                kTileCacheSize);

  for (int n = 0; n < static_cast<int>(layout.FreeSpaces.size()); ++n) {
    const TFreeSpace& range = layout.FreeSpaces[static_cast<size_t>(n)];
    const std::string start = TGameLayout::FreeSpaceKey(n, false);
    const std::string end = TGameLayout::FreeSpaceKey(n, true);
    check.Require(start, range.Offset, 1);
    check.Require(end, range.EndOffset, 1);
    // Equal offsets pass; only an end before its start is refused.
    if (range.EndOffset < range.Offset) {
      check.Fail(end, TLayoutCheck::HexOffset(range.EndOffset) + " lies before " + start + " " +
                          TLayoutCheck::HexOffset(range.Offset));
    }
  }
}

}  // namespace korvix
