#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/joypad.h"
#include "rom/bitmap32.h"

namespace korvix {

class TLibretroCore;

// Runs one game on a libretro core in this process: opens the core, hands it the ROM
// from memory, runs frames with the state of the first controller, and keeps the last
// frame (as 0x00RRGGBB pixels) and the sound of the last frame (16-bit stereo pairs).
// It answers the core's questions itself: the system and save folder is the private
// folder given to it, the pixel format is XRGB8888, the core options are the ones set
// here (the core's own defaults for the rest).
//
// The libretro API reaches its front end through plain functions, so one process holds
// one host at a time; a second one throws. Every failure throws EConsoleError naming
// the core file and the problem.
class TLibretroHost {
 public:
  // systemDirectory must exist; the host writes the custom palette into it.
  TLibretroHost(const std::string& coreFileName, const std::string& systemDirectory);
  ~TLibretroHost();
  TLibretroHost(const TLibretroHost&) = delete;
  TLibretroHost& operator=(const TLibretroHost&) = delete;

  const std::string& CoreFileName() const;
  // Sets a core option; a key the core declared takes only one of its values. Takes
  // effect at the load or, while a game runs, at the next frame.
  void SetOption(const std::string& key, const std::string& value);
  // Makes the core draw with these 64 colours (192 bytes: red, green, blue each): the
  // palette file goes into the system folder under the name the core reads, and the
  // core's palette option is set to use it. Throws when the core has no such option.
  void SetCustomPalette(std::span<const uint8_t> rgb);

  // Hands the ROM's bytes to the core (copied; the core may keep the pointer) and plugs
  // a joypad into port 1. A refused ROM leaves no game loaded.
  void LoadGame(std::span<const uint8_t> rom);
  void UnloadGame();

  // One frame with these buttons held. Needs a loaded game.
  void RunFrame(TJoypad pad);
  void Reset();
  uint64_t FrameCount() const { return frameCount_; }
  // The last frame the core drew (empty before the first); 256 x 240 for an NES core.
  const TBitmap32& Frame() const { return frame_; }
  // Interleaved left/right samples of the last RunFrame.
  const std::vector<int16_t>& Audio() const { return audio_; }
  double FramesPerSecond() const { return fps_; }
  double SampleRate() const { return sampleRate_; }

  std::vector<uint8_t> SaveState() const;
  void LoadState(std::span<const uint8_t> state);
  // The console's work RAM as the core exposes it (2 KB on the NES); empty if it does not.
  std::span<const uint8_t> SystemRAM() const;

 private:
  struct TCallbacks;
  friend struct TCallbacks;

  [[noreturn]] void Fail(const std::string& problem) const;
  void NeedGame(const char* what) const;

  std::unique_ptr<TLibretroCore> core_;
  std::string systemDirectory_;
  std::map<std::string, std::vector<std::string>> declared_;
  std::map<std::string, std::string> options_;
  bool optionsChanged_ = false;
  bool pixelFormatOk_ = true;
  std::vector<uint8_t> rom_;
  bool loaded_ = false;
  TJoypad pad_;
  uint64_t frameCount_ = 0;
  TBitmap32 frame_;
  std::vector<int16_t> audio_;
  double fps_ = 0;
  double sampleRate_ = 0;
};

}  // namespace korvix
