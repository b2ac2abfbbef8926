#include "console/play_copy.h"

#include "rom/mem_ini_hex_file.h"

#include <algorithm>
#include <string>

#include "model/data_file_values.h"
#include "model/level_store.h"
#include "model/palette_hack.h"
#include "model/rom_data.h"
#include "rom/errors.h"

namespace korvix {

namespace {

constexpr int kSubPaletteSize = 4;
constexpr int kStartYBias = 16;  // the stored vertical start is 16 below the maze row

int64_t Offset(const TROMData& game, const char* name) {
  return game.ByteProperties().ByName(name).Offset();
}

}  // namespace

TPlayCopy TPlayCopy::Make(const TROMData& Game, int Level, std::span<const uint8_t> Routine) {
  if (Level < 0 || Level >= Game.LevelCount()) {
    throw ERangeError("Level " + std::to_string(Level + 1) + " does not exist.");
  }
  TPlayCopy copy;
  const TDataFileValues values = Game.DataFileValues();
  std::vector<uint8_t> packed = Game.PackedImageBytes();
  if (packed.empty()) {
    copy.Space = Game.PackingSpace();
    copy.Result = TSaveResult::NoRoom(copy.Space.FailedLevel, copy.Space.FailedSize,
                                      static_cast<int>(copy.Space.Missing));
    return copy;
  }
  copy.Fits = true;
  copy.Space = Game.PackingSpace();

  TiNESImage image(std::move(packed), Game.FileName());
  if (!Routine.empty()) {
    TPaletteHack::Install(image, Routine, "palhack.bin", Offset(Game, "ASMHackInstallOffset"),
                          values.ASMHackCodeSize, values.ASMHackJSR);
  }
  // The palettes as Save writes them: the shown level's own sub-palette into its entry
  // of the per-level table, the shared seven and the title palette into their blocks.
  if (Game.SelectedLevelIndex() >= 0) {
    const std::span<const uint8_t> palette(Game.LevelPaletteBlock());
    const int64_t own = Offset(Game, "ASMHackInstallOffset") + values.ASMHackPalLoc +
                        int64_t{kSubPaletteSize} * Game.SelectedLevelIndex();
    const int64_t shared =
        image.ReadPointer(Offset(Game, "PalettePointer"), 0, TLevelStore::kPointerBase);
    image.ReadBytes(own, kSubPaletteSize);
    image.ReadBytes(shared + kSubPaletteSize, palette.size() - kSubPaletteSize);
    image.WriteBytes(own, palette.first(kSubPaletteSize));
    image.WriteBytes(shared + kSubPaletteSize, palette.subspan(kSubPaletteSize));
  }
  const int64_t title =
      image.ReadPointer(Offset(Game, "TitlePalettePointer"), 0, TLevelStore::kPointerBase);
  image.WriteBytes(title, Game.TitlePaletteBlock());
  image.WriteByte(Offset(Game, "StartingPosX"),
                  static_cast<uint8_t>(Game.StartPosition().X & 0xFF));
  image.WriteByte(Offset(Game, "StartingPosY"),
                  static_cast<uint8_t>((Game.StartPosition().Y + kStartYBias) & 0xFF));
  // The game shows stage n as level n - 1 (stages count from 1).
  image.WriteByte(Offset(Game, "StartStage"), static_cast<uint8_t>(Level + 1));
  copy.ROM = image.ReleaseBytes();
  return copy;
}

int TPlayCopy::LevelAddress(const TROMData& Game) {
  constexpr int kConsoleRAM = 0x800;
  const TMemINIHexFile data = Game.OpenDataFile();
  if (!data.ValueExists("General", "LevelRAM")) return -1;
  const int32_t address = data.ReadHex("General", "LevelRAM", -1);
  return address >= 0 && address < kConsoleRAM ? address : -1;
}

std::vector<uint8_t> TPlayCopy::Colours(const TROMData& Game) {
  std::vector<uint8_t> rgb;
  rgb.reserve(192);
  for (int i = 0; i < 64; ++i) {
    const TColor32 c = Game.Colour(i);
    rgb.push_back(static_cast<uint8_t>(c >> 16));
    rgb.push_back(static_cast<uint8_t>(c >> 8));
    rgb.push_back(static_cast<uint8_t>(c));
  }
  return rgb;
}

}  // namespace korvix
