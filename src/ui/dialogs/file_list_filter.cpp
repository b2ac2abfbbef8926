/*
 * Decides row by row what a file list shows: files pass, and folders pass only if they are the
 * listed folder or lead to it.
 */
#include "dialogs/file_list_filter.h"

#include <QFileSystemModel>

namespace korvix {

void TFileListFilter::SetFolder(const QString& folder) {
  if (folder == folder_) return;
  folder_ = folder;
  invalidateFilter();
}

bool TFileListFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (!files) return true;
  const QModelIndex index = files->index(sourceRow, 0, sourceParent);
  if (!files->isDir(index)) return true;
  // A folder stays only on the way to the listed folder.
  const QString path = files->filePath(index);
  // The closing slash stops partial names from matching: for "/roms/hacks", "/roms" stays but
  // "/rom" goes.
  const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
  return folder_ == path || folder_.startsWith(prefix);
}

}  // namespace korvix
