/*
 * Words a failed save: lack of room gets its own text, other kinds share one.
 */
#include "common/save_failure_message.h"

namespace korvix {

QString SaveFailureMessage(const TSaveResult& result) {
  const QString cause = QString::fromStdString(result.Cause());
  if (result.Kind() != TSaveFailure::NoRoom) {
    return QStringLiteral("ROM cannot be saved. Another program is probably using the file.\n") +
           cause;
  }
  // The number is filled in before the cause is appended, so a "%1" inside the cause stays
  // untouched.
  return QStringLiteral(
             "The mazes do not fit into the free space of this ROM: %1 more bytes are needed.\n")
             .arg(result.Missing()) +
         cause;
}

}  // namespace korvix
