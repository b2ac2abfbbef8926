/*
 * Converts between level file bytes and their texts and cells, and unpacks a maze straight from an
 * image. Parse reports a bad file through its result code, while Compose and UnpackAt throw. Parse
 * and Compose share the field offsets below, so a change to the format has to be made in both
 * directions.
 */
#include "model/level_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "model/maze_geometry.h"
#include "model/windows_1252.h"
#include "rom/errors.h"
#include "rom/ines_image.h"

namespace korvix {

namespace {

// Separate characters rather than a string literal, so that sizeof gives 6 with no terminating
// zero counted.
constexpr uint8_t kMagic[] = {'K', 'O', 'R', 'V', 'I', 'X'};
constexpr size_t kMagicSize = sizeof(kMagic);
constexpr size_t kVersionOffset = 6;
constexpr size_t kDataOffsetField = 7;
constexpr size_t kTextsStart = 11;

// Reads one length-prefixed text at `pos` (Windows-1252 bytes) as UTF-8, moving
// `pos` past it; nothing when the length byte or the text lies past the end.
std::optional<std::string> ReadText(std::span<const uint8_t> bytes, size_t& pos) {
  if (pos >= bytes.size()) return std::nullopt;
  const size_t length = bytes[pos];
  // Comparing with the bytes left cannot wrap, since pos is below the size here.
  if (bytes.size() - pos - 1 < length) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data() + pos + 1), length);
  pos += 1 + length;
  return TWindows1252::ToUtf8(text);
}

// Appends the UTF-8 `text` as its length byte and its Windows-1252 bytes.
void AppendText(std::vector<uint8_t>& out, const std::string& utf8, const char* field) {
  std::string text;
  try {
    text = TWindows1252::FromUtf8(utf8);
  } catch (const ETextEncodingError& e) {
    throw ETextEncodingError(std::string("The level's ") + field +
                             " cannot be stored in a level file: " + e.what() + ".");
  }
  // Measured after conversion, because the stored length must fit one byte: 200 letters é take 400
  // bytes in UTF-8 but only 200 here.
  if (text.size() > TLevelFile::kMaxTextLength) {
    throw ERangeError(std::string("The level's ") + field + " is longer than 255 characters.");
  }
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

TLevelFile TLevelFile::Parse(std::span<const uint8_t> bytes) {
  TLevelFile file;
  // The size is tested first, so the magic comparison does not read past the end of a short file.
  if (bytes.size() <= kVersionOffset || !std::equal(kMagic, kMagic + kMagicSize, bytes.begin())) {
    return file;  // wrong magic, or not even room for the version
  }
  if (bytes[kVersionOffset] != kVersion) {
    file.result_ = kWrongVersion;
    return file;
  }
  if (bytes.size() < kTextsStart) return file;  // cut short inside D

  // Read the texts into a local record first, so a header cut short leaves nothing set.
  TLevelHeaderInfo header;
  size_t pos = kTextsStart;
  for (std::string* text : {&header.Name, &header.Description, &header.Author, &header.Homepage}) {
    std::optional<std::string> read = ReadText(bytes, pos);
    if (!read) return file;
    *text = std::move(*read);
  }

  // Widening each byte before its shift keeps a top byte of 0x80 or more out of the sign bit of an
  // int.
  const uint32_t d = static_cast<uint32_t>(bytes[kDataOffsetField]) |
                     static_cast<uint32_t>(bytes[kDataOffsetField + 1]) << 8 |
                     static_cast<uint32_t>(bytes[kDataOffsetField + 2]) << 16 |
                     static_cast<uint32_t>(bytes[kDataOffsetField + 3]) << 24;
  file.result_ = kAccepted;
  file.dataOffset_ = d;
  file.header_ = std::move(header);
  for (size_t i = 0; i < file.cells_.size(); ++i) {
    // D can be any 32-bit value, so the sum is made in 64 bits; otherwise a D near 0xFFFFFFFF
    // would wrap round to the start of the file.
    const uint64_t at = static_cast<uint64_t>(d) + i;
    file.cells_[i] = at < bytes.size() ? bytes[at] & kTileMask : 0;
  }
  return file;
}

std::vector<uint8_t> TLevelFile::Compose(const TLevelHeaderInfo& header,
                                         std::span<const uint8_t> tileBlock) {
  std::vector<uint8_t> out(kMagic, kMagic + kMagicSize);
  out.push_back(kVersion);
  out.insert(out.end(), 4, 0);  // D, filled in once the texts are written
  AppendText(out, header.Name, "name");
  AppendText(out, header.Description, "description");
  AppendText(out, header.Author, "author");
  AppendText(out, header.Homepage, "homepage");
  const uint32_t d = static_cast<uint32_t>(out.size());
  // Least significant byte first: D = 300 is written as 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out[kDataOffsetField + i] = static_cast<uint8_t>(d >> (8 * i));
  out.insert(out.end(), tileBlock.begin(), tileBlock.end());
  return out;
}

std::vector<uint8_t> TLevelFile::UnpackAt(const TROMImage& image, int64_t offset) {
  std::vector<uint8_t> cells;
  // The final byte can be read with 593 cells already held and still add four, giving 597.
  cells.reserve(kLevelCells + 3);
  for (int64_t position = offset; cells.size() < kLevelCells; ++position) {
    if (!image.Contains(position)) {
      char at[24];
      std::snprintf(at, sizeof at, "0x%llX", static_cast<unsigned long long>(offset));
      throw ERangeError(offset < 0 ? "A maze cannot lie at a negative offset."
                                   : std::string("The packed maze at offset ") + at +
                                         " runs past the end of the ROM image.");
    }
    const uint8_t b = image.ReadByte(position);
    // The top two bits hold the run length minus 1: 0xC3 has 3 there, so it appends four cells of
    // tile 3.
    cells.insert(cells.end(), ((b >> 6) & 3) + 1, b & kTileMask);
  }
  return cells;
}

}  // namespace korvix
