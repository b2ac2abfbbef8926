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

std::string TRomOpener::DetectDataFile(const std::string& ROMFileName) const {
  return TDataFileDetector::DetectFromFiles(ROMFileName, folders_.ResourcesFolder());
}

std::string TRomOpener::DetectDataFile(const TROMImage& Image) const {
  return TDataFileDetector::DetectInFolder(Image, folders_.ResourcesFolder());
}

std::string TRomOpener::ChooseDataFile(const std::string& ROMFileName,
                                       const std::string& DataFileName, bool AutoCheck) const {
  if (!AutoCheck) return DataFileName;
  const std::string name = DetectDataFile(ROMFileName);
  return name.empty() ? DataFileName : folders_.ResourcePath(name);
}

std::unique_ptr<TROMData> TRomOpener::Load(const std::string& ROMFileName,
                                           const std::string& DataFileName) {
  return std::make_unique<TROMData>(ROMFileName, DataFileName);
}

std::unique_ptr<TROMData> TRomOpener::Load(std::vector<uint8_t> ROMBytes,
                                           const std::string& ROMFileName,
                                           const std::string& DataFileName) {
  return std::make_unique<TROMData>(std::move(ROMBytes),
                                    TGameLayout::Read(TMemINIHexFile(DataFileName), DataFileName),
                                    ROMFileName, DataFileName);
}

std::unique_ptr<TROMData> TRomOpener::LoadFromMemory(std::vector<uint8_t> romBytes,
                                                     const std::string& dataFileText,
                                                     const std::string& romFileName,
                                                     const std::string& dataFileName) {
  return std::make_unique<TROMData>(std::move(romBytes), dataFileText, romFileName, dataFileName);
}

TRomOpener::TMapperCheck TRomOpener::CheckMapper(const TROMData& Rom, int MapperWarnings) {
  if (Rom.MapperMatchesDataFile()) return TMapperCheck::Matches;
  switch (MapperWarnings) {
    case 0:
      return TMapperCheck::Refuse;
    case 1:
      return TMapperCheck::Ask;
    default:
      return TMapperCheck::Ignore;
  }
}

void TRomOpener::LoadColours(TROMData& Rom, const std::string& PaletteFile) {
  if (IsFile(PaletteFile)) {
    Rom.LoadPaletteFile(PaletteFile);
  } else {
    Rom.LoadDefaultPalette();
  }
}

bool TRomOpener::Prepare(TROMData& Rom, const std::string& PaletteFile) const {
  LoadColours(Rom, PaletteFile);
  const bool wasThere = Rom.InstallPaletteHack(folders_.ResourcePath("palhack.bin"));
  Rom.SelectLevel(0);
  return wasThere;
}

}  // namespace korvix
