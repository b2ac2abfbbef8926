#include "model/level_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "model/homepage.h"
#include "model/level.h"
#include "model/level_list.h"
#include "model/level_renderer.h"
#include "model/rom_data.h"
#include "model/windows_1252.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"
#include "rom/ines_image.h"

namespace korvix {

namespace {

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
  if (text.size() > TLevelFile::kMaxTextLength) {
    throw ERangeError(std::string("The level's ") + field + " is longer than 255 characters.");
  }
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

TLevel& LevelAt(const TROMData& rom, int levelIndex) {
  if (!rom.Levels || levelIndex < 0 || levelIndex >= rom.Levels->Count()) {
    throw ERangeError("There is no level " + std::to_string(levelIndex + 1) + " in this ROM.");
  }
  return *rom.Levels->Items(levelIndex);
}

}  // namespace

TLevelFile TLevelFile::Parse(std::span<const uint8_t> bytes) {
  TLevelFile file;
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

  const uint32_t d = static_cast<uint32_t>(bytes[kDataOffsetField]) |
                     static_cast<uint32_t>(bytes[kDataOffsetField + 1]) << 8 |
                     static_cast<uint32_t>(bytes[kDataOffsetField + 2]) << 16 |
                     static_cast<uint32_t>(bytes[kDataOffsetField + 3]) << 24;
  file.result_ = kAccepted;
  file.dataOffset_ = d;
  file.header_ = std::move(header);
  for (size_t i = 0; i < file.cells_.size(); ++i) {
    const uint64_t at = static_cast<uint64_t>(d) + i;
    file.cells_[i] = at < bytes.size() ? bytes[at] & 0x3F : 0;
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
  for (int i = 0; i < 4; ++i) out[kDataOffsetField + i] = static_cast<uint8_t>(d >> (8 * i));
  out.insert(out.end(), tileBlock.begin(), tileBlock.end());
  return out;
}

std::vector<uint8_t> TLevelFile::UnpackAt(const TROMImage& image, int64_t offset) {
  std::vector<uint8_t> cells;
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
    cells.insert(cells.end(), ((b >> 6) & 3) + 1, b & 0x3F);
  }
  return cells;
}

int TLevelFile::Import(TROMData& rom, const std::string& fileName, int levelIndex) {
  const TLevelFile file = Parse(ReadWholeFile(fileName));
  if (!file.Accepted() || levelIndex < 0) return file.Result();
  TLevel& level = LevelAt(rom, levelIndex);
  level.Tiles = file.Cells();
  // An imported maze is an unsaved change like any other edit of a maze.
  rom.SetChanged(true);
  return kAccepted;
}

void TLevelFile::Export(const TROMData& rom, const std::string& fileName, int levelIndex,
                        const TLevelHeaderInfo& header) {
  std::array<uint8_t, kLevelCells> cells = LevelAt(rom, levelIndex).Tiles;
  for (uint8_t& cell : cells) cell &= 0x3F;
  std::vector<uint8_t> bytes;
  try {
    bytes = Compose(header, cells);
  } catch (const ETextEncodingError& e) {
    throw ETextEncodingError("\"" + fileName + "\": " + e.what());
  } catch (const ERangeError& e) {
    throw ERangeError("\"" + fileName + "\": " + e.what());
  }
  WriteFileAtomic(fileName, bytes);
}

TLevelHeaderInfo TLevelFile::ReadHeader(const std::string& fileName) {
  return Parse(ReadWholeFile(fileName)).Header();
}

void TLevelFile::DrawFile(const TROMData& rom, TBitmap32& bitmap, const std::string& fileName) {
  const TLevelFile file = Parse(ReadWholeFile(fileName));
  if (file.Accepted()) TLevelRenderer::DrawTiles(rom.TileBitmap.get(), file.Cells(), bitmap);
}

void TLevelFile::ExportAtOffset(const TROMData& rom, int64_t offset) {
  const TLevelHeaderInfo header{"Offset Export", "n/a", "Korvix", kKorvixHomepage};
  WriteFileAtomic(kOffsetExportFileName, Compose(header, UnpackAt(*rom.Image, offset)));
}

}  // namespace korvix
