#pragma once

#include <QStringList>

namespace korvix {

// The data files the program offers, in the order of Resources/data.dat: one file
// name (no folder) a line, every line an entry, never sorted. Line ends may be
// LF or CR LF. Throws EFileError naming data.dat when it cannot be read.
QStringList ReadDataFileList();

// The path of data.dat itself, for messages.
QString DataFileListPath();

}  // namespace korvix
