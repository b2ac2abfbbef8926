#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace korvix {

// BPS numbers: seven bits a byte, lowest first, the top bit marking the last byte; one is
// taken away after each byte but the last, so that every number has exactly one form.
inline void AppendBPSNumber(std::vector<uint8_t>& out, uint64_t value) {
  for (;;) {
    const uint8_t low = value & 0x7F;
    value >>= 7;
    if (value == 0) {
      out.push_back(0x80 | low);
      return;
    }
    out.push_back(low);
    --value;
  }
}

// Bytes AppendBPSNumber writes for `value`.
inline size_t BPSNumberSize(uint64_t value) {
  size_t size = 1;
  while (value >= 0x80) {
    value = (value >> 7) - 1;
    ++size;
  }
  return size;
}

// Reads a number at `pos` from `bytes`, moving `pos` past it. Empty when the number runs
// past the end of `bytes` or needs more than 56 bits (no file of such sizes can be made).
inline std::optional<uint64_t> ReadBPSNumber(std::span<const uint8_t> bytes, size_t& pos) {
  uint64_t value = 0;
  uint64_t shift = 1;
  for (int count = 0; count < 8; ++count) {
    if (pos >= bytes.size()) return std::nullopt;
    const uint8_t byte = bytes[pos++];
    value += (byte & 0x7F) * shift;
    if (byte & 0x80) return value;
    shift <<= 7;
    value += shift;
  }
  return std::nullopt;
}

// Why ReadBPSNumber found no number at `at`: true when the number goes on for more bytes
// than any file's size needs (it is too large), false when `bytes` end inside it.
inline bool BPSNumberTooLarge(std::span<const uint8_t> bytes, size_t at) {
  for (int count = 0; count < 8; ++count) {
    if (at + count >= bytes.size()) return false;
    if (bytes[at + count] & 0x80) return false;
  }
  return true;
}

// The BPS form of a signed offset: its size shifted left once, the lowest bit set when it
// is negative.
inline uint64_t BPSSignedOffset(int64_t offset) {
  return offset < 0 ? (uint64_t(-offset) << 1) | 1 : uint64_t(offset) << 1;
}

}  // namespace korvix
