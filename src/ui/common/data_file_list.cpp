#include "common/data_file_list.h"

#include <QFile>

#include "common/exe_folder.h"
#include "model/data_file_detector.h"
#include "rom/errors.h"

namespace korvix {

QString DataFileListPath() {
  return ResourcePath(QStringLiteral("data.dat"));
}

QStringList ReadDataFileList() {
  QFile file(DataFileListPath());
  if (!file.open(QIODevice::ReadOnly)) {
    throw EFileError(QStringLiteral("Cannot open file \"%1\": %2")
                         .arg(file.fileName(), file.errorString())
                         .toStdString());
  }
  // The same reading of the list as the choice of a data file by signature.
  QStringList names;
  for (const std::string& name : TDataFileDetector::ParseList(file.readAll().toStdString())) {
    names << QString::fromStdString(name);
  }
  return names;
}

}  // namespace korvix
