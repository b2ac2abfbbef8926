#pragma once

#include <string>

#ifdef _WIN32
#include "platform/native_path.h"
#include "platform/process_info.h"
#endif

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

// The file a Play Test core setting names. On Windows the core ships beside the
// programs, and a bare file name (the default's) is taken from there, wherever the
// folder was unpacked; elsewhere the setting is the path.
inline std::string PlayCoreFile(const std::string& setting) {
#ifdef _WIN32
  const std::filesystem::path path = NativePath(setting);
  if (!setting.empty() && !path.has_parent_path() && !path.has_root_name()) {
    return Utf8Path(NativePath(TProcessInfo::ExecutablePath()).parent_path() / path);
  }
#endif
  return setting;
}

}  // namespace korvix
