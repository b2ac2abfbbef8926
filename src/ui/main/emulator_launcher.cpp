/*
 * Checks the path setting before starting anything: a value outside 0 to 2 makes Start return
 * false, otherwise the ROM path is the program's single argument.
 */
#include "main/emulator_launcher.h"

#include <QProcess>

namespace korvix {

std::optional<QStringList> TEmulatorLauncher::Arguments(const QString& romPath, int setting) {
  if (setting < 0 || setting > 2) return std::nullopt;
  return QStringList{romPath};
}

bool TEmulatorLauncher::Start(const QString& program, const QString& romPath, int setting) {
  const std::optional<QStringList> arguments = Arguments(romPath, setting);
  if (!arguments) return false;
  return QProcess::startDetached(program, *arguments);
}

}  // namespace korvix
