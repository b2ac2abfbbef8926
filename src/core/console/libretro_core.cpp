/*
 * Loads a libretro core and fills in its function pointers. The constructor opens the library,
 * looks up the symbols through Resolve and only then calls into the core, to compare its API
 * version. A file that fails on the way ends in an exception, with the library released.
 */
#include "console/libretro_core.h"

#include "console/console_error.h"
#include "platform/shared_library.h"

namespace korvix {

TLibretroCore::TLibretroCore(const std::string& fileName) : fileName_(fileName) {
  if (fileName.empty()) throw EConsoleError("No emulator core is set.");
  library_ = std::make_unique<TSharedLibrary>(fileName);
  if (!library_->Loaded()) {
    throw EConsoleError(fileName + ": the emulator core cannot be loaded (" + library_->Error() +
                        ").");
  }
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
    // Checked last, since api_version is itself one of the pointers resolved above.
    if (api_version() != RETRO_API_VERSION) {
      throw EConsoleError(fileName + ": the emulator core speaks libretro API version " +
                          std::to_string(api_version()) + ", not " +
                          std::to_string(RETRO_API_VERSION) + ".");
    }
  } catch (...) {
    library_.reset();
    throw;
  }
}

// Needs the full TSharedLibrary, which the header only forward declares.
TLibretroCore::~TLibretroCore() = default;

// F is deduced from the member passed in, and the address is cast to it unchecked, so the member's
// signature must match the one libretro gives that symbol. The template can live in this file
// because only the constructor uses it.
template <typename F>
void TLibretroCore::Resolve(F& entry, const char* symbol) {
  void* address = library_->Symbol(symbol);
  if (!address) {
    throw EConsoleError(fileName_ + ": not a libretro core (" + symbol + " is missing).");
  }
  entry = reinterpret_cast<F>(address);
}

}  // namespace korvix
