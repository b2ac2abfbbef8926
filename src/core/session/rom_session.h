#pragma once

#include <memory>
#include <string>

#include "model/rom_data.h"
#include "session/program_environment.h"

namespace korvix {

// One ROM opened for a command through the editor's own open steps (TRomOpener): the
// data file chosen (or named), the mapper checked, the palette routine installed into
// the image when missing, level 1 selected. Everything happens in memory; the file on
// disk changes only through SaveTo, and only when the whole save succeeds.
class TRomSession {
 public:
  // dataFile: a data file path, or "" to choose one as the window does with AutoCheck.
  // paletteFile: a palette file to use, or "" for the preferences' one (when it
  // exists) or the built-in colours.
  TRomSession(const TProgramEnvironment& environment, const std::string& romPath,
              const std::string& dataFile, const std::string& paletteFile = {});
  // A game opened elsewhere (a copy of the editor's), with its own file names.
  explicit TRomSession(std::unique_ptr<TROMData> rom);

  TROMData& Rom() { return *rom_; }
  const TROMData& Rom() const { return *rom_; }
  const std::string& RomPath() const { return romPath_; }
  const std::string& DataFilePath() const { return dataFile_; }
  // Whether the palette routine was in the ROM before it was opened.
  bool PaletteRoutineWasInstalled() const { return routineWasInstalled_; }

  int LevelCount() const { return rom_->LevelCount(); }
  // A level number as the user writes it (from 1) checked and turned into an index;
  // ELevelRangeError naming the ROM and its levels for a level it does not have.
  int LevelIndex(int levelNumber) const;

  // Saves as the model's Save does (every maze packed and placed, palettes and start
  // position written) to `path` in one step. A failure throws EKorvixError naming
  // the file and leaves it untouched.
  void SaveTo(const std::string& path);

 private:
  std::string romPath_;
  std::string dataFile_;
  std::unique_ptr<TROMData> rom_;
  bool routineWasInstalled_ = false;
};

}  // namespace korvix
