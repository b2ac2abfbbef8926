/*
 * Keeps one Qt key for each joypad button and converts the map to and from a line of text. The
 * position of a button in kOrder is its slot in keys_, and the defaults, the lookups and the text
 * all go by it. FromText starts from the default keys and overwrites them entry by entry, so a
 * button without a usable entry keeps its default.
 */
#include "common/play_key_map.h"

#include <QKeySequence>
#include <QStringList>

namespace korvix {

namespace {

constexpr std::array<TJoypad::TButton, TPlayKeyMap::kButtons> kOrder = {
    TJoypad::Up, TJoypad::Down, TJoypad::Left,  TJoypad::Right,
    TJoypad::B,  TJoypad::A,    TJoypad::Start, TJoypad::Select,
};

// Must stay in step with kOrder, slot by slot: the fifth key, Z, belongs to B and the seventh,
// Return, to Start.
constexpr std::array<int, TPlayKeyMap::kButtons> kDefaultKeys = {
    Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,   Qt::Key_Right,
    Qt::Key_Z,  Qt::Key_X,    Qt::Key_Return, Qt::Key_Shift,
};

}  // namespace

TPlayKeyMap::TPlayKeyMap() : keys_(kDefaultKeys) {}

const std::array<TJoypad::TButton, TPlayKeyMap::kButtons>& TPlayKeyMap::Buttons() {
  return kOrder;
}

int TPlayKeyMap::Slot(TJoypad::TButton button) {
  for (int i = 0; i < kButtons; ++i) {
    if (kOrder[i] == button) return i;
  }
  // Reached only by a value that is not in kOrder; it shares the slot of Up.
  return 0;
}

QString TPlayKeyMap::ButtonName(TJoypad::TButton button) {
  switch (button) {
    case TJoypad::A:
      return QStringLiteral("A");
    case TJoypad::B:
      return QStringLiteral("B");
    case TJoypad::Select:
      return QStringLiteral("Select");
    case TJoypad::Start:
      return QStringLiteral("Start");
    case TJoypad::Up:
      return QStringLiteral("Up");
    case TJoypad::Down:
      return QStringLiteral("Down");
    case TJoypad::Left:
      return QStringLiteral("Left");
    case TJoypad::Right:
      return QStringLiteral("Right");
  }
  return {};
}

int TPlayKeyMap::Key(TJoypad::TButton button) const {
  return keys_[Slot(button)];
}

void TPlayKeyMap::SetKey(TJoypad::TButton button, int key) {
  keys_[Slot(button)] = key;
}

std::optional<TJoypad::TButton> TPlayKeyMap::ButtonFor(const QKeyEvent& event) const {
  int key = event.key();
  // Both Enter keys are Enter to the user.
  if (key == Qt::Key_Enter) key = Qt::Key_Return;
  // Qt names both Shift keys Key_Shift: either is the Shift of the map.
  for (int i = 0; i < kButtons; ++i) {
    // SetKey does not stop two buttons from holding the same key; the one earlier in kOrder then
    // wins.
    if (keys_[i] == key) return kOrder[i];
  }
  return std::nullopt;
}

QString TPlayKeyMap::ToText() const {
  QStringList parts;
  for (int i = 0; i < kButtons; ++i) {
    parts << ButtonName(kOrder[i]) + QLatin1Char('=') +
                 QKeySequence(keys_[i]).toString(QKeySequence::PortableText);
  }
  return parts.join(QLatin1Char(';'));
}

TPlayKeyMap TPlayKeyMap::FromText(const QString& text) {
  TPlayKeyMap map;
  for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const int eq = part.indexOf(QLatin1Char('='));
    // Skips a part with no equals sign (-1) or with no name before it (0).
    if (eq <= 0) continue;
    const QString name = part.left(eq).trimmed();
    const QKeySequence sequence =
        QKeySequence::fromString(part.mid(eq + 1).trimmed(), QKeySequence::PortableText);
    // Without a chord there is no sequence[0] to read, so the button keeps the key it has.
    if (sequence.isEmpty()) continue;
    // Only the key of the first chord counts, without its modifiers: "Ctrl+Z" gives Z.
    const int key = sequence[0].key();
    for (TJoypad::TButton button : kOrder) {
      // Case does not matter, an unknown name matches no button, and of two entries for one button
      // the later stays.
      if (ButtonName(button).compare(name, Qt::CaseInsensitive) == 0) map.SetKey(button, key);
    }
  }
  return map;
}

}  // namespace korvix
