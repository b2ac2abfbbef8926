#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace korvix {

// Starts the user's emulator on a ROM. The program is started directly, never
// through a shell, so no character of a path can change what runs; the path is
// handed over as the preference EmuFileSettings asks and split into arguments the
// way a command line is.
class TEmulatorLauncher {
 public:
  // The parameter string for setting 0 (a blank and the path), 1 (the short form
  // of the path; Linux has none, so the path unchanged) and 2 (a blank and the path
  // in double quotation marks). Nothing for any other setting.
  static std::optional<QString> ParameterString(const QString& romPath, int setting);

  // The parameter string split into arguments: blanks separate them, double
  // quotation marks group. So setting 2 gives the path as one argument, setting 0
  // with a blank in the path gives two.
  static QStringList Arguments(const QString& parameterString);

  // Starts `program` detached with the arguments for romPath and setting. False
  // when the setting names no form or the program could not be started.
  static bool Start(const QString& program, const QString& romPath, int setting);
};

}  // namespace korvix
