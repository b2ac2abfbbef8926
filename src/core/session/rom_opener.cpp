/*
 * Ties each step of opening a ROM to the part that does the work: recognising the data file to
 * TDataFileDetector, with the Resources folder, and building the game to TROMData. The folders are
 * the only state kept; the loaded game belongs to the caller, who passes it back for the mapper
 * check and for Prepare. CheckMapper only gives an answer, and acting on a refusal is up to the
 * caller.
 */
#include "session/rom_opener.h"

#include <filesystem>

#include "model/data_file_detector.h"
#include "model/rom_data.h"
#include "platform/native_path.h"
#include "rom/mem_ini_hex_file.h"
#include "rom/rom_image.h"

namespace korvix {

namespace {

bool IsFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(NativePath(path), error);
}

}  // namespace

std::string TRomOpener::DetectDataFile(const std::string& romFileName) const {
  return TDataFileDetector::DetectFromFiles(romFileName, folders_.ResourcesFolder());
}

std::string TRomOpener::DetectDataFile(const TROMImage& image) const {
  return TDataFileDetector::DetectInFolder(image, folders_.ResourcesFolder());
}

std::string TRomOpener::ChooseDataFile(const std::string& romFileName,
                                       const std::string& dataFileName, bool autoCheck) const {
  // Without autoCheck the ROM file is not touched at all.
  if (!autoCheck) return dataFileName;
  const std::string name = DetectDataFile(romFileName);
  // The detected name is relative to Resources and needs the folder put before it; the caller's
  // own name is returned unchanged.
  return name.empty() ? dataFileName : folders_.ResourcePath(name);
}

std::unique_ptr<TROMData> TRomOpener::Load(const std::string& romFileName,
                                           const std::string& dataFileName) {
  return std::make_unique<TROMData>(romFileName, dataFileName);
}

std::unique_ptr<TROMData> TRomOpener::Load(std::vector<uint8_t> romBytes,
                                           const std::string& romFileName,
                                           const std::string& dataFileName) {
  return std::make_unique<TROMData>(std::move(romBytes),
                                    TGameLayout::Read(TMemINIHexFile(dataFileName), dataFileName),
                                    romFileName, dataFileName);
}

std::unique_ptr<TROMData> TRomOpener::LoadFromMemory(std::vector<uint8_t> romBytes,
                                                     const std::string& dataFileText,
                                                     const std::string& romFileName,
                                                     const std::string& dataFileName) {
  return std::make_unique<TROMData>(std::move(romBytes), dataFileText, romFileName, dataFileName);
}

TRomOpener::TMapperCheck TRomOpener::CheckMapper(const TROMData& rom, int mapperWarnings) {
  // A match settles it, so the preference counts only for a mismatch: 1 then gives Ask, while 2 or
  // -1 gives Ignore.
  if (rom.MapperMatchesDataFile()) return TMapperCheck::Matches;
  switch (mapperWarnings) {
    case 0:
      return TMapperCheck::Refuse;
    case 1:
      return TMapperCheck::Ask;
    default:
      return TMapperCheck::Ignore;
  }
}

void TRomOpener::LoadColours(TROMData& rom, const std::string& paletteFile) {
  // Only a missing file falls back quietly. Whatever LoadPaletteFile throws for an existing one
  // reaches the caller.
  if (IsFile(paletteFile)) {
    rom.LoadPaletteFile(paletteFile);
  } else {
    rom.LoadDefaultPalette();
  }
}

bool TRomOpener::Prepare(TROMData& rom, const std::string& paletteFile) const {
  LoadColours(rom, paletteFile);
  const bool wasThere = rom.InstallPaletteHack(folders_.ResourcePath("palhack.bin"));
  // Levels are indexed from 0 here, so this is level 1.
  rom.SelectLevel(0);
  return wasThere;
}

}  // namespace korvix
