#pragma once

#include <libretro.h>

#include <memory>
#include <string>

namespace korvix {

class TSharedLibrary;

// One libretro core file loaded as a shared library (dlopen, LoadLibrary), and the entry points of
// the libretro API that the host calls. Opening checks that every entry point is there and that the
// core speaks this API version; a failure throws EConsoleError naming the file and the problem. The
// library stays loaded until the object is destroyed.
class TLibretroCore {
 public:
  explicit TLibretroCore(const std::string& fileName);
  ~TLibretroCore();
  TLibretroCore(const TLibretroCore&) = delete;
  TLibretroCore& operator=(const TLibretroCore&) = delete;

  const std::string& FileName() const { return fileName_; }

  // The entry points keep the names the libretro API gives them (retro_ left off).
  // NOLINTBEGIN(readability-identifier-naming)
  void (*set_environment)(retro_environment_t) = nullptr;
  void (*set_video_refresh)(retro_video_refresh_t) = nullptr;
  void (*set_audio_sample)(retro_audio_sample_t) = nullptr;
  void (*set_audio_sample_batch)(retro_audio_sample_batch_t) = nullptr;
  void (*set_input_poll)(retro_input_poll_t) = nullptr;
  void (*set_input_state)(retro_input_state_t) = nullptr;
  void (*init)() = nullptr;
  void (*deinit)() = nullptr;
  unsigned (*api_version)() = nullptr;
  void (*get_system_info)(retro_system_info*) = nullptr;
  void (*get_system_av_info)(retro_system_av_info*) = nullptr;
  void (*set_controller_port_device)(unsigned, unsigned) = nullptr;
  void (*reset)() = nullptr;
  void (*run)() = nullptr;
  size_t (*serialize_size)() = nullptr;
  bool (*serialize)(void*, size_t) = nullptr;
  bool (*unserialize)(const void*, size_t) = nullptr;
  bool (*load_game)(const retro_game_info*) = nullptr;
  void (*unload_game)() = nullptr;
  void* (*get_memory_data)(unsigned) = nullptr;
  size_t (*get_memory_size)(unsigned) = nullptr;
  // NOLINTEND(readability-identifier-naming)

 private:
  template <typename F>
  void Resolve(F& entry, const char* symbol);

  std::string fileName_;
  std::unique_ptr<TSharedLibrary> library_;
};

}  // namespace korvix
