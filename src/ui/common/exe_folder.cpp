#include "common/exe_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace korvix {
namespace {

QString& Override() {
  static QString folder;
  return folder;
}

QString Clean(const QString& folder) {
  return QDir::cleanPath(QDir(folder).absolutePath());
}

}  // namespace

QString ExeFolder() {
  if (!Override().isEmpty()) return Override();
  const QString home = qEnvironmentVariable("KORVIX_HOME");
  if (!home.isEmpty()) return Clean(home);
  return QCoreApplication::applicationDirPath();
}

void SetExeFolder(const QString& folder) {
  Override() = folder.isEmpty() ? QString() : Clean(folder);
}

QString ExeFolderPath(const QString& relative) {
  return ExeFolder() + QLatin1Char('/') + relative;
}

QString ResourcesFolder() {
  return ExeFolderPath(QStringLiteral("Resources"));
}

QString ResourcePath(const QString& fileName) {
  return ResourcesFolder() + QLatin1Char('/') + fileName;
}

}  // namespace korvix
