#pragma once

#include <QDateTime>
#include <QString>

namespace korvix {

// Writes the ZIP backups that saving puts aside: one archive per save in the
// Backups folder, holding the ROM file as it is on disk under its bare file name.
class TBackupWriter {
 public:
  // "dd-mm-yyyy hh-nn-ss", always with a 24-hour clock: the form the backup
  // manager reads back.
  static QString DateTimeText(const QDateTime& when);
  // "MsPac " + DateTimeText(when) + ".zip": 29 characters.
  static QString BackupName(const QDateTime& when);

  // Creates backupFolder when missing and writes one archive of romFileName into it;
  // returns the archive's path. The archive is named after `now`; when a backup of
  // that name already exists (two saves within one second) the time in the name
  // moves on by a second until the name is free, so no backup is ever replaced and
  // every name keeps the form the backup manager lists. The entry is deflated, or
  // stored when deflating would not make it smaller; the archive comment is
  // "ZIP Created By Korvix on: " with the time of writing. Throws EFileError naming
  // the file when the ROM cannot be read or the folder or archive cannot be written.
  static QString MakeBackup(const QString& romFileName, const QString& backupFolder,
                            const QDateTime& now = QDateTime::currentDateTime());
};

}  // namespace korvix
