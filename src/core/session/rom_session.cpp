#include "session/rom_session.h"

#include <filesystem>
#include <fstream>

#include "platform/native_path.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"
#include "rom/rom_image.h"
#include "rom/save_result.h"
#include "session/rom_opener.h"

namespace korvix {
namespace {

// A file a command reads whole: it must be there, be a regular file and hold something.
// The message says which of these it is not.
void RequireFile(const std::string& path, const char* what) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(NativePath(path), error);
  const std::string named = "\"" + path + "\": ";
  if (status.type() == fs::file_type::not_found) {
    throw EFileError(named + "no such " + what + " file.");
  }
  if (error) throw EFileError(named + error.message() + ".");
  if (status.type() == fs::file_type::directory) {
    throw EFileError(named + "is a directory, not a " + what + " file.");
  }
  if (status.type() != fs::file_type::regular) {
    throw EFileError(named + "is not a regular file; a " + what + " file is needed.");
  }
  if (fs::file_size(NativePath(path), error) == 0 && !error) {
    throw EFileError(named + "is empty; it is no " + what + " file.");
  }
}

// Whether the file starts as an iNES image does ("NES"), as the image's own header check
// sees it.
bool StartsAsINES(const TROMImage& rom) {
  const std::span<const uint8_t> bytes = rom.Bytes();
  return bytes.size() >= 3 && bytes[0] == 'N' && bytes[1] == 'E' && bytes[2] == 'S';
}

}  // namespace

TRomSession::TRomSession(const TProgramEnvironment& environment, const std::string& romPath,
                         const std::string& dataFile, const std::string& paletteFile)
    : romPath_(romPath) {
  // The same steps as the editor's open, with korvix-cli's answers: no question is
  // asked, so a mapper the preferences would ask about is refused.
  RequireFile(romPath, "ROM");
  // A file that is not an iNES image is said to be none first: whatever the data file
  // then finds wrong with it follows from that.
  // The ROM is read once: the signature is looked for in the same bytes the game opens.
  TROMImage image(ReadWholeFile(romPath), romPath);
  const bool ines = StartsAsINES(image);
  const std::string quotedRom = "\"" + romPath + "\"";
  const auto failure = [&](const std::string& message) {
    if (ines) return EKorvixError(message);
    std::string rest = message;
    if (rest.starts_with(quotedRom)) rest.erase(0, quotedRom.size());
    if (rest.starts_with(":")) rest.erase(0, 1);
    if (rest.starts_with(" ")) rest.erase(0, 1);
    return EKorvixError(quotedRom + " is not an iNES image (it does not start with \"NES\"); " +
                        rest);
  };
  try {
    dataFile_ = dataFile.empty() ? environment.ChooseDataFile(romPath, image) : dataFile;
  } catch (const EKorvixError& error) {
    throw failure(error.what());
  }
  RequireFile(dataFile_, "data");
  try {
    rom_ = TRomOpener::Load(image.ReleaseBytes(), romPath, dataFile_);
  } catch (const EKorvixError& error) {
    throw failure(quotedRom + " with \"" + dataFile_ + "\": " + error.what());
  }
  const TRomOpener::TMapperCheck mapper =
      TRomOpener::CheckMapper(*rom_, environment.Preferences().Settings().MapperWarnings());
  if (mapper == TRomOpener::TMapperCheck::Refuse || mapper == TRomOpener::TMapperCheck::Ask) {
    throw failure(quotedRom + (ines ? " does" : " so it does") +
                  " not match the mapper, PRG and CHR counts that \"" + dataFile_ + "\" expects.");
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
    throw ELevelRangeError("\"" + romPath_ + "\": there is no level " +
                           std::to_string(levelNumber) + "; its levels are 1 to " +
                           std::to_string(LevelCount()));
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
