/*
 * Opens a ROM together with its data file and palette and leaves it ready for a command, with the
 * first level selected. Later calls turn level numbers into indexes and save results into
 * exceptions. Errors name the files involved, so a command can show them as they are.
 */
#include "cli/rom_session.h"

#include <filesystem>

#include "rom/atomic_write.h"
#include "rom/errors.h"
#include "rom/save_result.h"

namespace korvix::cli {
namespace {

// The error_code overload keeps a failed lookup from throwing a filesystem exception: it counts as
// not a regular file and ends in the same EFileError, as a folder does.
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
  // A data file named by the caller wins. Otherwise the choice looks at the ROM's bytes, so it has
  // to come before they are moved into the TROMData below.
  dataFile_ = dataFile.empty() ? environment.ChooseDataFile(romPath, bytes) : dataFile;
  const std::vector<uint8_t> dataText = ReadExisting(dataFile_, "data");
  try {
    rom_ = std::make_unique<TROMData>(std::move(bytes),
                                      std::string(dataText.begin(), dataText.end()), romPath);
  } catch (const EKorvixError& error) {
    // Whatever subclass was caught, callers see a plain EKorvixError, now with both file names.
    throw EKorvixError("\"" + romPath + "\" with \"" + dataFile_ + "\": " + error.what());
  }
  if (!rom_->MapperMatchesDataFile()) {
    throw EKorvixError("\"" + romPath + "\" does not match the mapper, PRG and CHR counts that \"" +
                       dataFile_ + "\" expects.");
  }
  if (!paletteFile.empty()) {
    // Called just for its check: a missing palette file gives an error that says so, and the bytes
    // read are dropped.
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
  // Level 1 gives index 0; 0 and LevelCount() + 1 are both refused.
  if (levelNumber < 1 || levelNumber > LevelCount()) {
    throw ERangeError("\"" + romPath_ + "\": there is no level " + std::to_string(levelNumber) +
                      "; its levels are 1 to " + std::to_string(LevelCount()) + ".");
  }
  return levelNumber - 1;
}

void TRomSession::SaveTo(const std::string& path) {
  const TSaveResult saved = rom_->SaveTo(path);
  switch (saved.Kind()) {
    case TSaveFailure::None:
      return;
    case TSaveFailure::NoRoom:
      throw ERangeError("\"" + romPath_ + "\": the mazes do not fit into the free space of \"" +
                        dataFile_ + "\": " + std::to_string(saved.Missing()) + " bytes missing. " +
                        saved.Cause());
    case TSaveFailure::WriteFailed:
      throw EFileError(saved.Reason());
  }
}

}  // namespace korvix::cli
