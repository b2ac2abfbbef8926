/*
 * Reads a game's data file into a TGameLayout and answers questions from it, such as named
 * offsets, palette positions and the iNES header. Read takes the sections in turn and treats bad
 * values in two ways: counts and the mirror sum outside their range are reported through
 * TLayoutCheck under the file's label, while a bad level RAM address, signature or tile class
 * table only leaves that item unset. ReadSignature and ReadTileClasses can also be called alone,
 * without the checks of the rest.
 */
#include "model/game_layout.h"

#include "model/layout_check.h"
#include "model/maze_geometry.h"
#include "rom/errors.h"
#include "rom/ines_image.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {

namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kFreeSpaceSection = "FreeSpace";
constexpr std::string_view kMapperSection = "Mapper";
constexpr std::string_view kAutoCheck = "AutoCheck";
constexpr std::string_view kTiles = "Tiles";

// Indexed by TLayoutKey.
constexpr std::string_view kKeyNames[] = {
    "LevelPointers",
    "StartStage",
    "StartingLives",
    "ASMHackInstallOffset",
    "StartingScore",
    "StartingPosX",
    "StartingPosY",
    "PalettePointer",
    "TitlePalettePointer",
    "ASMHackCodeSize",
    "ASMHackJSR",
    "ASMHackPalLoc",
    "NumberOfLevels",
    "MirrorColumnSum",
    "TileClasses",
    "LevelRAM",
    "NumberOfFreeSpace",
    "MapperNum",
    "PRGSize",
    "CHRSize",
    "Vertical",
};
// Compares counts only: two names in swapped places would still compile, and KeyName would then
// return the wrong key. A new key needs its name at the position of its enumerator.
static_assert(std::size(kKeyNames) == static_cast<size_t>(TLayoutKey::Vertical) + 1);

// The keys of section Tiles with the class code each gives its tiles.
constexpr std::pair<std::string_view, int> kTileListKeys[] = {
    {"Wall", 0}, {"Path", 1}, {"Pellet", 2}, {"PowerPellet", 3}, {"Door", 4}, {"Tunnel", 5},
};

std::string_view KeyOf(TLayoutKey key) {
  return TGameLayout::KeyName(key);
}

int32_t General(const TMemINIHexFile& ini, TLayoutKey key) {
  return ini.ReadHex(kGeneral, KeyOf(key));
}

int32_t MapperValue(const TMemINIHexFile& ini, TLayoutKey key, int32_t fallback) {
  return ini.ReadNumber(kMapperSection, KeyOf(key), fallback);
}

}  // namespace

std::string_view TGameLayout::KeyName(TLayoutKey key) {
  return kKeyNames[static_cast<size_t>(key)];
}

// Index 0 gives "FreeSpace0Offset" and "FreeSpace0EndOffset".
std::string TGameLayout::FreeSpaceKey(int index, bool end) {
  return "FreeSpace" + std::to_string(index) + (end ? "EndOffset" : "Offset");
}

TGameLayout TGameLayout::FromText(std::string_view text, const std::string& label) {
  return Read(TMemINIHexFile::FromText(text, label), label);
}

