/*
 * Packs values into a message's payload and takes them out again. The payload holds no type marks,
 * and the Get methods move one shared read position forward, so a reader must ask for the same
 * types in the same order as they were put. Numbers are copied in the machine's own
 * representation; byte blocks and texts have a 4-byte length in front.
 */
#include "console/console_message.h"

#include <cstring>

#include "console/console_error.h"

namespace korvix {

TConsoleMessage& TConsoleMessage::PutRaw(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  payload_.insert(payload_.end(), bytes, bytes + size);
  return *this;
}

TConsoleMessage& TConsoleMessage::PutU8(uint8_t value) {
  return PutRaw(&value, 1);
}
TConsoleMessage& TConsoleMessage::PutU32(uint32_t value) {
  return PutRaw(&value, 4);
}
TConsoleMessage& TConsoleMessage::PutU64(uint64_t value) {
  return PutRaw(&value, 8);
}
TConsoleMessage& TConsoleMessage::PutDouble(double value) {
  return PutRaw(&value, 8);
}

TConsoleMessage& TConsoleMessage::PutBytes(std::span<const uint8_t> bytes) {
  PutU32(static_cast<uint32_t>(bytes.size()));
  return PutRaw(bytes.data(), bytes.size());
}

TConsoleMessage& TConsoleMessage::PutString(const std::string& text) {
  PutU32(static_cast<uint32_t>(text.size()));
  return PutRaw(text.data(), text.size());
}

std::span<const uint8_t> TConsoleMessage::GetRaw(std::size_t size) {
  // read_ never passes the end, so the subtraction cannot wrap, whereas read_ + size could.
  if (size > payload_.size() - read_) {
    throw EConsoleError("A message of the play-test helper is cut short.");
  }
  // A view into payload_, valid only until the payload changes or the message is destroyed.
  const std::span<const uint8_t> out(payload_.data() + read_, size);
  read_ += size;
  return out;
}

uint8_t TConsoleMessage::GetU8() {
  return GetRaw(1)[0];
}

uint32_t TConsoleMessage::GetU32() {
  uint32_t v;
  // Copied because the read position need not be aligned for the type.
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
  // A length larger than what is left throws here, before anything is allocated.
  const auto raw = GetRaw(size);
  return {raw.begin(), raw.end()};
}

std::string TConsoleMessage::GetString() {
  const uint32_t size = GetU32();
  const auto raw = GetRaw(size);
  return {raw.begin(), raw.end()};
}

}  // namespace korvix
