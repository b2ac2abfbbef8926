#pragma once

#include <QString>
#include <optional>

#include "session/program_folders.h"

namespace korvix {

// The folders of the program's own files (see TProgramFolders): portable in the
// executable's folder or KORVIX_HOME, or the XDG folders of an installed program. A
// test (or a chosen portable set-up) points the program at one folder with
// SetExeFolder. Every path to these files is built from here.
TProgramFolders ProgramFolders();

// The folder the program runs portably in, or the executable's folder when installed:
// the start folder of file choosers with nothing in their box.
QString ExeFolder();

// Where file choosers and the open dialog start when nothing names a folder: the
// program folder when portable, the user's home folder when installed (the folder of
// an installed executable holds nothing of the user's).
QString DefaultFileFolder();

// Overrides the folders for the rest of the run with portable mode in Folder; an
// empty folder restores the normal resolution.
void SetExeFolder(const QString& folder);
// Overrides the folders with any set (a test of the installed layout); nullopt
// restores the normal resolution.
void SetProgramFolders(const std::optional<TProgramFolders>& folders);

// Resources folder in use, and a file in it.
QString ResourcesFolder();
QString ResourcePath(const QString& fileName);

// options.ini; Backups/ and levelinfo.txt; emu.ico.
QString OptionsPath();
QString BackupsFolder();
QString LevelInfoPath();
QString EmulatorIconPath();

// The folders in use, one a line, as the Preferences and About windows show them.
QString FoldersInUseText();

}  // namespace korvix
