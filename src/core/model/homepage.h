#pragma once

namespace korvix {

// The program's homepage address: written into level files exported from a ROM
// offset and opened by the window's homepage command.
inline constexpr const char* kKorvixHomepage = "https://korvix.example.org/";

}  // namespace korvix
