#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvix::cli {

// Where korvix-cli finds the program's own files. Like the editor it looks next to
// its executable: Resources/data.dat, the data files, palhack.bin, Resources/Palettes
// and options.ini. The environment variable KORVIX_HOME names another folder instead
// (tests, portable set-ups). options.ini is only read, never created or written.
class TCliEnvironment {
 public:
  TCliEnvironment();
  explicit TCliEnvironment(std::string exeFolder) : exeFolder_(std::move(exeFolder)) {}

  const std::string& ExeFolder() const { return exeFolder_; }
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

  std::string exeFolder_;
};

}  // namespace korvix::cli
