#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "session/program_folders.h"

namespace korvix::cli {

// Where korvix-cli finds the program's own files: the same folders as the editor's
// (TProgramFolders), portable next to the executable or in KORVIX_HOME, or the
// installed Resources and the user's options.ini. options.ini is only read, never
// created or written.
class TCliEnvironment {
 public:
  TCliEnvironment() : folders_(TProgramFolders::FromEnvironment()) {}
  // Portable in exeFolder.
  explicit TCliEnvironment(const std::string& exeFolder)
      : folders_(TProgramFolders::PortableIn(exeFolder)) {}

  const TProgramFolders& Folders() const { return folders_; }
  std::string ResourcePath(const std::string& name) const;
  std::string OptionsPath() const;

  // The data file the window would choose with AutoCheck on: the first data.dat entry
  // whose signature matches the ROM's bytes, else the preferences' DataFile. Throws
  // EKorvixError naming the ROM when neither gives an existing file.
  std::string ChooseDataFile(const std::string& romPath, std::span<const uint8_t> romBytes) const;

  // The name of the first data.dat entry whose AutoCheck signature matches, or "".
  // A missing data.dat matches nothing.
  std::string DetectDataFile(std::span<const uint8_t> romBytes) const;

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
  std::string PreferenceText(const char* key, const std::string& fallback) const;

  TProgramFolders folders_;
};

}  // namespace korvix::cli
