#pragma once

namespace korvix {

// The helper program that runs the emulator core, next to the editor's executables.
inline constexpr const char* kConsoleHelperName = "korvix-console";
// Its file name: with the .exe ending on Windows.
#ifdef _WIN32
inline constexpr const char* kConsoleHelperFileName = "korvix-console.exe";
#else
inline constexpr const char* kConsoleHelperFileName = kConsoleHelperName;
#endif
// The NES's own frame rate (NTSC): 39375000 / 655171, about 60.1 frames a second.
inline constexpr double kNESFramesPerSecond = 39375000.0 / 655171.0;

}  // namespace korvix
