#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace korvix {

// Lists the ZIP backups that saving leaves in the Backups folder of ExeFolder(), with the date,
// time and size of each, and deletes them on request.
class TfrmBackupManagement : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmBackupManagement(QWidget* parent = nullptr);

  // Whether `name` is a backup name as saving writes it: "MsPac dd-mm-yyyy hh-mm-ss.zip".
  static bool IsBackupName(const QString& name);
  // A size in bytes as kilobytes: rounded half up to two decimals, shortest form,
  // the user's decimal separator, "kb" appended (1536 gives "1.5kb").
  static QString KilobyteText(qint64 bytes);

  void RefreshBackupList();

  QTreeWidget* lvwBackups() const { return lvwBackups_; }
  QLabel* lblOverallSize() const { return lblOverallSize_; }
  QAction* mnuDelete() const { return mnuDelete_; }
  QPushButton* cmdOK() const { return cmdOK_; }

 private:
  void DeleteSelected();
  QString BackupFolder() const;

  QTreeWidget* lvwBackups_ = nullptr;
  QLabel* lblOverallSize_ = nullptr;
  QAction* mnuDelete_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
};

}  // namespace korvix