TGameLayout TGameLayout::Read(const TMemINIHexFile& dataFile, const std::string& label) {
  const TMemINIHexFile& ini = dataFile;
  TGameLayout layout;
  layout.LevelPointers = General(ini, TLayoutKey::LevelPointers);
  layout.StartStage = General(ini, TLayoutKey::StartStage);
  layout.StartingLives = General(ini, TLayoutKey::StartingLives);
  layout.ASMHackInstallOffset = General(ini, TLayoutKey::ASMHackInstallOffset);
  layout.StartingScore = General(ini, TLayoutKey::StartingScore);
  layout.StartingPosX = General(ini, TLayoutKey::StartingPosX);
  layout.StartingPosY = General(ini, TLayoutKey::StartingPosY);
  layout.PalettePointer = General(ini, TLayoutKey::PalettePointer);
  layout.TitlePalettePointer = General(ini, TLayoutKey::TitlePalettePointer);

  TDataFileValues& values = layout.Values;
  values.ASMHackCodeSize = static_cast<uint8_t>(General(ini, TLayoutKey::ASMHackCodeSize));
  values.ASMHackJSR = General(ini, TLayoutKey::ASMHackJSR);
  values.ASMHackPalLoc = General(ini, TLayoutKey::ASMHackPalLoc);
  // Checked as a 32-bit number before it is narrowed, since 256 cast to a byte would turn into 0
  // mazes.
  const int32_t levelCount = ini.ReadNumber(kGeneral, KeyOf(TLayoutKey::NumberOfLevels));
  if (levelCount < 0 || levelCount > 255) {
    TLayoutCheck::FailFor(label, KeyOf(TLayoutKey::NumberOfLevels),
                          std::to_string(levelCount) + " is outside 0..255");
  }
  values.NumberOfLevels = static_cast<uint8_t>(levelCount);
  values.MirrorColumnSum =
      ini.ReadNumber(kGeneral, KeyOf(TLayoutKey::MirrorColumnSum), kDefaultMirrorColumnSum);
  // The limit is 2 * 21 = 42, the last column added to itself; a larger sum would leave no column
  // with a partner inside the maze.
  if (values.MirrorColumnSum < 0 || values.MirrorColumnSum > 2 * (kLevelColumns - 1)) {
    TLayoutCheck::FailFor(label, KeyOf(TLayoutKey::MirrorColumnSum),
                          std::to_string(values.MirrorColumnSum) + " is outside 0.." +
                              std::to_string(2 * (kLevelColumns - 1)));
  }

  const int32_t freeCount = ini.ReadNumber(kFreeSpaceSection, KeyOf(TLayoutKey::NumberOfFreeSpace));
  // The check must come before reserve, where a negative count would become a huge size_t.
  if (freeCount < 0 || freeCount > kMaxFreeSpaces) {
    TLayoutCheck::FailFor(
        label, KeyOf(TLayoutKey::NumberOfFreeSpace),
        std::to_string(freeCount) + " is outside 0.." + std::to_string(kMaxFreeSpaces));
  }
  layout.FreeSpaces.reserve(static_cast<size_t>(freeCount));
  // Ranges are numbered from 0 without gaps: a count of 2 reads FreeSpace0 and FreeSpace1, and
  // higher numbers in the file are ignored.
  for (int n = 0; n < freeCount; ++n) {
    layout.FreeSpaces.emplace_back(ini.ReadHex(kFreeSpaceSection, FreeSpaceKey(n, false)),
                                   ini.ReadHex(kFreeSpaceSection, FreeSpaceKey(n, true)));
  }

  // The last argument stands in for a missing key, so a file without a Mapper section describes
  // mapper 0 with PRG size 2 and CHR size 1.
  layout.Mapper.MapperNum = MapperValue(ini, TLayoutKey::MapperNum, 0);
  layout.Mapper.PRGSize = MapperValue(ini, TLayoutKey::PRGSize, 2);
  layout.Mapper.CHRSize = MapperValue(ini, TLayoutKey::CHRSize, 1);
  layout.Mapper.Vertical = MapperValue(ini, TLayoutKey::Vertical, 0);

  // The level RAM only lets Play Test follow the level shown: a value that is no
  // address of the console's 2 KB RAM leaves it out rather than refusing the game.
  constexpr int32_t kConsoleRAM = 0x800;
  try {
    // Address 0 is valid, so -1 stands for none: 7FF is kept, while 800 or a missing key gives -1.
    const int32_t address = ini.ReadHex(kGeneral, KeyOf(TLayoutKey::LevelRAM), -1);
    layout.LevelRAM = address >= 0 && address < kConsoleRAM ? address : -1;
  } catch (const EConvertError&) {
    layout.LevelRAM = -1;
  }

  // The signature and the tile classes are read by their own users' rules: a value
  // that does not convert there is no reason to refuse the game.
  try {
    // One value that does not convert drops the whole signature, so no half-read one is kept.
    layout.Signature = ReadSignature(ini);
  } catch (const EConvertError&) {
    layout.Signature = {};
  }
  // ReadTileClasses returns a layout in which only the tile class members are filled. They are
  // copied one by one because assigning the whole object would wipe the offsets read above; a new
  // tile class member has to be added here too.
  const TGameLayout classes = ReadTileClasses(ini);
  layout.TileClassTable = classes.TileClassTable;
  layout.TileClassTableProblem = classes.TileClassTableProblem;
  layout.HasTilesSection = classes.HasTilesSection;
  layout.TileLists = classes.TileLists;
  return layout;
}

