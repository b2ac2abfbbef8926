#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "session/preferences_view.h"
#include "session/program_folders.h"
#include "session/rom_opener.h"

namespace korvix {

// Where korvix-cli (and a script) finds the program's own files and how it opens a ROM: the same
// folders (TProgramFolders) and the same open steps (TRomOpener) as the editor's,
// portable next to the executable or in KORVIX_HOME, or the installed Resources and
// the user's options.ini. options.ini is only read (TPreferencesView), never created
// or written, and only when a command needs a preference.
class TProgramEnvironment {
 public:
  TProgramEnvironment() : opener_(TProgramFolders::FromEnvironment()) {}
  // Portable in exeFolder.
  explicit TProgramEnvironment(const std::string& exeFolder)
      : opener_(TProgramFolders::PortableIn(exeFolder)) {}
  // The folders given.
  explicit TProgramEnvironment(TProgramFolders folders) : opener_(std::move(folders)) {}

  const TProgramFolders& Folders() const { return opener_.Folders(); }
  const TRomOpener& Opener() const { return opener_; }
  std::string ResourcePath(const std::string& name) const;
  // The preferences, read from options.ini on first use.
  const TPreferencesView& Preferences() const;

  // The data file the window would choose with AutoCheck on: the first data.dat entry
  // whose signature matches the ROM, else the preferences' DataFile. A missing
  // data.dat matches nothing. Throws EKorvixError naming the ROM, the data files
  // tried and the default when neither gives an existing file.
  std::string ChooseDataFile(const std::string& romPath, const TROMImage& rom) const;
  // For that message: the data files whose signatures were tried, by the names data.dat
  // gives them, or why there were none.
  std::string TriedDataFiles() const;

  // The palette file the preferences name, when it exists; "" otherwise.
  std::string PreferredPaletteFile() const;

  // How the preferences have the maze view draw grid lines and the start marker.
  struct TViewPreferences {
    uint32_t Gridline = 0xFFFFFFFF;
    bool IconTrans = false;
    uint8_t IconOpaque = 200;
  };
  TViewPreferences ViewPreferences() const;

 private:
  TRomOpener opener_;
  mutable std::unique_ptr<TPreferencesView> preferences_;
};

}  // namespace korvix
