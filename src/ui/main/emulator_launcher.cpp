#include "main/emulator_launcher.h"

#include <QProcess>

namespace korvix {

std::optional<QString> TEmulatorLauncher::ParameterString(const QString& romPath, int setting) {
  switch (setting) {
    case 0:
    case 1:
      return QLatin1Char(' ') + romPath;
    case 2:
      return QStringLiteral(" \"") + romPath + QLatin1Char('"');
    default:
      return std::nullopt;
  }
}

QStringList TEmulatorLauncher::Arguments(const QString& parameterString) {
  return QProcess::splitCommand(parameterString);
}

bool TEmulatorLauncher::Start(const QString& program, const QString& romPath, int setting) {
  const std::optional<QString> parameters = ParameterString(romPath, setting);
  if (!parameters) return false;
  return QProcess::startDetached(program, Arguments(*parameters));
}

}  // namespace korvix
