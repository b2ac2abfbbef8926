/*
 * Proves that the places a data file names lie inside the image before the game is read from them.
 * Check works through the layout in dependency order: the named offsets come first, then the
 * tables and blocks reached from them, then tile graphics and free space. TLayoutCheck does the
 * range test and throws, so the first bad place ends the whole check and later steps can rely on
 * the earlier ones.
 */
#include "model/game_layout_check.h"

#include "model/free_space.h"
#include "model/free_space_list.h"
#include "model/layout_check.h"
#include "model/level_store.h"
#include "model/rom_snapshot.h"
#include "rom/byte_property_list.h"
#include "rom/ines_image.h"

namespace korvix {

namespace {

constexpr int kScoreDigits = 6;
constexpr int kSubPaletteSize = 4;

// The nine named bytes, in the order the data file lists them.
constexpr const char* kPropertyKeys[] = {
    "LevelPointers", "StartStage",   "StartingLives",  "ASMHackInstallOffset", "StartingScore",
    "StartingPosX",  "StartingPosY", "PalettePointer", "TitlePalettePointer",
};

}  // namespace

void TGameLayoutCheck::Check(const TiNESImage& Image, const std::string& DataFileName,
                             const T1BytePropertyList& Properties, const TDataFileValues& Values,
                             const TFreeSpaceList& FreeSpaces) {
  const TLayoutCheck check(Image, DataFileName);
  // Widened to 64 bits so that the sums and products below are computed in that width.
  const int64_t levels = Values.NumberOfLevels;
  const auto offset = [&Properties](const char* key) -> int64_t {
    return Properties.ByName(key).Offset();
  };

  // One byte each is enough at this point. Keys that stand for longer data are checked again below
  // with their full length.
  for (const char* key : kPropertyKeys) check.Require(key, offset(key), 1);
  const int64_t table = offset("LevelPointers");
  // Two bytes per level: 20 levels need 40 bytes.
  check.Require("LevelPointers (pointer table of " + std::to_string(levels) + " levels)", table,
                2 * levels);
  // The first and last byte of the table must share a bank. For 20 levels the last is table + 39.
  // Without levels there is no last byte, and the formula would point before the table, hence the
  // first condition.
  if (levels > 0 && TiNESImage::BankStart(table) != TiNESImage::BankStart(table + 2 * levels - 1)) {
    check.Fail("LevelPointers", "the pointer table at " + TLayoutCheck::HexOffset(table) +
                                    " crosses the end of its 16 KB bank");
  }
  check.Require("StartingScore (six digits)", offset("StartingScore"), kScoreDigits);

  for (const char* key : {"PalettePointer", "TitlePalettePointer"}) {
    const int64_t pointer = offset(key);
    // Both pointer bytes must be inside the image before ReadPointer uses them to find the block.
    check.Require(key, pointer, 2);
    check.Require(std::string(key) + " (32-byte palette block)",
                  Image.ReadPointer(pointer, 0, TLevelStore::kPointerBase), kPaletteSize);
  }

  const int64_t install = offset("ASMHackInstallOffset");
  // ASMHackPalLoc counts from the install offset, and the table has four bytes per level, so 30
  // levels need 120 bytes.
  check.Require("ASMHackInstallOffset + ASMHackPalLoc (per-level palette table of " +
                    std::to_string(levels) + " levels)",
                install + Values.ASMHackPalLoc, kSubPaletteSize * levels);
  check.Require("ASMHackInstallOffset (ASMHackCodeSize bytes)", install, Values.ASMHackCodeSize);
  // Unlike the palette table, ASMHackJSR is a file offset of its own and is not added to the
  // install offset.
  check.Require("ASMHackJSR (3-byte call)", Values.ASMHackJSR, 3);

  // CHR data follows the header and all PRG banks. With 8 banks it starts at 16 + 8 * 16384 =
  // 131088. An image with no CHR data after them fails here.
  check.Require("tile graphics (4096 bytes of CHR data)",
                TiNESImage::kHeaderSize + TiNESImage::kPRGBankSize * Image.PRGCount(),
                kTileCacheSize);

  for (int n = 0; n < FreeSpaces.Count(); ++n) {
    const TFreeSpace& range = *FreeSpaces.Items(n);
    const std::string key = "FreeSpace" + std::to_string(n);
    // Checking the two ends is enough: once they are known to be in order, everything between them
    // is inside too. Equal offsets pass as a range of one byte.
    check.Require(key + "Offset", range.Offset, 1);
    check.Require(key + "EndOffset", range.EndOffset, 1);
    if (range.EndOffset < range.Offset) {
      check.Fail(key + "EndOffset", TLayoutCheck::HexOffset(range.EndOffset) + " lies before " +
                                        key + "Offset " + TLayoutCheck::HexOffset(range.Offset));
    }
  }
}

}  // namespace korvix
