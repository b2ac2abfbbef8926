#include "dialogs/path_shortener.h"

#include <QStringList>

namespace korvix {

QString ShortenPath(const QString& path, const QFontMetrics& metrics, int maxWidth) {
  if (metrics.horizontalAdvance(path) <= maxWidth) return path;
  const QString ellipsis = QStringLiteral("...");
  QStringList parts = path.split(QLatin1Char('/'));
  const QString fileName = parts.takeLast();
  // Keep the root (the empty part before a leading '/', or a drive) as long as
  // anything but the file name is left.
  const QString root = parts.isEmpty() ? QString() : parts.takeFirst();
  while (!parts.isEmpty()) {
    parts.removeFirst();
    QStringList shown{root, ellipsis};
    shown += parts;
    shown += fileName;
    const QString candidate = shown.join(QLatin1Char('/'));
    if (metrics.horizontalAdvance(candidate) <= maxWidth) return candidate;
  }
  return ellipsis + QLatin1Char('/') + fileName;
}

}  // namespace korvix
