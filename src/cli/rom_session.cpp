#include "cli/rom_session.h"

#include <filesystem>

#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

std::vector<uint8_t> ReadExisting(const std::string& path, const char* what) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw EFileError("\"" + path + "\": no such " + what + " file.");
  }
  return ReadWholeFile(path);
}

}  // namespace

TRomSession::TRomSession(const TCliEnvironment& environment, const std::string& romPath,
                         const std::string& dataFile, const std::string& paletteFile)
    : romPath_(romPath) {
  std::vector<uint8_t> bytes = ReadExisting(romPath, "ROM");
  dataFile_ = dataFile.empty() ? environment.ChooseDataFile(romPath, bytes) : dataFile;
  const std::vector<uint8_t> dataText = ReadExisting(dataFile_, "data");
  // The model gets no file name: SaveTo writes the file itself, so that a failure
  // can say why.
  try {
    rom_ =
        std::make_unique<TROMData>(std::move(bytes), std::string(dataText.begin(), dataText.end()));
  } catch (const EKorvixError& error) {
    throw EKorvixError("\"" + romPath + "\" with \"" + dataFile_ + "\": " + error.what());
  }
  rom_->DataFileName = dataFile_;
  if (!rom_->MapperMatchesDataFile()) {
    throw EKorvixError("\"" + romPath + "\" does not match the mapper, PRG and CHR counts that \"" +
                       dataFile_ + "\" expects.");
  }
  if (!paletteFile.empty()) {
    ReadExisting(paletteFile, "palette");
    rom_->LoadPaletteFile(paletteFile);
  } else if (const std::string preferred = environment.PreferredPaletteFile(); !preferred.empty()) {
    rom_->LoadPaletteFile(preferred);
  } else {
    rom_->LoadDefaultPalette();
  }
  routineWasInstalled_ = rom_->InstallPaletteHack(environment.ResourcePath("palhack.bin"));
  rom_->SelectLevel(0);
}

int TRomSession::LevelIndex(int levelNumber) const {
  if (levelNumber < 1 || levelNumber > LevelCount()) {
    throw ERangeError("\"" + romPath_ + "\": there is no level " + std::to_string(levelNumber) +
                      "; its levels are 1 to " + std::to_string(LevelCount()) + ".");
  }
  return levelNumber - 1;
}

void TRomSession::SaveTo(const std::string& path) {
  // With no file name of its own the model packs and writes everything into the
  // image and then reports WriteFailed; the image is then what Save would write.
  if (!rom_->Save() && rom_->LastSaveError() == TSaveError::NoRoom) {
    const TPackingSpace space = rom_->PackingSpace();
    throw ERangeError("\"" + romPath_ + "\": the mazes do not fit into the free space of \"" +
                      dataFile_ + "\": " + std::to_string(space.Missing) + " bytes missing.");
  }
  WriteFileAtomic(path, rom_->Image->Bytes());
}

}  // namespace korvix::cli
