#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "console/console_frame.h"
#include "console/console_setup.h"
#include "console/joypad.h"
#include "platform/helper_process.h"

namespace korvix {

class TConsoleChannel;
class TConsoleMessage;

// The editor's side of the play-test helper (korvix-console): starts it as a child
// process of its own (no shell) with a private socket to it (THelperProcess), and asks it
// to load and run the game. Every answer is awaited for at most the reply time (one
// second unless set): a helper that died, or that stays silent past it, is ended,
// reaped and reported by EConsoleError, and Running() turns false; the caller goes on
// and may Restart, which starts a new helper and loads the last game again. A core
// that refuses the ROM is reported the same way but leaves the helper running.
//
// The client owns a private folder for the core's system files (its custom palette)
// and removes it, and ends the helper, when destroyed.
class TConsoleClient {
 public:
  explicit TConsoleClient(std::string helperFileName);
  ~TConsoleClient();
  TConsoleClient(const TConsoleClient&) = delete;
  TConsoleClient& operator=(const TConsoleClient&) = delete;

  void SetReplyTimeout(int milliseconds) { replyTimeoutMs_ = milliseconds; }
  int ReplyTimeout() const { return replyTimeoutMs_; }

  // Starts the helper when none runs, then loads the ROM with this setup.
  void Open(const TConsoleSetup& setup, std::span<const uint8_t> rom);
  // Runs `frames` frames (at least 1) with the pad held and returns the last one.
  const TConsoleFrame& Run(int frames, TJoypad pad, bool wantAudio = false);
  const TConsoleFrame& LastFrame() const { return frame_; }
  void Reset();
  std::vector<uint8_t> SaveState();
  void LoadState(std::span<const uint8_t> state);
  std::vector<uint8_t> ReadRAM();

  // Ends the helper (if any) and starts a new one with the last game, as Open left it.
  void Restart();
  // Asks the helper to end, and ends it if it does not.
  void Stop();
  // Whether the helper process is alive and has a game loaded; notices a helper that
  // died since the last request without asking it anything.
  bool Running();
  // Why the helper is not running: the text of the last failure that ended it, or of
  // its end as Running() found it; empty while it runs.
  const std::string& EndReason() const { return endReason_; }
  // The helper's process id; -1 when none runs.
  int64_t HelperProcess() const { return process_.Id(); }
  double FramesPerSecond() const { return fps_; }
  double SampleRate() const { return sampleRate_; }
  const std::string& SystemDirectory() const { return systemDirectory_; }

 private:
  void Spawn();
  void Kill();
  std::string HelperName() const;
  TConsoleMessage Ask(const TConsoleMessage& request);
  [[noreturn]] void Lost(const std::string& what, bool closed = false);

  std::string helper_;
  std::string systemDirectory_;
  int replyTimeoutMs_ = 1000;
  THelperProcess process_;
  std::unique_ptr<TConsoleChannel> channel_;
  bool loaded_ = false;
  std::string endReason_;
  TConsoleSetup setup_;
  std::vector<uint8_t> rom_;
  TConsoleFrame frame_;
  double fps_ = 0;
  double sampleRate_ = 0;
};

}  // namespace korvix
