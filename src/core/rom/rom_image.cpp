/*
 * Holds a whole ROM in memory and gives range-checked access to it by file offset. Single bytes,
 * blocks and checksums all pass through CheckRange, which throws before bytes_ is touched, so a
 * refused write changes nothing. Writes set changed_ only when a byte really differs, and a
 * successful save clears it. Loading replaces the bytes, after which spans from an earlier
 * ReadBytes must no longer be used.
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

// The sign goes before the dollar sign: -16 gives "-$10".
std::string Hex(int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%s$%llX", value < 0 ? "-" : "",
                static_cast<unsigned long long>(value < 0 ? -value : value));
  return text;
}

}  // namespace

TROMImage::TROMImage(const std::string& FileName)
    : fileName_(FileName), bytes_(ReadWholeFile(FileName)) {}

TROMImage::TROMImage(std::vector<uint8_t> Bytes, std::string FileName)
    : fileName_(std::move(FileName)), bytes_(std::move(Bytes)) {}

void TROMImage::LoadFromFile(const std::string& FileName) {
  // The old bytes stay if the read throws, because the assignment comes after it.
  bytes_ = ReadWholeFile(FileName);
}

void TROMImage::LoadFromBytes(std::vector<uint8_t> Bytes) {
  bytes_ = std::move(Bytes);
}

TSaveResult TROMImage::SaveToFile(const std::string& FileName) {
  if (FileName.empty())
    return TSaveResult::WriteFailed("The ROM has no file name to be saved under.");
  try {
    WriteFileAtomic(FileName, std::span<const uint8_t>(bytes_));
  } catch (const EFileError& error) {
    return TSaveResult::WriteFailed(error.what());
  }
  // Reached only once the file is written, so a failed save leaves the image marked as changed.
  changed_ = false;
  return TSaveResult::Saved();
}

bool TROMImage::Contains(int64_t Offset, int64_t Count) const {
  // Comparing Count with the space left avoids Offset + Count, which could overflow. With 100
  // bytes, offset 90 takes 10 bytes but not 11, and offset 100 takes only an empty range.
  return Offset >= 0 && Count >= 0 && Offset <= Size() && Count <= Size() - Offset;
}

void TROMImage::CheckRange(int64_t Offset, int64_t Count) const {
  if (Contains(Offset, Count)) return;
  std::string what =
      Count == 1 ? "Offset " + Hex(Offset) + " lies"
                 : "The " + std::to_string(Count) + " bytes at offset " + Hex(Offset) + " lie";
  throw ERangeError(what + " outside the ROM image \"" + fileName_ + "\" (" +
                    std::to_string(Size()) + " bytes)");
}

uint8_t TROMImage::ReadByte(int64_t Offset) const {
  CheckRange(Offset, 1);
  return bytes_[static_cast<size_t>(Offset)];
}

void TROMImage::WriteByte(int64_t Offset, uint8_t Value) {
  CheckRange(Offset, 1);
  uint8_t& byte = bytes_[static_cast<size_t>(Offset)];
  if (byte != Value) changed_ = true;
  byte = Value;
}

// The span is a view into the image, not a copy, so later writes show through it.
std::span<const uint8_t> TROMImage::ReadBytes(int64_t Offset, int64_t Count) const {
  CheckRange(Offset, Count);
  return std::span<const uint8_t>(bytes_).subspan(static_cast<size_t>(Offset),
                                                  static_cast<size_t>(Count));
}

uint32_t TROMImage::Crc32Of(int64_t Offset, int64_t Count) const {
  const auto bytes = ReadBytes(Offset, Count);
  return Crc32(bytes.data(), bytes.size());
}

void TROMImage::WriteBytes(int64_t Offset, std::span<const uint8_t> Data) {
  CheckRange(Offset, static_cast<int64_t>(Data.size()));
  // The range is checked first, so even empty data at an offset outside the image throws.
  if (Data.empty()) return;
  // As WriteByte for every byte, in two passes over the block: Changed turns true
  // when any byte differs. memmove, since Data may be a part of the image itself.
  uint8_t* to = bytes_.data() + static_cast<size_t>(Offset);
  if (std::memcmp(to, Data.data(), Data.size()) != 0) changed_ = true;
  std::memmove(to, Data.data(), Data.size());
}

std::string TROMImage::ByteToBits(uint8_t Value) {
  std::string bits(8, '0');
  for (int i = 0; i < 8; ++i) {
    // The highest bit comes first: 0x81 gives "10000001" and 0x01 gives "00000001".
    if (Value & (0x80 >> i)) bits[static_cast<size_t>(i)] = '1';
  }
  return bits;
}

uint8_t TROMImage::BitsToByte(std::string_view Text) {
  uint8_t value = 0;
  // Character i sets bit i, so "01" gives 2. Missing characters leave their bits 0, and those past
  // the eighth are ignored.
  for (size_t i = 0; i < 8 && i < Text.size(); ++i) {
    if (Text[i] == '1') value = static_cast<uint8_t>(value | (1u << i));
  }
  return value;
}

}  // namespace korvix
