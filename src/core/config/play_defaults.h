#pragma once

namespace korvix {

// The build names the default core's path (KORVIX_DEFAULT_NES_CORE): the libretro
// folder of the system's library folder for the architecture built for.
#ifndef KORVIX_DEFAULT_NES_CORE
#error "KORVIX_DEFAULT_NES_CORE is set by the build of korvix_config"
#endif

// The libretro NES core that Play Test uses unless the preferences name another, and
// the Debian package that installs it.
inline constexpr const char* kDefaultNESCore = KORVIX_DEFAULT_NES_CORE;
inline constexpr const char* kNESCorePackage = "libretro-nestopia";

}  // namespace korvix
