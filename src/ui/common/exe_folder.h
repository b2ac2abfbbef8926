#pragma once

#include <QString>

namespace korvix {

// The folder that holds the program's own files: options.ini, Resources, Backups,
// levelinfo.txt and emu.ico. It is the executable's folder unless a test (or a
// portable set-up) points the program elsewhere, either with SetExeFolder or
// with the environment variable KORVIX_HOME. Every path to these files is built
// from here, so nothing else needs to know where the executable lives.
QString ExeFolder();

// Overrides the folder for the rest of the run; an empty folder restores the
// normal resolution.
void SetExeFolder(const QString& folder);

// ExeFolder() joined with a relative path such as "Resources/data.dat".
QString ExeFolderPath(const QString& relative);

// Resources folder under ExeFolder(), and a file in it.
QString ResourcesFolder();
QString ResourcePath(const QString& fileName);

}  // namespace korvix
