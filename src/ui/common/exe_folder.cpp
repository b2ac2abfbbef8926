#include "common/exe_folder.h"

#include <QDir>

namespace korvix {
namespace {

QString& Override() {
  static QString folder;
  return folder;
}

QString Text(const std::string& path) {
  return QString::fromStdString(path);
}

}  // namespace

TProgramFolders ProgramFolders() {
  if (!Override().isEmpty()) return TProgramFolders::PortableIn(Override().toStdString());
  return TProgramFolders::FromEnvironment();
}

QString ExeFolder() {
  return Text(ProgramFolders().ProgramFolder());
}

void SetExeFolder(const QString& folder) {
  Override() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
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

}  // namespace korvix
