#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/data_file_values.h"
#include "model/free_space.h"

namespace korvix {

class TMemINIHexFile;
class TiNESImage;

// Every key a data file has, for messages that name the key behind a value.
enum class TLayoutKey {
  // The nine named bytes, in the order the data file lists them.
  LevelPointers,
  StartStage,
  StartingLives,
  ASMHackInstallOffset,
  StartingScore,
  StartingPosX,
  StartingPosY,
  PalettePointer,
  TitlePalettePointer,
  // The other values of section General.
  ASMHackCodeSize,
  ASMHackJSR,
  ASMHackPalLoc,
  NumberOfLevels,
  MirrorColumnSum,
  TileClasses,
  LevelRAM,
  // Section FreeSpace.
  NumberOfFreeSpace,
  // Section Mapper.
  MapperNum,
  PRGSize,
  CHRSize,
  Vertical,
};

// A data file read once: where the game keeps its mazes, palettes, start and starting
// values, the free space saving may fill, the header it must have, the signature that
// recognises it and how it classes its tiles. This is the one place that knows the
// data file's sections and keys; the game model, its checks, the play copy and both
// front ends read the typed fields.
//
// Reading follows the data file's rules: a missing key counts as 0 (hexadecimal and
// decimal alike), the Mapper values as their defaults (0, 2, 1, 0), MirrorColumnSum as
// 21; a hexadecimal value that does not convert throws EConvertError naming its key.
class TGameLayout {
 public:
  // One key of section Tiles: the class code (0 wall .. 5 tunnel, the codes of a
  // ROM's tile-class table) and the comma-separated hexadecimal tile numbers.
  struct TTileList {
    int ClassCode = 0;
    std::string Key;
    std::string Tiles;
  };
  // The header the data file describes.
  struct TMapper {
    int32_t MapperNum = 0;
    int32_t PRGSize = 2;
    int32_t CHRSize = 1;
    int32_t Vertical = 0;
  };
  // Four bytes expected at a file offset of the ROM (section AutoCheck).
  struct TSignature {
    int64_t Location = 0;
    std::array<uint8_t, 4> Bytes{};
  };
  static constexpr int kNamedByteCount = 9;
  // Data files list a handful of ranges; a count beyond this is a broken file,
  // refused before anything is allocated or read for it.
  static constexpr int kMaxFreeSpaces = 1024;

  // Reads every section. label names the data file in messages ("data file" when
  // empty). Besides the conversion errors, ERangeError for NumberOfLevels outside
  // 0..255, MirrorColumnSum outside 0..42 and NumberOfFreeSpace outside 0..1024.
  static TGameLayout Read(const TMemINIHexFile& dataFile, const std::string& label = {});
  static TGameLayout FromText(std::string_view text, const std::string& label = {});
  // Only the signature, for recognising a ROM among many data files.
  static TSignature ReadSignature(const TMemINIHexFile& dataFile);
  // Only the tile classes: the ROM table's offset and the Tiles section.
  static TGameLayout ReadTileClasses(const TMemINIHexFile& dataFile);

  // The data file's key for Key ("LevelPointers"), and a free-space range's
  // ("FreeSpace2Offset", "FreeSpace2EndOffset").
  static std::string_view KeyName(TLayoutKey key);
  static std::string FreeSpaceKey(int index, bool end);

  // The nine named bytes' file offsets.
  int32_t LevelPointers = 0;
  int32_t StartStage = 0;
  int32_t StartingLives = 0;
  int32_t ASMHackInstallOffset = 0;
  int32_t StartingScore = 0;
  int32_t StartingPosX = 0;
  int32_t StartingPosY = 0;
  int32_t PalettePointer = 0;
  int32_t TitlePalettePointer = 0;
  // The palette routine, the maze count and mirror painting.
  TDataFileValues Values;
  // The free space ranges in the order of the data file.
  std::vector<TFreeSpace> FreeSpaces;
  TMapper Mapper;
  TSignature Signature;
  // The ROM's tile-class table (key TileClasses): its offset when the key is there,
  // or the conversion error's text when its value is not a number (reported when
  // the classes are read, so that the game still opens).
  std::optional<int64_t> TileClassTable;
  std::string TileClassTableProblem;
  // The console RAM address (0..7FF) where the game keeps the level it shows (key
  // LevelRAM), or -1 when the data file names none or a value that is no such address.
  int32_t LevelRAM = -1;
  // Section Tiles: whether it is there, and the keys it gives, in class order.
  bool HasTilesSection = false;
  std::vector<TTileList> TileLists;

  // The named bytes in data file order, each with its key.
  std::array<std::pair<TLayoutKey, int32_t>, kNamedByteCount> NamedBytes() const;
  // The offset of a named byte (Key one of the nine).
  int32_t NamedByte(TLayoutKey key) const;
  // The offset of level index's own sub-palette in the per-level palette table.
  int64_t OwnPaletteOffset(int index) const;
  // True when image is an iNES file whose mapper, PRG and CHR counts are Mapper's.
  bool MapperMatches(const TiNESImage& image) const;
  // The 16 header bytes Mapper describes.
  std::array<uint8_t, 16> Header() const;
};

}  // namespace korvix
