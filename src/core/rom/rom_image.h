#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rom/save_result.h"

namespace korvix {

// The raw image of a ROM file: every byte of the file, header included, in memory.
// Offsets are file offsets. Every byte access checks its offset: one outside the
// image raises ERangeError naming the offset and the file, so a bad pointer in a
// ROM or data file becomes a message, never a stray read or write.
class TROMImage {
 public:
  // Loads the whole file; EFileError naming it when it cannot be opened or read.
  // Any content loads, whatever its size or header.
  explicit TROMImage(const std::string& fileName);
  // An image of the given bytes that will be saved to fileName; reads no file.
  TROMImage(std::vector<uint8_t> bytes, std::string fileName);
  virtual ~TROMImage() = default;

  TROMImage(const TROMImage&) = default;
  TROMImage& operator=(const TROMImage&) = default;
  TROMImage(TROMImage&&) = default;
  TROMImage& operator=(TROMImage&&) = default;

  const std::string& FileName() const { return fileName_; }

  // Replaces the content with the whole file (EFileError when it cannot be read;
  // the content is then unchanged). Keeps fileName and Changed as they are.
  void LoadFromFile(const std::string& fileName);
  // Replaces the content with the given bytes; keeps FileName and Changed.
  void LoadFromBytes(std::vector<uint8_t> bytes);

  // Writes all bytes to fileName through an atomic replace. When the file cannot be
  // written the result says why (WriteFailed with the file error's text); the bytes
  // and Changed then stay as they are. On success Changed becomes false.
  TSaveResult SaveToFile(const std::string& fileName);
  TSaveResult Save() { return SaveToFile(fileName_); }

  int64_t Size() const { return static_cast<int64_t>(bytes_.size()); }
  // True when count bytes from offset all lie inside the image (count 0 included,
  // for an offset from 0 to Size). Negative values give false.
  bool Contains(int64_t offset, int64_t count = 1) const;

  virtual uint8_t ReadByte(int64_t offset) const;
  // Stores value; Changed becomes true when the byte had another value.
  void WriteByte(int64_t offset, uint8_t value);

  // count bytes from offset, checked as a whole first (ERangeError when they do not
  // all lie inside the image).
  std::span<const uint8_t> ReadBytes(int64_t offset, int64_t count) const;
  // Writes data from offset byte by byte like WriteByte, after checking the whole
  // range first, so that nothing is written when any part lies outside.
  void WriteBytes(int64_t offset, std::span<const uint8_t> data);

  // The CRC-32 of count bytes from offset (ERangeError when they leave the image);
  // identical contents have identical checksums.
  uint32_t Crc32Of(int64_t offset, int64_t count) const;

  // All bytes, for bulk readers (checksums, searches, saving).
  std::span<const uint8_t> Bytes() const { return bytes_; }
  // Hands all bytes over and leaves the image empty: a working copy gives up its
  // result without a second copy of a possibly large image.
  std::vector<uint8_t> ReleaseBytes() { return std::exchange(bytes_, {}); }

  bool Changed() const { return changed_; }
  void SetChanged(bool value) { changed_ = value; }

  // Eight characters '0'/'1', the most significant bit first: 1 gives "00000001".
  static std::string ByteToBits(uint8_t value);
  // The first character is bit 0, the eighth bit 7; only '1' counts as set, and a
  // text shorter than 8 characters has its missing bits clear. "10000000" gives 1:
  // not the inverse of ByteToBits, the tile codec builds its strings to match.
  static uint8_t BitsToByte(std::string_view text);

 protected:
  // Raises ERangeError unless count bytes from offset lie inside the image.
  void CheckRange(int64_t offset, int64_t count) const;
  // Direct access for copies that must not touch Changed (bank rollback).
  std::vector<uint8_t>& MutableBytes() { return bytes_; }

 private:
  std::string fileName_;
  std::vector<uint8_t> bytes_;
  bool changed_ = false;
};

}  // namespace korvix
