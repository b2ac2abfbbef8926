/*
 * Shows the backup archives in a list with their total size and lets the user delete one at a
 * time. A refresh reads the folder, keeps the files whose names have the backup pattern, and takes
 * date and time from fixed positions in the name rather than from the file system. Each row
 * carries the path of its file, which deletion uses before it refreshes the list again. The total
 * covers only the files listed.
 */
#include "dialogs/backup_management.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/exe_folder.h"
#include "common/prompt.h"

namespace korvix {
namespace {

// The positions follow "MsPac dd-mm-yyyy hh-mm-ss.zip": 6 characters before the date, 10 of date,
// a space, 8 of time from position 17, and 4 of extension, 29 in all. They must change together
// with the pattern in IsBackupName().
constexpr int kNameLength = 29;
constexpr int kDateStart = 6, kDateLength = 10;
constexpr int kTimeStart = 17, kTimeLength = 8;
constexpr int kPathRole = Qt::UserRole;

}  // namespace

bool TfrmBackupManagement::IsBackupName(const QString& name) {
  static const QRegularExpression pattern(
      QStringLiteral("^MsPac \\d{2}-\\d{2}-\\d{4} \\d{2}-\\d{2}-\\d{2}\\.zip$"),
      QRegularExpression::CaseInsensitiveOption);
  // The length test is not redundant: in this pattern syntax "$" also matches before a final line
  // break. Only the shape is checked, so 99-99-9999 passes as a date.
  return name.size() == kNameLength && pattern.match(name).hasMatch();
}

QString TfrmBackupManagement::KilobyteText(qint64 bytes) {
  // Whole hundredths of a kilobyte, halves rounded up, in integers so that no
  // binary fraction can tip a half the wrong way.
  const qint64 hundredths = (bytes * 100 + 512) / 1024;
  QString text = QString::number(hundredths / 100);
  const int fraction = static_cast<int>(hundredths % 100);
  if (fraction != 0) {
    // Padding to two digits keeps the zero in front: 1075 bytes give 105 hundredths, so the
    // fraction 5 becomes "05" and the text 1.05kb. A final zero is dropped, so 50 becomes "5".
    QString digits = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    if (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    text += QLocale().decimalPoint() + digits;
  }
  return text + QStringLiteral("kb");
}

TfrmBackupManagement::TfrmBackupManagement(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Backup Management"));

  lvwBackups_ = new QTreeWidget(this);
  lvwBackups_->setObjectName(QStringLiteral("lvwBackups"));
  lvwBackups_->setRootIsDecorated(false);
  lvwBackups_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvwBackups_->setSelectionMode(QAbstractItemView::SingleSelection);
  lvwBackups_->setAllColumnsShowFocus(true);
  lvwBackups_->setHeaderLabels(
      {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Size")});
  lvwBackups_->header()->setSectionResizeMode(QHeaderView::Stretch);
  lvwBackups_->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
  lvwBackups_->setMinimumSize(360, 220);

  mnuDelete_ = new QAction(QStringLiteral("Delete"), lvwBackups_);
  mnuDelete_->setObjectName(QStringLiteral("mnuDelete"));
  mnuDelete_->setShortcut(QKeySequence::Delete);
  // Limits the Delete key to the moments when the list itself has the focus.
  mnuDelete_->setShortcutContext(Qt::WidgetShortcut);
  // Adding the action to the list makes its shortcut work there and, with the policy on the next
  // line, puts it in the context menu.
  lvwBackups_->addAction(mnuDelete_);
  lvwBackups_->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(mnuDelete_, &QAction::triggered, this, &TfrmBackupManagement::DeleteSelected);

  lblOverallSize_ = new QLabel(this);
  lblOverallSize_->setObjectName(QStringLiteral("lblOverallSize"));

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblOverallSize_);
  bottom->addStretch();
  bottom->addWidget(cmdOK_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lvwBackups_);
  layout->addLayout(bottom);

  // Comes last because it fills both the list and the size label, which must exist by then.
  RefreshBackupList();
}

QString TfrmBackupManagement::BackupFolder() const {
  return BackupsFolder();
}

void TfrmBackupManagement::RefreshBackupList() {
  // Holds back repainting while the rows are replaced; it has to be switched on again after the
  // loop, or the list would stay frozen.
  lvwBackups_->setUpdatesEnabled(false);
  // Deletes the old row items, so no pointer to a row may be kept across a refresh.
  lvwBackups_->clear();
  qint64 total = 0;
  const QDir folder(BackupFolder());
  // By name, as the folder search lists them where the system sorts it, so the list
  // reads the same everywhere.
  const QFileInfoList entries =
      folder.entryInfoList({QStringLiteral("*.zip")},
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& entry : entries) {
    const QString name = entry.fileName();
    // The search mask lets any ZIP file through. Skipping other names here keeps them out of the
    // list, out of the total and out of reach of Delete.
    if (!IsBackupName(name)) continue;
    QString time = name.mid(kTimeStart, kTimeLength);
    time.replace(QLatin1Char('-'), QLatin1Char(':'));
    auto* row =
        new QTreeWidgetItem({name.mid(kDateStart, kDateLength), time, KilobyteText(entry.size())});
    // The file itself, so that Delete removes the file listed, however its name is spelt.
    row->setData(0, kPathRole, entry.filePath());
    lvwBackups_->addTopLevelItem(row);
    total += entry.size();
  }
  lvwBackups_->setUpdatesEnabled(true);
  lblOverallSize_->setText(QStringLiteral("Overall Size: ") + KilobyteText(total));
}

void TfrmBackupManagement::DeleteSelected() {
  QTreeWidgetItem* row = lvwBackups_->currentItem();
  // A row can be current without being selected, for instance after Ctrl+click takes the selection
  // away. Nothing is deleted then.
  if (!row || !row->isSelected()) return;
  if (Prompt().Confirm(this, QStringLiteral("Do you wish to delete this backup?"), false) !=
      TPromptAnswer::Yes) {
    return;
  }
  const QString path = row->data(0, kPathRole).toString();
  QFile file(path);
  if (!file.exists()) {
    Prompt().Error(this, QStringLiteral("The backup \"%1\" is no longer there.")
                             .arg(QDir::toNativeSeparators(path)));
  } else if (!file.remove()) {
    // Both values are filled in by one call, so a "%2" within the path is not taken for the place
    // of the error text.
    Prompt().Error(this, QStringLiteral("Cannot delete the backup \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
  }
  // Runs after a failure too, so a backup that has vanished meanwhile also leaves the list.
  RefreshBackupList();
}

}  // namespace korvix
