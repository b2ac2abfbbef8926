/*
 * Finds a controller button by its name in a fixed table, comparing letter by letter without
 * regard to ASCII case.
 */
#include "console/joypad.h"

#include <array>
#include <utility>

namespace korvix {

std::optional<TJoypad::TButton> TJoypad::ButtonByName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, TButton>, 8> kNames{{
      {"a", A},
      {"b", B},
      {"select", Select},
      {"start", Start},
      {"up", Up},
      {"down", Down},
      {"left", Left},
      {"right", Right},
  }};
  for (const auto& [known, button] : kNames) {
    if (known.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < known.size() && same; ++i) {
      const char c = name[i];
      // Only the caller's letter is folded, so the names in the table must stay lower case.
      same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == known[i];
    }
    if (same) return button;
  }
  return std::nullopt;
}

}  // namespace korvix
