#pragma once

#include <ctime>
#include <string>

namespace korvix {

// Writes the ZIP backups that saving puts aside: one archive per save in the
// Backups folder, holding the ROM file as it is on disk under its bare file name.
// The editor's Save ROM and a script's save make the same backups.
class TBackupWriter {
 public:
  // "dd-mm-yyyy hh-nn-ss" of the local clock at when, always with a 24-hour clock:
  // the form the backup manager reads back.
  static std::string DateTimeText(std::time_t when);
  // "MsPac " + DateTimeText(when) + ".zip": 29 characters.
  static std::string BackupName(std::time_t when);

  // Creates backupFolder when missing and writes one archive of ROMFileName into it;
  // returns the archive's path. The archive is named after now; when a backup of
  // that name already exists (two saves within one second) the time in the name
  // moves on by a second until the name is free, so no backup is ever replaced and
  // every name keeps the form the backup manager lists. The entry is deflated, or
  // stored when deflating would not make it smaller; the archive comment is
  // "ZIP Created By Korvix on: " with the time of writing. Throws EFileError naming
  // the file when the ROM cannot be read or the folder or archive cannot be written.
  static std::string MakeBackup(const std::string& romFileName, const std::string& backupFolder,
                                std::time_t now = std::time(nullptr));
};

}  // namespace korvix