// A value that does not convert throws EConvertError out of here. Read catches it, but
// TDataFileDetector calls this directly and passes the exception on to its caller.
TGameLayout::TSignature TGameLayout::ReadSignature(const TMemINIHexFile& dataFile) {
  TSignature signature;
  signature.Location = dataFile.ReadHex(kAutoCheck, "Location", 0);
  for (size_t i = 0; i < signature.Bytes.size(); ++i) {
    signature.Bytes[i] = static_cast<uint8_t>(
        dataFile.ReadHex(kAutoCheck, "Auto" + std::to_string(i + 1), 0) & 0xFF);
  }
  return signature;
}

TGameLayout TGameLayout::ReadTileClasses(const TMemINIHexFile& dataFile) {
  TGameLayout layout;
  const std::string_view tableKey = KeyOf(TLayoutKey::TileClasses);
  // A missing key leaves both the table and the problem text at their defaults; a key with a bad
  // value sets the problem text instead of the table, so callers can tell the two cases apart.
  if (dataFile.ValueExists(kGeneral, tableKey)) {
    try {
      layout.TileClassTable = static_cast<uint32_t>(dataFile.ReadHex(kGeneral, tableKey));
    } catch (const EConvertError& e) {
      layout.TileClassTableProblem = e.what();
    }
  }
  layout.HasTilesSection = dataFile.SectionExists(kTiles);
  // The lists come out in the order of kTileListKeys, not of the file, with their text unparsed. A
  // key that is present but empty still gets an entry.
  for (const auto& [key, code] : kTileListKeys) {
    if (!dataFile.ValueExists(kTiles, key)) continue;
    layout.TileLists.push_back({code, std::string(key), dataFile.ReadString(kTiles, key, "")});
  }
  return layout;
}

std::array<std::pair<TLayoutKey, int32_t>, TGameLayout::kNamedByteCount> TGameLayout::NamedBytes()
    const {
  // NamedByte searches these pairs. Raising kNamedByteCount without adding a pair still compiles,
  // and the gap is filled with key 0, LevelPointers, at offset 0.
  return {{{TLayoutKey::LevelPointers, LevelPointers},
           {TLayoutKey::StartStage, StartStage},
           {TLayoutKey::StartingLives, StartingLives},
           {TLayoutKey::ASMHackInstallOffset, ASMHackInstallOffset},
           {TLayoutKey::StartingScore, StartingScore},
           {TLayoutKey::StartingPosX, StartingPosX},
           {TLayoutKey::StartingPosY, StartingPosY},
           {TLayoutKey::PalettePointer, PalettePointer},
           {TLayoutKey::TitlePalettePointer, TitlePalettePointer}}};
}

int32_t TGameLayout::NamedByte(TLayoutKey key) const {
  for (const auto& [name, offset] : NamedBytes()) {
    if (name == key) return offset;
  }
  // Reached for keys that hold plain values, such as NumberOfLevels, rather than the offset of a
  // byte.
  throw ERangeError(std::string(KeyName(key)) + " is not a named byte of the data file.");
}

int64_t TGameLayout::OwnPaletteOffset(int index) const {
  // ASMHackPalLoc counts from the install offset, not from the start of the file. Widening the
  // first term makes the whole sum 64-bit, so large offsets from the data file cannot overflow.
  return int64_t{ASMHackInstallOffset} + Values.ASMHackPalLoc + int64_t{kSubPaletteSize} * index;
}

bool TGameLayout::MapperMatches(const TiNESImage& image) const {
  // Vertical is not compared, so an image that differs only in mirroring still matches.
  return image.IsNES() && image.MapperNumber() == Mapper.MapperNum &&
         image.PRGCount() == Mapper.PRGSize && image.CHRCount() == Mapper.CHRSize;
}

std::array<uint8_t, 16> TGameLayout::Header() const {
  // The mapper number is split over two bytes: its low four bits go into the upper half of byte 6
  // above Vertical, its high four bits into byte 7. Mapper 66 (hex 42) with Vertical 1 gives 21
  // and 40. The eight bytes not listed are zero.
  return {0x4E,
          0x45,
          0x53,
          0x1A,
          static_cast<uint8_t>(Mapper.PRGSize),
          static_cast<uint8_t>(Mapper.CHRSize),
          static_cast<uint8_t>((Mapper.MapperNum & 0x0F) * 16 + Mapper.Vertical),
          static_cast<uint8_t>(Mapper.MapperNum & 0xF0)};
}

}  // namespace korvix
