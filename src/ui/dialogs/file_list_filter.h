#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace korvix {

// Leaves only files in a file system model's listing of one folder. The file model
// of the open dialog lists files only, yet keeps showing folders it has loaded
// nodes for (those visited before); this drops them. The folder itself and the
// folders above it stay, since the list's root index lies among them.
class TFileListFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // The folder whose files the list shows (a clean absolute path).
  void SetFolder(const QString& folder);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  QString folder_;
};

}  // namespace korvix
