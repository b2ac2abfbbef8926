#pragma once

#include <QKeyEvent>
#include <QString>

#include <array>
#include <optional>

#include "console/joypad.h"

namespace korvix {

// Which key of the keyboard holds which button of the controller. The default: the
// arrows the D-pad, Z B, X A, Enter (either) Start, Shift (either) Select.
class TPlayKeyMap {
 public:
  static constexpr int kButtons = 8;

  TPlayKeyMap();

  // The button this key event holds, if any.
  std::optional<TJoypad::TButton> ButtonFor(const QKeyEvent& event) const;
  int Key(TJoypad::TButton button) const;
  void SetKey(TJoypad::TButton button, int key);

  // "Up=Up;Down=Down;...;Select=Shift": key names as QKeySequence writes them. Text
  // that names no key for a button keeps that button's default.
  QString ToText() const;
  static TPlayKeyMap FromText(const QString& text);

  // The buttons in the order the preferences list them, and their names.
  static const std::array<TJoypad::TButton, kButtons>& Buttons();
  static QString ButtonName(TJoypad::TButton button);

 private:
  static int Slot(TJoypad::TButton button);
  std::array<int, kButtons> keys_{};
};

}  // namespace korvix
