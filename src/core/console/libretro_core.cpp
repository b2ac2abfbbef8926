/*
 * Loads a core's shared library and fills the function pointers through which the host calls it.
 * The constructor resolves each symbol and then checks the API version, so a finished object has
 * no null entry point. The pointers lead into the loaded library and are dead once the destructor
 * has closed it.
 */
#include "console/libretro_core.h"

#include <dlfcn.h>

#include "console/console_error.h"

namespace korvix {

TLibretroCore::TLibretroCore(const std::string& FileName) : fileName_(FileName) {
  if (FileName.empty()) throw EConsoleError("No emulator core is set.");
  // RTLD_LOCAL keeps the core's symbols to itself; RTLD_NOW finds a missing one here
  // rather than in the middle of a frame.
  handle_ = dlopen(FileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* why = dlerror();
    throw EConsoleError(FileName + ": the emulator core cannot be loaded (" +
                        (why ? why : "unknown reason") + ").");
  }
  // A destructor does not run for an object whose constructor throws, so the library has to be
  // closed here before the error goes on.
  try {
    Resolve(set_environment, "retro_set_environment");
    Resolve(set_video_refresh, "retro_set_video_refresh");
    Resolve(set_audio_sample, "retro_set_audio_sample");
    Resolve(set_audio_sample_batch, "retro_set_audio_sample_batch");
    Resolve(set_input_poll, "retro_set_input_poll");
    Resolve(set_input_state, "retro_set_input_state");
    Resolve(init, "retro_init");
    Resolve(deinit, "retro_deinit");
    Resolve(api_version, "retro_api_version");
    Resolve(get_system_info, "retro_get_system_info");
    Resolve(get_system_av_info, "retro_get_system_av_info");
    Resolve(set_controller_port_device, "retro_set_controller_port_device");
    Resolve(reset, "retro_reset");
    Resolve(run, "retro_run");
    Resolve(serialize_size, "retro_serialize_size");
    Resolve(serialize, "retro_serialize");
    Resolve(unserialize, "retro_unserialize");
    Resolve(load_game, "retro_load_game");
    Resolve(unload_game, "retro_unload_game");
    Resolve(get_memory_data, "retro_get_memory_data");
    Resolve(get_memory_size, "retro_get_memory_size");
    if (api_version() != RETRO_API_VERSION) {
      throw EConsoleError(FileName + ": the emulator core speaks libretro API version " +
                          std::to_string(api_version()) + ", not " +
                          std::to_string(RETRO_API_VERSION) + ".");
    }
  } catch (...) {
    dlclose(handle_);
    throw;
  }
}

TLibretroCore::~TLibretroCore() {
  dlclose(handle_);
}

// F is deduced from the member being filled. dlsym knows nothing of types, so the member's
// declaration must match the libretro signature of that symbol.
template <typename F>
void TLibretroCore::Resolve(F& Entry, const char* Symbol) {
  void* address = dlsym(handle_, Symbol);
  if (!address) {
    throw EConsoleError(fileName_ + ": not a libretro core (" + Symbol + " is missing).");
  }
  Entry = reinterpret_cast<F>(address);
}

}  // namespace korvix
