#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvix {

// What the editor asks of the play-test helper and what it answers.
enum class TConsoleCommand : uint32_t {
  // Requests.
  Open = 1,  // core file, system folder, options, palette, ROM
  Run = 2,   // frame count, joypad, whether to send the sound
  Reset = 3,
  SaveState = 4,
  LoadState = 5,  // state bytes
  ReadRAM = 6,
  Quit = 7,
  // Replies.
  Ok = 100,
  Error = 101,   // text naming the core file and the problem
  Opened = 102,  // frames and samples a second, the core's name
  Frame = 103,   // frame number, width, height, pixels, sound samples
  Bytes = 104,   // a state or the RAM
};

// One message between the editor and the helper: a command and its payload, with
// writers and readers for the few kinds of field the protocol uses. A reader that runs
// past the end, or meets a length beyond what is left, throws EConsoleError: a message
// from a broken helper is refused, never read out of bounds.
class TConsoleMessage {
 public:
  TConsoleMessage() = default;
  explicit TConsoleMessage(TConsoleCommand command) : command_(command) {}
  TConsoleMessage(TConsoleCommand command, std::vector<uint8_t> payload)
      : command_(command), payload_(std::move(payload)) {}

  TConsoleCommand Command() const { return command_; }
  const std::vector<uint8_t>& Payload() const { return payload_; }

  TConsoleMessage& PutU8(uint8_t value);
  TConsoleMessage& PutU32(uint32_t value);
  TConsoleMessage& PutU64(uint64_t value);
  TConsoleMessage& PutDouble(double value);
  TConsoleMessage& PutBytes(std::span<const uint8_t> bytes);  // length, then the bytes
  TConsoleMessage& PutString(const std::string& text);
  TConsoleMessage& PutRaw(const void* data, std::size_t size);  // no length

  uint8_t GetU8();
  uint32_t GetU32();
  uint64_t GetU64();
  double GetDouble();
  std::vector<uint8_t> GetBytes();
  std::string GetString();
  // The next size bytes without copying them.
  std::span<const uint8_t> GetRaw(std::size_t size);
  bool AtEnd() const { return read_ == payload_.size(); }

 private:
  TConsoleCommand command_ = TConsoleCommand::Ok;
  std::vector<uint8_t> payload_;
  std::size_t read_ = 0;
};

}  // namespace korvix
