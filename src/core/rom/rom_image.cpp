/*
 * Holds a ROM file's bytes in one vector and checks offsets before touching them. Reads and writes
 * go through CheckRange, which raises an error for a bad range before any byte is reached. A write
 * that alters a byte sets changed_, a successful SaveToFile clears it, and loading leaves it
 * alone.
 */
#include "rom/rom_image.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "rom/atomic_write.h"
#include "rom/crc32.h"
#include "rom/errors.h"

namespace korvix {
namespace {

// The sign goes before the dollar: 255 gives "$FF" and -16 gives "-$10". Negative values do arrive
// here, since CheckRange reports them.
std::string Hex(int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%s$%llX", value < 0 ? "-" : "",
                static_cast<unsigned long long>(value < 0 ? -value : value));
  return text;
}

}  // namespace

TROMImage::TROMImage(const std::string& fileName)
    : fileName_(fileName), bytes_(ReadWholeFile(fileName)) {}

TROMImage::TROMImage(std::vector<uint8_t> bytes, std::string fileName)
    : fileName_(std::move(fileName)), bytes_(std::move(bytes)) {}

void TROMImage::LoadFromFile(const std::string& fileName) {
  bytes_ = ReadWholeFile(fileName);
}

void TROMImage::LoadFromBytes(std::vector<uint8_t> bytes) {
  bytes_ = std::move(bytes);
}

TSaveResult TROMImage::SaveToFile(const std::string& fileName) {
  // An image made from bytes with an empty name ends here when Save is called.
  if (fileName.empty())
    return TSaveResult::WriteFailed("The ROM has no file name to be saved under.");
  try {
    WriteFileAtomic(fileName, std::span<const uint8_t>(bytes_));
  } catch (const EFileError& error) {
    // Leaves before changed_ is cleared, so the edits still count as unsaved. Exceptions of other
    // types pass on to the caller.
    return TSaveResult::WriteFailed(error.what());
  }
  changed_ = false;
  return TSaveResult::Saved();
}

bool TROMImage::Contains(int64_t offset, int64_t count) const {
  // Subtracting from Size() instead of adding offset and count keeps huge values from overflowing.
  // In a 16-byte image, offset 12 takes 4 bytes but not 5.
  return offset >= 0 && count >= 0 && offset <= Size() && count <= Size() - offset;
}

void TROMImage::CheckRange(int64_t offset, int64_t count) const {
  if (Contains(offset, count)) return;
  std::string what =
      count == 1 ? "Offset " + Hex(offset) + " lies"
                 : "The " + std::to_string(count) + " bytes at offset " + Hex(offset) + " lie";
  throw ERangeError(what + " outside the ROM image \"" + fileName_ + "\" (" +
                    std::to_string(Size()) + " bytes)");
}

uint8_t TROMImage::ReadByte(int64_t offset) const {
  CheckRange(offset, 1);
  return bytes_[static_cast<size_t>(offset)];
}

void TROMImage::WriteByte(int64_t offset, uint8_t value) {
  CheckRange(offset, 1);
  uint8_t& byte = bytes_[static_cast<size_t>(offset)];
  // Writing the old value back later does not reset the flag.
  if (byte != value) changed_ = true;
  byte = value;
}

std::span<const uint8_t> TROMImage::ReadBytes(int64_t offset, int64_t count) const {
  CheckRange(offset, count);
  // The span views bytes_ itself, so loading or releasing the content invalidates it.
  return std::span<const uint8_t>(bytes_).subspan(static_cast<size_t>(offset),
                                                  static_cast<size_t>(count));
}

uint32_t TROMImage::Crc32Of(int64_t offset, int64_t count) const {
  const auto bytes = ReadBytes(offset, count);
  return Crc32(bytes.data(), bytes.size());
}

void TROMImage::WriteBytes(int64_t offset, std::span<const uint8_t> data) {
  CheckRange(offset, static_cast<int64_t>(data.size()));
  // An empty span may hold a null pointer, which memcmp and memmove must not be given.
  if (data.empty()) return;
  // As WriteByte for every byte, in two passes over the block: Changed turns true
  // when any byte differs. memmove, since data may be a part of the image itself.
  uint8_t* to = bytes_.data() + static_cast<size_t>(offset);
  // Must precede the copy, after which both sides would match.
  if (std::memcmp(to, data.data(), data.size()) != 0) changed_ = true;
  std::memmove(to, data.data(), data.size());
}

std::string TROMImage::ByteToBits(uint8_t value) {
  std::string bits(8, '0');
  for (int i = 0; i < 8; ++i) {
    // i = 0 tests 0x80, so 5 gives "00000101".
    if (value & (0x80 >> i)) bits[static_cast<size_t>(i)] = '1';
  }
  return bits;
}

uint8_t TROMImage::BitsToByte(std::string_view text) {
  uint8_t value = 0;
  for (size_t i = 0; i < 8 && i < text.size(); ++i) {
    // Character i sets bit i, so "101" gives 1 + 4 = 5.
    if (text[i] == '1') value = static_cast<uint8_t>(value | (1u << i));
  }
  return value;
}

}  // namespace korvix
