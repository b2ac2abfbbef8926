/*
 * Drives a libretro core as its front end. The constructor loads the core, registers the callbacks
 * and initialises it; LoadGame then hands over a ROM, and RunFrame lets the core run once. During
 * these calls the core calls back into TCallbacks, which finds the host through the pointer
 * current and reads its options and pad or stores picture, sound and timing in it. Options and the
 * palette belong before LoadGame if they are to count for the load.
 */
#include "console/libretro_host.h"

#include <libretro.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console_error.h"
#include "console/libretro_core.h"
#include "rom/atomic_write.h"

namespace korvix {

namespace {

// The libretro callbacks used here carry no user pointer, so this is their only way to the host.
// The constructor sets it before the first callback can come, and the destructor clears it after
// the last call into the core.
TLibretroHost* current = nullptr;

// The palette option of the NES cores we know and the file each reads from the system
// folder when set to "custom".
struct TPaletteOption {
  const char* Key;
  const char* FileName;
};
// SetCustomPalette uses the first entry whose key the core has declared.
constexpr TPaletteOption kPaletteOptions[] = {
    {"nestopia_palette", "custom.pal"},
    {"fceumm_palette", "nes.pal"},
};

// What the core says goes to standard error only when asked for, so that the core's
// chatter stays out of the editor's and the tests' output.
void LogToStderr(retro_log_level level, const char* format, ...) {
  static const bool wanted = std::getenv("KORVIX_CONSOLE_LOG") != nullptr;
  if (!wanted || level < RETRO_LOG_DEBUG) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

// "Description; a|b|c" gives a, b and c.
std::vector<std::string> DeclaredValues(const char* text) {
  // Null text gives an empty list, which SetOption takes as no restriction. Text without "; " is
  // read as the list itself, and a trailing bar adds an empty value: "a|" gives "a" and "".
  std::vector<std::string> values;
  if (!text) return values;
  const char* list = std::strstr(text, "; ");
  std::string rest = list ? list + 2 : text;
  std::size_t from = 0;
  while (from <= rest.size()) {
    const std::size_t bar = rest.find('|', from);
    values.push_back(rest.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return values;
}

}  // namespace

// The plain functions the core calls; they reach the one host of the process.
struct TLibretroHost::TCallbacks {
  static bool Environment(unsigned command, void* data) {
    TLibretroHost* host = current;
    if (!host) return false;
    switch (command) {
      case RETRO_ENVIRONMENT_GET_CAN_DUPE:
        *static_cast<bool*>(data) = true;
        return true;
      case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
      case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        *static_cast<const char**>(data) = host->systemDirectory_.c_str();
        return true;
      case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT: {
        const auto format = *static_cast<const retro_pixel_format*>(data);
        if (format == RETRO_PIXEL_FORMAT_XRGB8888) return true;
        // Remembered so that LoadGame can tell this refusal from a rejected ROM.
        host->pixelFormatOk_ = false;
        return false;
      }
      case RETRO_ENVIRONMENT_SET_VARIABLES:
        // The array ends with an entry whose key is null.
        for (auto* v = static_cast<const retro_variable*>(data); v && v->key; ++v) {
          host->declared_[v->key] = DeclaredValues(v->value);
        }
        return true;
      case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto* v = static_cast<retro_variable*>(data);
        // Null with a false result tells the core that nothing is set, so it keeps its own
        // default.
        v->value = nullptr;
        if (!v->key) return false;
        const auto it = host->options_.find(v->key);
        if (it == host->options_.end()) return false;
        // Points into the map's string, which stays in place until the same option is assigned
        // again.
        v->value = it->second.c_str();
        return true;
      }
      case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
        *static_cast<bool*>(data) = host->optionsChanged_;
        // Reading the flag clears it, so one change is reported once.
        host->optionsChanged_ = false;
        return true;
      case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        static_cast<retro_log_callback*>(data)->log = LogToStderr;
        return true;
      case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
      case RETRO_ENVIRONMENT_SET_CONTROLLER_INFO:
      case RETRO_ENVIRONMENT_SET_MEMORY_MAPS:
      case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
        return true;
      case RETRO_ENVIRONMENT_SET_GEOMETRY:
        // Nothing to store: Video takes the size from each picture it receives.
        return true;
      case RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO: {
        const auto* av = static_cast<const retro_system_av_info*>(data);
        // A core may change its timing after the load, so the rates read in LoadGame are replaced
        // here.
        host->fps_ = av->timing.fps;
        host->sampleRate_ = av->timing.sample_rate;
        return true;
      }
      default:
        return false;
    }
  }

  static void Video(const void* data, unsigned width, unsigned height, size_t pitch) {
    TLibretroHost* host = current;
    // A null frame repeats the last one (the core may dupe).
    if (!host || !data || width == 0 || height == 0 || width > 4096 || height > 4096) return;
    TBitmap32& frame = host->frame_;
    if (frame.Width() != static_cast<int>(width) || frame.Height() != static_cast<int>(height)) {
      frame.SetSize(static_cast<int>(width), static_cast<int>(height));
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (unsigned y = 0; y < height; ++y) {
      // The pitch is in bytes and may exceed width * 4: with 256 pixels and a pitch of 2048, row 1
      // starts at byte 2048, not 1024.
      const auto* row = reinterpret_cast<const uint32_t*>(bytes + y * pitch);
      TColor32* out = frame.ScanLine(static_cast<int>(y));
      // The X byte of XRGB8888 is undefined; our colours keep it 0.
      for (unsigned x = 0; x < width; ++x) out[x] = row[x] & 0x00FFFFFFu;
    }
  }

  static void AudioSample(int16_t left, int16_t right) {
    if (!current) return;
    current->audio_.push_back(left);
    current->audio_.push_back(right);
  }

  static size_t AudioBatch(const int16_t* data, size_t frames) {
    // Reports the sound as taken even when it is dropped, so the core has no remainder to offer
    // again.
    if (!current || !data) return frames;
    // A frame here is a left/right pair, hence two values for each.
    current->audio_.insert(current->audio_.end(), data, data + 2 * frames);
    return frames;
  }

  // Nothing to poll: RunFrame stores the pad before the core runs, and it stays the same for the
  // whole frame.
  static void InputPoll() {}

  static int16_t InputState(unsigned port, unsigned device, unsigned, unsigned id) {
    if (!current || port != 0 || device != RETRO_DEVICE_JOYPAD) return 0;
    const TJoypad pad = current->pad_;
    // Translates by name because the bit orders differ: A is bit 0 in TJoypad but id 8 in
    // libretro. Ids the NES pad lacks, such as X or Y, read as released.
    auto bit = [&](unsigned which) -> int16_t {
      switch (which) {
        case RETRO_DEVICE_ID_JOYPAD_A:
          return pad.Held(TJoypad::A);
        case RETRO_DEVICE_ID_JOYPAD_B:
          return pad.Held(TJoypad::B);
        case RETRO_DEVICE_ID_JOYPAD_SELECT:
          return pad.Held(TJoypad::Select);
        case RETRO_DEVICE_ID_JOYPAD_START:
          return pad.Held(TJoypad::Start);
        case RETRO_DEVICE_ID_JOYPAD_UP:
          return pad.Held(TJoypad::Up);
        case RETRO_DEVICE_ID_JOYPAD_DOWN:
          return pad.Held(TJoypad::Down);
        case RETRO_DEVICE_ID_JOYPAD_LEFT:
          return pad.Held(TJoypad::Left);
        case RETRO_DEVICE_ID_JOYPAD_RIGHT:
          return pad.Held(TJoypad::Right);
        default:
          return 0;
      }
    };
    // The core may ask for the whole pad at once, one bit for each id: A (8) and Start (3) held
    // give 256 + 8 = 264.
    if (id == RETRO_DEVICE_ID_JOYPAD_MASK) {
      int16_t mask = 0;
      for (unsigned i = 0; i < 16; ++i) mask = static_cast<int16_t>(mask | (bit(i) << i));
      return mask;
    }
    return bit(id);
  }
};

TLibretroHost::TLibretroHost(const std::string& coreFileName, const std::string& systemDirectory)
    : systemDirectory_(systemDirectory) {
  // Thrown before current is touched, so the host already running keeps its callbacks.
  if (current) {
    throw EConsoleError(coreFileName + ": another emulator core already runs in this process.");
  }
  core_ = std::make_unique<TLibretroCore>(coreFileName);
  // Must precede set_environment, since a core may call back from there, for example to declare
  // its options; Environment would answer false without a host.
  current = this;
  core_->set_environment(TCallbacks::Environment);
  core_->set_video_refresh(TCallbacks::Video);
  core_->set_audio_sample(TCallbacks::AudioSample);
  core_->set_audio_sample_batch(TCallbacks::AudioBatch);
  core_->set_input_poll(TCallbacks::InputPoll);
  core_->set_input_state(TCallbacks::InputState);
  core_->init();
  // The whole picture: cores that crop the overscan by default show all 240 lines.
  for (const char* key : {"nestopia_overscan_v", "nestopia_overscan_h"}) {
    // Set only if the core has declared the key by now, during set_environment or init.
    if (declared_.count(key)) options_[key] = "disabled";
  }
}

TLibretroHost::~TLibretroHost() {
  // The game goes before deinit, and current is cleared last so that callbacks made while the core
  // shuts down still find the host.
  UnloadGame();
  core_->deinit();
  current = nullptr;
}

const std::string& TLibretroHost::CoreFileName() const {
  return core_->FileName();
}

void TLibretroHost::Fail(const std::string& problem) const {
  throw EConsoleError(core_->FileName() + ": " + problem);
}

void TLibretroHost::NeedGame(const char* what) const {
  if (!loaded_) Fail(std::string(what) + " needs a loaded game.");
}

void TLibretroHost::SetOption(const std::string& key, const std::string& value) {
  const auto declared = declared_.find(key);
  // A key the core has not declared, or one declared without values, is accepted with any value.
  if (declared != declared_.end() && !declared->second.empty() &&
      std::find(declared->second.begin(), declared->second.end(), value) ==
          declared->second.end()) {
    std::string accepted;
    for (const std::string& v : declared->second) accepted += (accepted.empty() ? "" : "|") + v;
    Fail("the option " + key + " does not accept \"" + value + "\" (it accepts " + accepted + ").");
  }
  auto& slot = options_[key];
  // Storing the value already held does not make the core read its options again.
  if (slot != value) optionsChanged_ = true;
  slot = value;
}

void TLibretroHost::SetCustomPalette(std::span<const uint8_t> rgb) {
  if (rgb.size() != 192) Fail("a palette needs 192 bytes, not " + std::to_string(rgb.size()) + ".");
  for (const TPaletteOption& option : kPaletteOptions) {
    if (!declared_.count(option.Key)) continue;
    // The file is written before the option names it, so a core that reacts to "custom" finds the
    // colours in place.
    WriteFileAtomic(systemDirectory_ + "/" + option.FileName, rgb);
    SetOption(option.Key, "custom");
    return;
  }
  Fail("the core has no custom palette option.");
}

void TLibretroHost::LoadGame(std::span<const uint8_t> rom) {
  // Must come before rom_ is overwritten, because the core may still point into the old bytes. It
  // also means that a failed load leaves no game, not the previous one.
  UnloadGame();
  if (rom.empty()) Fail("the ROM is empty.");
  rom_.assign(rom.begin(), rom.end());
  retro_game_info info{};
  info.path = nullptr;
  info.data = rom_.data();
  info.size = rom_.size();
  pixelFormatOk_ = true;
  if (!core_->load_game(&info)) {
    Fail(pixelFormatOk_ ? "the core refused the ROM."
                        : "the core wants a pixel format other than XRGB8888.");
  }
  if (!pixelFormatOk_) {
    // The core took the ROM although its pixel format was refused. UnloadGame would do nothing
    // here, as loaded_ is still false, so the core is called directly.
    core_->unload_game();
    Fail("the core wants a pixel format other than XRGB8888.");
  }
  loaded_ = true;
  optionsChanged_ = false;
  core_->set_controller_port_device(0, RETRO_DEVICE_JOYPAD);
  retro_system_av_info av{};
  // The libretro API gives valid timing only once a game is loaded.
  core_->get_system_av_info(&av);
  fps_ = av.timing.fps;
  sampleRate_ = av.timing.sample_rate;
  frameCount_ = 0;
  frame_.SetSize(0, 0);
  audio_.clear();
}

void TLibretroHost::UnloadGame() {
  // Lets LoadGame and the destructor call this without checking for a game first.
  if (!loaded_) return;
  core_->unload_game();
  loaded_ = false;
}

void TLibretroHost::RunFrame(TJoypad pad) {
  NeedGame("Running a frame");
  // Stored before run, because the core asks InputState for it during the call. The sound starts
  // empty each time, while frame_ is kept for a core that repeats its picture.
  pad_ = pad;
  audio_.clear();
  core_->run();
  ++frameCount_;
}

void TLibretroHost::Reset() {
  NeedGame("A reset");
  // frameCount_ runs on across a reset; LoadGame is what sets it back to 0.
  core_->reset();
}

std::vector<uint8_t> TLibretroHost::SaveState() const {
  NeedGame("Saving a state");
  std::vector<uint8_t> state(core_->serialize_size());
  // A size of 0 is how a core says that it has no save states.
  if (state.empty() || !core_->serialize(state.data(), state.size())) {
    Fail("the core cannot save its state.");
  }
  return state;
}

void TLibretroHost::LoadState(std::span<const uint8_t> state) {
  NeedGame("Restoring a state");
  // The size must match exactly what the core asks for now; a state of another length is refused
  // without reaching unserialize.
  if (state.size() != core_->serialize_size() || !core_->unserialize(state.data(), state.size())) {
    Fail("the core refused the saved state.");
  }
}

std::span<const uint8_t> TLibretroHost::SystemRAM() const {
  if (!loaded_) return {};
  const auto* data = static_cast<const uint8_t*>(core_->get_memory_data(RETRO_MEMORY_SYSTEM_RAM));
  if (!data) return {};
  // A view of the core's own memory, not a copy: its contents change as frames run, and it must
  // not be used after the game is unloaded.
  return {data, core_->get_memory_size(RETRO_MEMORY_SYSTEM_RAM)};
}

}  // namespace korvix
