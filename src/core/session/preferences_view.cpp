/*
 * Opens the settings read-only and answers from them which palette and data file are preferred.
 */
#include "session/preferences_view.h"

#include <filesystem>
#include "platform/native_path.h"

namespace korvix {

TPreferencesView::TPreferencesView(const TProgramFolders& folders)
    : settings_(TEditorConfig::ReadOnly(
          folders.OptionsPath(), Utf8Path(NativePath(folders.ResourcesFolder()).parent_path()))) {}

std::string TPreferencesView::PaletteFile() const {
  const std::string path = settings_->PaletteFilePath();
  std::error_code error;
  // With the error code, a path that cannot be examined gives "" instead of an exception, as does
  // a folder.
  return std::filesystem::is_regular_file(NativePath(path), error) ? path : std::string();
}

std::string TPreferencesView::DataFile() const {
  return settings_->DataFilePath();
}

}  // namespace korvix
