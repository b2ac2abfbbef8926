#pragma once

#include <memory>
#include <string>

#include "config/editor_config.h"
#include "session/program_folders.h"

namespace korvix {

// The user's preferences as a program that only reads them sees them: options.ini of
// the program folders read with the preferences store's own keys and defaults, never
// written (korvix-cli). The editor keeps its live TEditorConfig instead.
class TPreferencesView {
 public:
  // Reads options.ini (a missing file or key gives the default); EFileError when the
  // file exists but cannot be read.
  explicit TPreferencesView(const TProgramFolders& folders);

  const TEditorConfig& Settings() const { return *settings_; }
  // The palette file the preferences name, when it exists; "" otherwise.
  std::string PaletteFile() const;
  // The default data file the preferences name, as a full path in Resources.
  std::string DataFile() const;

 private:
  std::unique_ptr<const TEditorConfig> settings_;
};

}  // namespace korvix
