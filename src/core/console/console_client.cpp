/*
 * Drives the helper process by strict request and reply: each operation builds a message, and Ask
 * sends it and waits for the one answer. An Error reply is thrown as EConsoleError and leaves the
 * helper running, while a transport failure or a reply of the wrong kind goes through Lost, which
 * ends the process, records the reason and throws. Open must succeed before Running reports true,
 * and it keeps the setup and ROM so that Restart can load them into a new helper.
 */
#include "console/console_client.h"

#include <cstring>
#include <filesystem>

#include "console/console_channel.h"
#include "console/console_error.h"
#include "console/console_message.h"
#include "platform/native_path.h"
#include "platform/private_folder.h"

namespace korvix {

namespace {

// Granted once for sending Quit and once more for its answer, so Stop can spend up to about 600 ms
// here before it kills the helper.
constexpr int kQuitWaitMs = 300;
// How long a helper whose socket closed is given to end and say how.
constexpr int kEndWaitMs = 500;

}  // namespace

TConsoleClient::TConsoleClient(std::string helperFileName)
    : helper_(std::move(helperFileName)),
      systemDirectory_(TPrivateFolder::Make("korvix-console")) {}

TConsoleClient::~TConsoleClient() {
  Stop();
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(NativePath(systemDirectory_), ignored);
}

void TConsoleClient::Spawn() {
  TSocketHandle socket = kNoSocket;
  const std::string error = process_.Start(helper_, socket);
  if (!error.empty()) {
    throw EConsoleError(helper_ + ": the emulator helper cannot be started (" + error + ").");
  }
  channel_ = std::make_unique<TConsoleChannel>(socket);
  endReason_.clear();
}

std::string TConsoleClient::HelperName() const {
  return Utf8Path(NativePath(helper_).filename());
}

// Leaves setup_, rom_ and endReason_ alone, so a Restart after a failure still has its game.
void TConsoleClient::Kill() {
  channel_.reset();
  loaded_ = false;
  process_.Kill();
}

void TConsoleClient::Lost(const std::string& what, bool closed) {
  // Asked before Kill, so that an end of the helper's own is told apart from being killed here. A
  // closed socket can be seen slightly before the process has ended, hence the wait in that case
  // only.
  const std::optional<std::string> ended = process_.Ended(closed ? kEndWaitMs : 0);
  const std::string how = ended ? "stopped: " + *ended : what;
  Kill();
  endReason_ = "The emulator helper (" + HelperName() + ") " + how + ".";
  throw EConsoleError(endReason_);
}

TConsoleMessage TConsoleClient::Ask(const TConsoleMessage& request) {
  if (!channel_) {
    throw EConsoleError("The emulator helper (" + HelperName() + ") is not running.");
  }
  const std::string silent =
      "did not answer within " + std::to_string(replyTimeoutMs_) + " ms and was stopped";
  using TStatus = TConsoleChannel::TStatus;
  // Sending and receiving each get the full reply time.
  TStatus status = channel_->Send(request, replyTimeoutMs_);
  TConsoleMessage reply;
  if (status == TStatus::Ok) status = channel_->Receive(reply, replyTimeoutMs_);
  switch (status) {
    case TStatus::Ok:
      break;
    case TStatus::TimedOut:
      // Lost never returns, so these cases need no break.
      Lost(silent);
    case TStatus::Closed:
      Lost("stopped", true);
    case TStatus::Broken:
      Lost("sent a broken message and was stopped");
  }
  if (reply.Command() == TConsoleCommand::Error) throw EConsoleError(reply.GetString());
  return reply;
}

void TConsoleClient::Open(const TConsoleSetup& setup, std::span<const uint8_t> rom) {
  // Running() has to come first, as it drops the channel of a helper that died. It is also false
  // for a live helper without a game, for example after a refused ROM; the channel then still
  // exists and that helper is used again.
  if (!Running() && !channel_) Spawn();
  setup_ = setup;
  rom_.assign(rom.begin(), rom.end());
  // Stays false if the request below throws, even when another game was loaded before.
  loaded_ = false;
  TConsoleMessage request(TConsoleCommand::Open);
  request.PutString(setup.CoreFileName).PutString(systemDirectory_);
  request.PutU32(static_cast<uint32_t>(setup.Options.size()));
  for (const auto& [key, value] : setup.Options) request.PutString(key).PutString(value);
  request.PutBytes(setup.Palette).PutBytes(rom);
  TConsoleMessage reply = Ask(request);
  if (reply.Command() != TConsoleCommand::Opened) Lost("answered the wrong message");
  fps_ = reply.GetDouble();
  sampleRate_ = reply.GetDouble();
  frame_ = TConsoleFrame{};
  loaded_ = true;
}

const TConsoleFrame& TConsoleClient::Run(int frames, TJoypad pad, bool wantAudio) {
  TConsoleMessage request(TConsoleCommand::Run);
  request.PutU32(static_cast<uint32_t>(std::max(1, frames))).PutU8(pad.Bits()).PutU8(wantAudio);
  TConsoleMessage reply = Ask(request);
  if (reply.Command() != TConsoleCommand::Frame) Lost("answered the wrong message");
  try {
    frame_.Number = reply.GetU64();
    const uint32_t width = reply.GetU32();
    const uint32_t height = reply.GetU32();
    if (width > 4096 || height > 4096) Lost("sent a frame of impossible size and was stopped");
    // The size is computed in size_t and checked against the bytes really present: a 256 x 240
    // picture needs 245760. The span points into reply, which must outlive the copy below.
    const auto pixels = reply.GetRaw(static_cast<std::size_t>(width) * height * 4);
    if (frame_.Picture.Width() != static_cast<int>(width) ||
        frame_.Picture.Height() != static_cast<int>(height)) {
      frame_.Picture.SetSize(static_cast<int>(width), static_cast<int>(height));
    }
    if (!pixels.empty()) std::memcpy(frame_.Picture.Bits(), pixels.data(), pixels.size());
    const uint32_t samples = reply.GetU32();
    // samples counts single 16-bit values, not left/right pairs, so 1600 of them take 3200 bytes.
    const auto audio = reply.GetRaw(static_cast<std::size_t>(samples) * sizeof(int16_t));
    frame_.Audio.resize(samples);
    if (samples) std::memcpy(frame_.Audio.data(), audio.data(), audio.size());
  } catch (const EConsoleError&) {
    Lost("sent a broken frame and was stopped");
  }
  return frame_;
}

void TConsoleClient::Reset() {
  // The answer carries nothing needed here; a refusal has already been thrown by Ask.
  Ask(TConsoleMessage(TConsoleCommand::Reset));
}

std::vector<uint8_t> TConsoleClient::SaveState() {
  TConsoleMessage reply = Ask(TConsoleMessage(TConsoleCommand::SaveState));
  return reply.GetBytes();
}

void TConsoleClient::LoadState(std::span<const uint8_t> state) {
  Ask(TConsoleMessage(TConsoleCommand::LoadState).PutBytes(state));
}

std::vector<uint8_t> TConsoleClient::ReadRAM() {
  TConsoleMessage reply = Ask(TConsoleMessage(TConsoleCommand::ReadRAM));
  return reply.GetBytes();
}

void TConsoleClient::Restart() {
  Kill();
  // Copies are needed because Open assigns to rom_ and setup_ from its arguments, which must not
  // refer to those same members.
  const std::vector<uint8_t> rom = rom_;
  const TConsoleSetup setup = setup_;
  Spawn();
  Open(setup, rom);
}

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
  // A helper found dead loses its channel here, so the next Open starts a new one and Ask refuses
  // until then.
  if (!process_.Started()) return false;
  if (const std::optional<std::string> ended = process_.Ended()) {
    endReason_ = "The emulator helper (" + HelperName() + ") stopped: " + *ended + ".";
    channel_.reset();
    loaded_ = false;
    return false;
  }
  return loaded_;
}

}  // namespace korvix
