/*
 * Turns the shortcuts of a list of actions into sorted lines of text. Lines walks the actions,
 * spells each key sequence through KeyText and ChordText, appends the Description, and sorts by
 * the first chord of each sequence. A description travels with its action as a dynamic property,
 * so nothing here keeps state of its own.
 */
#include "common/command_keys.h"

#include <QAction>
#include <QKeyCombination>
#include <algorithm>
#include <vector>

namespace korvix {
namespace {

constexpr char kDescriptionProperty[] = "keyboardLayoutText";

// The name of a key without its modifiers.
QString KeyName(Qt::Key key) {
  switch (key) {
    case Qt::Key_Plus:
      return QStringLiteral("Plus");
    case Qt::Key_Minus:
      return QStringLiteral("Minus");
    // Qt's portable text shortens these names to PgUp, PgDown and Esc.
    case Qt::Key_PageUp:
      return QStringLiteral("Page Up");
    case Qt::Key_PageDown:
      return QStringLiteral("Page Down");
    case Qt::Key_Escape:
      return QStringLiteral("Escape");
    default:
      return QKeySequence(key).toString(QKeySequence::PortableText);
  }
}

QString ChordText(QKeyCombination chord) {
  QStringList parts;
  const Qt::KeyboardModifiers modifiers = chord.keyboardModifiers();
  if (modifiers & Qt::ControlModifier) parts << QStringLiteral("Ctrl");
  if (modifiers & Qt::AltModifier) parts << QStringLiteral("Alt");
  if (modifiers & Qt::ShiftModifier) parts << QStringLiteral("Shift");
  if (modifiers & Qt::MetaModifier) parts << QStringLiteral("Meta");
  parts << KeyName(chord.key());
  return parts.join(QStringLiteral(" + "));
}

// Where a key's line goes: the group of its modifiers, then its key.
int Group(QKeyCombination chord) {
  const Qt::KeyboardModifiers m = chord.keyboardModifiers();
  const bool ctrl = m & Qt::ControlModifier;
  // The order of the tests decides: Ctrl + Alt + Shift + P stops here with 0, and Ctrl + F5 gets
  // 2, so group 4 holds only function keys without a modifier.
  if (ctrl && (m & Qt::AltModifier)) return 0;
  if (ctrl && (m & Qt::ShiftModifier)) return 1;
  if (ctrl) return 2;
  if (m != Qt::NoModifier) return 3;
  const bool function = chord.key() >= Qt::Key_F1 && chord.key() <= Qt::Key_F35;
  return function ? 4 : 5;
}

// One finished line with the values it is sorted by, which come from the first chord.
struct TKeyLine {
  int Group;
  int FunctionKey;  // 1 for F1, 12 for F12; 0 for the other keys
  QString Key;
  QString Line;
};

}  // namespace

void TCommandKeys::Describe(QAction* command, const QString& text) {
  command->setProperty(kDescriptionProperty, text);
}

QString TCommandKeys::Description(const QAction* command) {
  const QString described = command->property(kDescriptionProperty).toString();
  // No property and an empty one read the same, so describing a command with an empty text brings
  // its caption back.
  if (!described.isEmpty()) return described;
  QString caption = command->text();
  // The mnemonic mark and the trailing dots go: "&Open..." gives "Open".
  caption.remove(QLatin1Char('&'));
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  return caption.trimmed();
}

QString TCommandKeys::KeyText(const QKeySequence& key) {
  QStringList chords;
  // A sequence may hold several chords, pressed one after the other: "Ctrl + K, Ctrl + S".
  for (int i = 0; i < key.count(); ++i) chords << ChordText(key[i]);
  return chords.join(QStringLiteral(", "));
}

QStringList TCommandKeys::Lines(const QList<QAction*>& commands) {
  std::vector<TKeyLine> lines;
  for (const QAction* command : commands) {
    for (const QKeySequence& key : command->shortcuts()) {
      // key[0] below needs at least one chord.
      if (key.isEmpty()) continue;
      const QKeyCombination first = key[0];
      const bool function = first.key() >= Qt::Key_F1 && first.key() <= Qt::Key_F35;
      const QString text = KeyText(key);
      lines.push_back({Group(first), function ? first.key() - Qt::Key_F1 + 1 : 0,
                       KeyName(first.key()), text + QStringLiteral(" - ") + Description(command)});
    }
  }
  // By group, then by key name, except that function keys go by their number.
  std::stable_sort(lines.begin(), lines.end(), [](const TKeyLine& a, const TKeyLine& b) {
    if (a.Group != b.Group) return a.Group < b.Group;
    // By name F10 would come before F2; by number 2 comes before 10.
    if (a.FunctionKey && b.FunctionKey) return a.FunctionKey < b.FunctionKey;
    return a.Key < b.Key;
  });
  QStringList result;
  for (const TKeyLine& line : lines) {
    // The whole line is compared, so one key with two different descriptions keeps both lines.
    if (!result.contains(line.Line)) result << line.Line;
  }
  return result;
}

}  // namespace korvix
