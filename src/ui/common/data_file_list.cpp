#include "common/data_file_list.h"

#include <QFile>

#include "common/exe_folder.h"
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
  const QString text = QString::fromUtf8(file.readAll());
  QStringList lines = text.split(QLatin1Char('\n'));
  // A final line end closes the last entry; it does not start an empty one.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  }
  return lines;
}

}  // namespace korvix
