/*
 * Opens the options file read-only at construction and answers the palette and data file paths
 * from those settings.
 */
#include "session/preferences_view.h"

#include <filesystem>

namespace korvix {

TPreferencesView::TPreferencesView(const TProgramFolders& Folders)
    : settings_(TEditorConfig::ReadOnly(
          Folders.OptionsPath(),
          std::filesystem::path(Folders.ResourcesFolder()).parent_path().string())) {}

std::string TPreferencesView::PaletteFile() const {
  const std::string path = settings_->PaletteFilePath();
  std::error_code error;
  // With the error_code overload a path that cannot be examined counts as missing instead of
  // throwing.
  return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

std::string TPreferencesView::DataFile() const {
  return settings_->DataFilePath();
}

}  // namespace korvix
