#pragma once

namespace korvix {

// The libretro NES core that play-testing uses unless the preferences name another,
// and the Debian package that installs it.
inline constexpr const char* kDefaultNESCore =
    "/usr/lib/x86_64-linux-gnu/libretro/nestopia_libretro.so";
inline constexpr const char* kNESCorePackage = "libretro-nestopia";
// The helper program that runs the core, next to the editor's executables.
inline constexpr const char* kConsoleHelperName = "korvix-console";
// The NES's own frame rate (NTSC): 39375000 / 655171 frames a second.
inline constexpr double kNESFramesPerSecond = 39375000.0 / 655171.0;

}  // namespace korvix
