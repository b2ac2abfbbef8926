/*
 * Resolves the program's file locations as Qt strings, with one process-wide override that takes
 * precedence over the environment. The path functions go through ProgramFolders on every call and
 * cache nothing, so a changed override applies from the next call. Paths handed out earlier do not
 * follow it.
 */
#include "common/exe_folder.h"

#include <QDir>
#include <QStringList>

namespace korvix {
namespace {

// The function-local static is built on first use, so code running during static initialisation
// can call this too.
std::optional<TProgramFolders>& Override() {
  static std::optional<TProgramFolders> folders;
  return folders;
}

QString Text(const std::string& path) {
  return QString::fromStdString(path);
}

}  // namespace

TProgramFolders ProgramFolders() {
  if (Override()) return *Override();
  return TProgramFolders::FromEnvironment();
}

QString ExeFolder() {
  return Text(ProgramFolders().ProgramFolder());
}

QString DefaultFileFolder() {
  const TProgramFolders folders = ProgramFolders();
  if (folders.IsPortable()) return Text(folders.ProgramFolder());
  // Qt supplies the home folder when the resolved set has none.
  return folders.HomeFolder().empty() ? QDir::homePath() : Text(folders.HomeFolder());
}

void SetExeFolder(const QString& folder) {
  if (folder.isEmpty()) {
    Override().reset();
  } else {
    // A relative folder is made absolute now, so a later change of the working directory cannot
    // move it.
    Override() = TProgramFolders::PortableIn(QDir(folder).absolutePath().toStdString());
  }
}

void SetProgramFolders(const std::optional<TProgramFolders>& folders) {
  Override() = folders;
}

QString ResourcesFolder() {
  return Text(ProgramFolders().ResourcesFolder());
}

QString ResourcePath(const QString& fileName) {
  return ResourcesFolder() + QLatin1Char('/') + fileName;
}

QString OptionsPath() {
  return Text(ProgramFolders().OptionsPath());
}

QString BackupsFolder() {
  return Text(ProgramFolders().BackupsFolder());
}

QString LevelInfoPath() {
  return Text(ProgramFolders().LevelInfoPath());
}

QString EmulatorIconPath() {
  return Text(ProgramFolders().EmulatorIconPath());
}

QString FoldersInUseText() {
  // One snapshot serves all lines, so they describe the same resolution: two lines when portable,
  // four when installed.
  const TProgramFolders folders = ProgramFolders();
  QStringList lines;
  if (folders.IsPortable()) {
    lines << QStringLiteral("Portable: every file in ") + Text(folders.ProgramFolder());
  } else {
    lines << QStringLiteral("Settings: ") + Text(folders.ConfigFolder())
          << QStringLiteral("Backups and level table: ") + Text(folders.DataFolder())
          << QStringLiteral("Recovery files: ") + Text(folders.StateFolder());
  }
  lines << QStringLiteral("Resources: ") + Text(folders.ResourcesFolder());
  return lines.join(QLatin1Char('\n'));
}

}  // namespace korvix
