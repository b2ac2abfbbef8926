#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvix {

// The buttons of the first NES controller as a bit set, in the order the console
// reads them (A first).
class TJoypad {
 public:
  enum TButton : uint8_t {
    A = 1 << 0,
    B = 1 << 1,
    Select = 1 << 2,
    Start = 1 << 3,
    Up = 1 << 4,
    Down = 1 << 5,
    Left = 1 << 6,
    Right = 1 << 7,
  };

  constexpr TJoypad() = default;
  constexpr explicit TJoypad(uint8_t bits) : bits_(bits) {}

  constexpr uint8_t Bits() const { return bits_; }
  constexpr bool Held(TButton button) const { return (bits_ & button) != 0; }
  constexpr void Set(TButton button, bool down) {
    bits_ = down ? static_cast<uint8_t>(bits_ | button) : static_cast<uint8_t>(bits_ & ~button);
  }
  constexpr bool operator==(const TJoypad&) const = default;

  // "A", "B", "Select", "Start", "Up", "Down", "Left", "Right", any case; nothing for
  // other names.
  static std::optional<TButton> ButtonByName(std::string_view name);

 private:
  uint8_t bits_ = 0;
};

}  // namespace korvix
