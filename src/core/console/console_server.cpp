/*
 * Answers play-test requests over a socket by driving one emulator core. Serve takes a request,
 * passes it to Answer and sends the reply before it takes the next. Answer dispatches to Open, Run
 * or a direct call on the host, and a std::exception thrown there becomes an Error reply. Open
 * creates host_, which stays between requests; the other commands reach it through Host, which
 * throws while it is null.
 */
#include "console/console_server.h"

#include <exception>
#include <string>

#include "console/console_error.h"
#include "console/libretro_host.h"

namespace korvix {

TConsoleServer::TConsoleServer(TSocketHandle socket) : channel_(socket) {}

// Defined here because unique_ptr needs the full TLibretroHost to delete it, and the header only
// declares that type.
TConsoleServer::~TConsoleServer() = default;

int TConsoleServer::Serve() {
  for (;;) {
    TConsoleMessage request;
    if (channel_.Receive(request, -1) != TConsoleChannel::TStatus::Ok) return 0;
    if (request.Command() == TConsoleCommand::Quit) {
      channel_.Send(TConsoleMessage(TConsoleCommand::Ok), -1);
      return 0;
    }
    TConsoleMessage reply;
    try {
      reply = Answer(request);
    } catch (const std::exception& e) {
      reply = TConsoleMessage(TConsoleCommand::Error);
      reply.PutString(e.what());
    }
    if (channel_.Send(reply, -1) != TConsoleChannel::TStatus::Ok) return 0;
  }
}

TLibretroHost& TConsoleServer::Host() {
  if (!host_) throw EConsoleError("korvix-console: no emulator core is open.");
  return *host_;
}

TConsoleMessage TConsoleServer::Answer(TConsoleMessage& request) {
  switch (request.Command()) {
    case TConsoleCommand::Open:
      return Open(request);
    case TConsoleCommand::Run:
      return Run(request);
    case TConsoleCommand::Reset:
      Host().Reset();
      return TConsoleMessage(TConsoleCommand::Ok);
    case TConsoleCommand::SaveState:
      return TConsoleMessage(TConsoleCommand::Bytes).PutBytes(Host().SaveState());
    case TConsoleCommand::LoadState:
      Host().LoadState(request.GetBytes());
      return TConsoleMessage(TConsoleCommand::Ok);
    case TConsoleCommand::ReadRAM:
      // SystemRAM gives an empty span when no game is loaded, so this answers zero bytes where
      // SaveState throws.
      return TConsoleMessage(TConsoleCommand::Bytes).PutBytes(Host().SystemRAM());
    default:
      throw EConsoleError("korvix-console: unknown request " +
                          std::to_string(static_cast<uint32_t>(request.Command())) + ".");
  }
}

TConsoleMessage TConsoleServer::Open(TConsoleMessage& request) {
  const std::string core = request.GetString();
  const std::string systemDirectory = request.GetString();
  // A core already open is reused when the editor names the same file again: loading a
  // changed game then costs no dlopen.
  if (!host_ || host_->CoreFileName() != core) {
    // The old host goes first because the constructor refuses a second one in the process. If the
    // constructor then throws, host_ stays null.
    host_.reset();
    host_ = std::make_unique<TLibretroHost>(core, systemDirectory);
  }
  const uint32_t optionCount = request.GetU32();
  for (uint32_t i = 0; i < optionCount; ++i) {
    // Key and value are read in separate statements: as two arguments of one call, their order
    // would be unspecified.
    const std::string key = request.GetString();
    host_->SetOption(key, request.GetString());
  }
  const std::vector<uint8_t> palette = request.GetBytes();
  if (!palette.empty()) host_->SetCustomPalette(palette);
  const std::vector<uint8_t> rom = request.GetBytes();
  host_->LoadGame(rom);
  return TConsoleMessage(TConsoleCommand::Opened)
      .PutDouble(host_->FramesPerSecond())
      .PutDouble(host_->SampleRate());
}

TConsoleMessage TConsoleServer::Run(TConsoleMessage& request) {
  const uint32_t count = request.GetU32();
  const TJoypad pad(request.GetU8());
  const bool wantAudio = request.GetU8() != 0;
  TLibretroHost& host = Host();
  std::vector<int16_t> audio;
  for (uint32_t i = 0; i < count; ++i) {
    host.RunFrame(pad);
    // RunFrame clears the host's sound, so each frame's share is collected here; of the pictures,
    // only the last is sent.
    if (wantAudio) audio.insert(audio.end(), host.Audio().begin(), host.Audio().end());
  }
  const TBitmap32& frame = host.Frame();
  TConsoleMessage reply(TConsoleCommand::Frame);
  // The pixels carry no length of their own: 256 x 240 means 245760 bytes. The sound count is in
  // int16 values, so 800 stereo pairs give 1600.
  reply.PutU64(host.FrameCount())
      .PutU32(static_cast<uint32_t>(frame.Width()))
      .PutU32(static_cast<uint32_t>(frame.Height()))
      .PutRaw(frame.Bits(), static_cast<std::size_t>(frame.Width()) * frame.Height() * 4)
      .PutU32(static_cast<uint32_t>(audio.size()))
      .PutRaw(audio.data(), audio.size() * sizeof(int16_t));
  return reply;
}

}  // namespace korvix
