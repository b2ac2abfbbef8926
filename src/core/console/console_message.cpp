/*
 * Appends fields to a payload and takes them back in the same order. Nothing in the payload names
 * a field's type, so a reader must ask for the types the writer put, in that order. The Put
 * methods end in PutRaw and the Get methods in GetRaw, which holds the bounds check and moves the
 * shared cursor read_. Numbers travel in the machine's own byte layout.
 */
#include "console/console_message.h"

#include <cstring>

#include "console/console_error.h"

namespace korvix {

TConsoleMessage& TConsoleMessage::PutRaw(const void* Data, std::size_t Size) {
  const auto* bytes = static_cast<const uint8_t*>(Data);
  payload_.insert(payload_.end(), bytes, bytes + Size);
  return *this;
}

TConsoleMessage& TConsoleMessage::PutU8(uint8_t Value) {
  return PutRaw(&Value, 1);
}
TConsoleMessage& TConsoleMessage::PutU32(uint32_t Value) {
  return PutRaw(&Value, 4);
}
TConsoleMessage& TConsoleMessage::PutU64(uint64_t Value) {
  return PutRaw(&Value, 8);
}
TConsoleMessage& TConsoleMessage::PutDouble(double Value) {
  return PutRaw(&Value, 8);
}

TConsoleMessage& TConsoleMessage::PutBytes(std::span<const uint8_t> Bytes) {
  PutU32(static_cast<uint32_t>(Bytes.size()));
  return PutRaw(Bytes.data(), Bytes.size());
}

TConsoleMessage& TConsoleMessage::PutString(const std::string& Text) {
  PutU32(static_cast<uint32_t>(Text.size()));
  return PutRaw(Text.data(), Text.size());
}

std::span<const uint8_t> TConsoleMessage::GetRaw(std::size_t Size) {
  // read_ cannot pass payload_.size(), so this subtraction does not wrap, while read_ + Size could
  // for a huge Size.
  if (Size > payload_.size() - read_) {
    throw EConsoleError("A message of the play-test helper is cut short.");
  }
  // The span points into payload_, so a later Put may leave it dangling.
  const std::span<const uint8_t> out(payload_.data() + read_, Size);
  read_ += Size;
  return out;
}

uint8_t TConsoleMessage::GetU8() {
  return GetRaw(1)[0];
}

uint32_t TConsoleMessage::GetU32() {
  uint32_t v;
  // memcpy because the cursor may stand at an unaligned address, for instance after a GetU8.
  std::memcpy(&v, GetRaw(4).data(), 4);
  return v;
}

uint64_t TConsoleMessage::GetU64() {
  uint64_t v;
  std::memcpy(&v, GetRaw(8).data(), 8);
  return v;
}

double TConsoleMessage::GetDouble() {
  double v;
  std::memcpy(&v, GetRaw(8).data(), 8);
  return v;
}

std::vector<uint8_t> TConsoleMessage::GetBytes() {
  const uint32_t size = GetU32();
  const auto raw = GetRaw(size);
  return {raw.begin(), raw.end()};
}

std::string TConsoleMessage::GetString() {
  const uint32_t size = GetU32();
  const auto raw = GetRaw(size);
  return {raw.begin(), raw.end()};
}

}  // namespace korvix
