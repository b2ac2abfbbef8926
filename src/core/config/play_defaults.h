#pragma once

namespace korvix {

// The libretro NES core that Play Test uses unless the preferences name another, and
// the Debian package that installs it.
inline constexpr const char* kDefaultNESCore =
    "/usr/lib/x86_64-linux-gnu/libretro/nestopia_libretro.so";
inline constexpr const char* kNESCorePackage = "libretro-nestopia";

}  // namespace korvix
