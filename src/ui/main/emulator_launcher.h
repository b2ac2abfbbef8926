#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace korvix {

// Starts the user's emulator on a ROM. The program is started directly, never
// through a shell, so no character of a path can change what runs.
//
// The preference EmuFileSettings keeps the three forms a Windows command line gave
// the path in (0 as it is, 1 its 8.3 short form, 2 in double quotation marks), which
// the emulator there parsed out of one string. Here a program receives a list of
// arguments and no string to parse, so the ROM's path is one whole argument under
// every one of the three settings, blanks, quotation marks and all. On Windows the
// three settings shape the one command line again (TWindowsCommandLine::Emulator).
class TEmulatorLauncher {
 public:
  // The emulator's arguments for romPath under `setting`: the path alone for 0, 1
  // and 2; nothing for any other setting.
  static std::optional<QStringList> Arguments(const QString& romPath, int setting);

  // Starts `program` detached with those arguments. False when the setting names no
  // form or the program could not be started.
  static bool Start(const QString& program, const QString& romPath, int setting);
};

}  // namespace korvix
