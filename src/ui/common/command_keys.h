#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;

namespace korvix {

// The keys of the commands in words, for the Keyboard Layout window: built from the
// commands themselves, so a new command with a key is listed without more ado and a
// changed key shows as it is in force.
class TCommandKeys {
 public:
  // What the list says a command does, where its caption would say it less well
  // ("Save the current ROM"); without one the caption is used.
  static void Describe(QAction* command, const QString& text);
  static QString Description(const QAction* command);

  // A key as the list writes it: "Ctrl + Alt + P", "Shift + Del", "Page Up", and
  // "Ctrl + Plus" and "Ctrl + Minus" for the keys that would read as separators.
  static QString KeyText(const QKeySequence& key);

  // One line "<key> - <description>" for every key of every command, the keys of
  // one command each on its own line, sorted: Ctrl + Alt, Ctrl + Shift, Ctrl and
  // Shift combinations first, then the function keys and the plain keys. A line
  // that two commands would both give appears once.
  static QStringList Lines(const QList<QAction*>& commands);
};

}  // namespace korvix
