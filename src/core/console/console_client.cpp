/*
 * Runs the emulator helper as a child process and trades one request for one reply with it over a
 * socket pair. Open spawns the helper if needed and keeps the setup and ROM for Restart; the later
 * requests pass through Ask, which needs the channel made by Spawn. A failed exchange ends in
 * Lost, which reaps the process, records the reason and throws EConsoleError, while an Error reply
 * throws but leaves the helper alone. Once a process is reaped, pid_ goes back to -1 so that no
 * later signal reaches a reused number.
 */
#include "console/console_client.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "console/console_channel.h"
#include "console/console_error.h"
#include "console/console_message.h"
#include "rom/errors.h"

extern char** environ;

namespace korvix {

namespace {

// The socket's number in the helper, named on its command line.
constexpr int kHelperSocket = 3;
constexpr int kQuitWaitMs = 300;
constexpr int kEndWaitSteps = 100;
constexpr int kEndWaitStepUs = 5000;

// mkdtemp replaces the X's in the string itself, so pattern holds the real path afterwards. An
// unset or empty TMPDIR falls back to /tmp.
std::string MakePrivateFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvix-console-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    throw EFileError(pattern + ": the emulator's private folder cannot be created (" +
                     std::strerror(errno) + ").");
  }
  return pattern;
}

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = strsignal(sig);
    return "killed by signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
  }
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "ended";
}

}  // namespace

TConsoleClient::TConsoleClient(std::string HelperFileName)
    : helper_(std::move(HelperFileName)), systemDirectory_(MakePrivateFolder()) {}

// The helper is ended before its folder goes, and the error_code form keeps a failed removal from
// throwing out of the destructor.
TConsoleClient::~TConsoleClient() {
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(systemDirectory_, ignored);
}

void TConsoleClient::Spawn() {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    throw EConsoleError(helper_ + ": no socket for the emulator helper (" + std::strerror(errno) +
                        ").");
  }
  // dup2 onto the same number would keep close-on-exec; move the child's end away first.
  if (fds[1] == kHelperSocket) {
    const int moved = fcntl(fds[1], F_DUPFD_CLOEXEC, kHelperSocket + 1);
    close(fds[1]);
    fds[1] = moved;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kHelperSocket);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  // A child inherits the blocked signals and keeps ignored ones ignored across exec; the empty
  // mask and the default SIGPIPE free the helper from whatever the editor has set.
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string socketArg = std::to_string(kHelperSocket);
  char* argv[] = {helper_.data(), const_cast<char*>("--socket"), socketArg.data(), nullptr};
  pid_t pid = -1;
  const int error = posix_spawn(&pid, helper_.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent must drop its copy of the child's end: while it stayed open, the helper's death
  // would not read as end of stream.
  close(fds[1]);
  if (error != 0) {
    close(fds[0]);
    throw EConsoleError(helper_ + ": the emulator helper cannot be started (" +
                        std::strerror(error) + ").");
  }
  pid_ = pid;
  channel_ = std::make_unique<TConsoleChannel>(fds[0]);
  endReason_.clear();
}

std::string TConsoleClient::HelperName() const {
  return std::filesystem::path(helper_).filename().string();
}

