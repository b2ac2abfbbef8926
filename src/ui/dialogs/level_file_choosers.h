#pragma once

#include "dialogs/file_chooser.h"

namespace korvix {

// The file choosers of the level export and import dialogs.
inline QStringList LevelFileFilters() {
  return {QStringLiteral("Ms. Pacman Level (*.pac)"), AllFilesFilter()};
}

inline TFileChooser LevelExportChooser() {
  return {QStringLiteral("Please enter a filename"), LevelFileFilters(), QStringLiteral("pac"),
          true};
}

inline TFileChooser LevelImportChooser() {
  return {QStringLiteral("Please select a Ms. Pacman level to open"), LevelFileFilters()};
}

}  // namespace korvix
