#include "session/rom_session.h"

#include <filesystem>

#include "platform/native_path.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"
#include "rom/rom_image.h"
#include "rom/save_result.h"
#include "session/rom_opener.h"

namespace korvix {
namespace {

void RequireFile(const std::string& path, const char* what) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(NativePath(path), error)) {
    throw EFileError("\"" + path + "\": no such " + what + " file.");
  }
}

}  // namespace

TRomSession::TRomSession(const TProgramEnvironment& environment, const std::string& romPath,
                         const std::string& dataFile, const std::string& paletteFile)
    : romPath_(romPath) {
  // The same steps as the editor's open, with korvix-cli's answers: no question is
  // asked, so a mapper the preferences would ask about is refused.
  RequireFile(romPath, "ROM");
  // The ROM is read once: the signature is looked for in the same bytes the game opens.
  TROMImage image(ReadWholeFile(romPath), romPath);
  dataFile_ = dataFile.empty() ? environment.ChooseDataFile(romPath, image) : dataFile;
  RequireFile(dataFile_, "data");
  try {
    rom_ = TRomOpener::Load(image.ReleaseBytes(), romPath, dataFile_);
  } catch (const EKorvixError& error) {
    throw EKorvixError("\"" + romPath + "\" with \"" + dataFile_ + "\": " + error.what());
  }
  const TRomOpener::TMapperCheck mapper =
      TRomOpener::CheckMapper(*rom_, environment.Preferences().Settings().MapperWarnings());
  if (mapper == TRomOpener::TMapperCheck::Refuse || mapper == TRomOpener::TMapperCheck::Ask) {
    throw EKorvixError("\"" + romPath + "\" does not match the mapper, PRG and CHR counts that \"" +
                       dataFile_ + "\" expects.");
  }
  if (!paletteFile.empty()) RequireFile(paletteFile, "palette");
  const std::string palette =
      paletteFile.empty() ? environment.PreferredPaletteFile() : paletteFile;
  routineWasInstalled_ = environment.Opener().Prepare(*rom_, palette);
}

TRomSession::TRomSession(std::unique_ptr<TROMData> rom)
    : romPath_(rom->FileName()), dataFile_(rom->DataFilePath()), rom_(std::move(rom)) {}

int TRomSession::LevelIndex(int levelNumber) const {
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

}  // namespace korvix