void TConsoleClient::Kill() {
  channel_.reset();
  loaded_ = false;
  // Without this test kill could get -1, which signals every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

void TConsoleClient::Lost(const std::string& What, bool Closed) {
  std::string how;
  int status = 0;
  // WNOHANG returns 0 while the process still runs. Only a closed socket leads to the polling
  // below, up to 100 steps of 5 ms, or half a second; a silent helper goes straight to Kill.
  pid_t reaped = pid_ > 0 ? waitpid(pid_, &status, WNOHANG) : -1;
  // The socket closes while the process is still ending; give it a moment to say how.
  for (int i = 0; Closed && pid_ > 0 && reaped == 0 && i < kEndWaitSteps; ++i) {
    usleep(kEndWaitStepUs);
    reaped = waitpid(pid_, &status, WNOHANG);
  }
  if (reaped == pid_ && pid_ > 0) {
    how = "stopped: " + HowItEnded(status);
    pid_ = -1;
  } else {
    how = What;
  }
  Kill();
  endReason_ = "The emulator helper (" + HelperName() + ") " + how + ".";
  throw EConsoleError(endReason_);
}

TConsoleMessage TConsoleClient::Ask(const TConsoleMessage& Request) {
  if (!channel_) {
    throw EConsoleError("The emulator helper (" + HelperName() + ") is not running.");
  }
  const std::string silent =
      "did not answer within " + std::to_string(replyTimeoutMs_) + " ms and was stopped";
  using TStatus = TConsoleChannel::TStatus;
  // Sending and receiving each get the full reply time, so with 1000 ms a request can take nearly
  // 2000.
  TStatus status = channel_->Send(Request, replyTimeoutMs_);
  TConsoleMessage reply;
  if (status == TStatus::Ok) status = channel_->Receive(reply, replyTimeoutMs_);
  switch (status) {
    case TStatus::Ok:
      break;
    case TStatus::TimedOut:
      Lost(silent);
    case TStatus::Closed:
      Lost("stopped", true);
    case TStatus::Broken:
      Lost("sent a broken message and was stopped");
  }
  if (reply.Command() == TConsoleCommand::Error) throw EConsoleError(reply.GetString());
  return reply;
}

void TConsoleClient::Open(const TConsoleSetup& Setup, std::span<const uint8_t> ROM) {
  // Running comes first because it drops the channel of a helper that died. A live helper without
  // a game also gives false there, but its channel is still set, so it is reused.
  if (!Running() && !channel_) Spawn();
  setup_ = Setup;
  rom_.assign(ROM.begin(), ROM.end());
  loaded_ = false;
  TConsoleMessage request(TConsoleCommand::Open);
  // The helper has to read the fields in this order: core file, system folder, option count, the
  // pairs, palette, ROM.
  request.PutString(Setup.CoreFileName).PutString(systemDirectory_);
  request.PutU32(static_cast<uint32_t>(Setup.Options.size()));
  for (const auto& [key, value] : Setup.Options) request.PutString(key).PutString(value);
  request.PutBytes(Setup.Palette).PutBytes(ROM);
  TConsoleMessage reply = Ask(request);
  if (reply.Command() != TConsoleCommand::Opened) Lost("answered the wrong message");
  fps_ = reply.GetDouble();
  sampleRate_ = reply.GetDouble();
  frame_ = TConsoleFrame{};
  loaded_ = true;
}

const TConsoleFrame& TConsoleClient::Run(int Frames, TJoypad Pad, bool WantAudio) {
  TConsoleMessage request(TConsoleCommand::Run);
  // A Frames of 0 or less becomes 1; cast unchanged, -1 would ask for 4294967295 frames.
  request.PutU32(static_cast<uint32_t>(std::max(1, Frames))).PutU8(Pad.Bits()).PutU8(WantAudio);
  TConsoleMessage reply = Ask(request);
  if (reply.Command() != TConsoleCommand::Frame) Lost("answered the wrong message");
  try {
    frame_.Number = reply.GetU64();
    const uint32_t width = reply.GetU32();
    const uint32_t height = reply.GetU32();
    if (width > 4096 || height > 4096) Lost("sent a frame of impossible size and was stopped");
    // Four bytes a pixel, multiplied as size_t: a 256 by 240 picture takes 245760 bytes.
    const auto pixels = reply.GetRaw(static_cast<std::size_t>(width) * height * 4);
    if (frame_.Picture.Width() != static_cast<int>(width) ||
        frame_.Picture.Height() != static_cast<int>(height)) {
      frame_.Picture.SetSize(static_cast<int>(width), static_cast<int>(height));
    }
    if (!pixels.empty()) std::memcpy(frame_.Picture.Bits(), pixels.data(), pixels.size());
    const uint32_t samples = reply.GetU32();
    const auto audio = reply.GetRaw(static_cast<std::size_t>(samples) * sizeof(int16_t));
    frame_.Audio.resize(samples);
    if (samples) std::memcpy(frame_.Audio.data(), audio.data(), audio.size());
  } catch (const EConsoleError&) {
    Lost("sent a broken frame and was stopped");
  }
  // The reference is to frame_, which the next Run or Open overwrites.
  return frame_;
}

void TConsoleClient::Reset() {
  Ask(TConsoleMessage(TConsoleCommand::Reset));
}

std::vector<uint8_t> TConsoleClient::SaveState() {
  TConsoleMessage reply = Ask(TConsoleMessage(TConsoleCommand::SaveState));
  return reply.GetBytes();
}

void TConsoleClient::LoadState(std::span<const uint8_t> State) {
  Ask(TConsoleMessage(TConsoleCommand::LoadState).PutBytes(State));
}

std::vector<uint8_t> TConsoleClient::ReadRAM() {
  TConsoleMessage reply = Ask(TConsoleMessage(TConsoleCommand::ReadRAM));
  return reply.GetBytes();
}

void TConsoleClient::Restart() {
  Kill();
  // Copies, because Open assigns to setup_ and rom_ from its arguments, and assigning a vector
  // from a range within itself is undefined.
  const std::vector<uint8_t> rom = rom_;
  const TConsoleSetup setup = setup_;
  Spawn();
  Open(setup, rom);
}

// Two waits of 300 ms limit the polite part to about 600 ms. Kill follows even a good answer, as
// it also reaps the process.
void TConsoleClient::Stop() {
  if (channel_) {
    // A polite end first, so the core unloads its game; a helper that does not answer
    // quickly is ended anyway.
    if (channel_->Send(TConsoleMessage(TConsoleCommand::Quit), kQuitWaitMs) ==
        TConsoleChannel::TStatus::Ok) {
      TConsoleMessage reply;
      channel_->Receive(reply, kQuitWaitMs);
    }
  }
  Kill();
}

bool TConsoleClient::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // waitpid gives 0 for a live child and reaps a dead one. The exit status can be collected only
  // once, so it goes into endReason_ here.
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    endReason_ = "The emulator helper (" + HelperName() + ") stopped: " + HowItEnded(status) + ".";
    pid_ = -1;
    channel_.reset();
    loaded_ = false;
    return false;
  }
  return loaded_;
}

}  // namespace korvix
