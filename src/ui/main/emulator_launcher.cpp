#include "main/emulator_launcher.h"

#include <QDir>
#include <QProcess>

#ifdef _WIN32
#include "platform/windows_command_line.h"
#include "platform/windows_launcher.h"
#endif

namespace korvix {

std::optional<QStringList> TEmulatorLauncher::Arguments(const QString& romPath, int setting) {
  if (setting < 0 || setting > 2) return std::nullopt;
  return QStringList{romPath};
}

bool TEmulatorLauncher::Start(const QString& program, const QString& romPath, int setting) {
#ifdef _WIN32
  // A Windows program parses its own command line, so there the three settings shape
  // the one string it receives.
  const std::string rom = QDir::toNativeSeparators(romPath).toStdString();
  const std::string emulator = QDir::toNativeSeparators(program).toStdString();
  const std::optional<std::string> commandLine = TWindowsCommandLine::Emulator(
      emulator, rom, setting, setting == 1 ? TWindowsLauncher::ShortPath(rom) : rom);
  if (!commandLine) return false;
  return TWindowsLauncher::Start(emulator, *commandLine).empty();
#else
  const std::optional<QStringList> arguments = Arguments(romPath, setting);
  if (!arguments) return false;
  return QProcess::startDetached(program, *arguments);
#endif
}

}  // namespace korvix
