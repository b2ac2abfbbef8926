#pragma once

namespace korvix {

// The program's homepage, opened by "Visit Korvix Homepage" and named in the
// notice shown when the palette routine is installed.
inline constexpr char kHomepageUrl[] = "https://github.com/korvix-editor/korvix";

// Where the extended palette routine is described.
inline constexpr char kPaletteHackHomepageUrl[] =
    "https://github.com/korvix-editor/korvix/wiki/Palette-Hack";

}  // namespace korvix
