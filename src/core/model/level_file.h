#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/level_header_info.h"
#include "model/maze_geometry.h"

namespace korvix {

class TROMImage;

// A level file (.pac): the magic "KORVIX", version 1, the little-endian offset D of
// the tile block, four texts each as a length byte and its bytes, then the 594
// cells at D. The texts are Windows-1252 in the file and UTF-8 in TLevelHeaderInfo.
// Only byte buffers here: the game data model reads and writes the files
// (TROMData::ImportLevel, ExportLevel and the others).
class TLevelFile {
 public:
  // Results of checking a file, as the import dialog expects them.
  static constexpr int kAccepted = 0;
  static constexpr int kWrongMagic = 1;  // also a header cut short
  static constexpr int kWrongVersion = 2;

  static constexpr uint8_t kVersion = 1;
  static constexpr size_t kMaxTextLength = 255;
  static constexpr const char* kOffsetExportFileName = "extract.pac";

  // Checks and reads a whole file's bytes. A file shorter than its fixed fields or
  // whose texts run past its end counts as a wrong magic: it is no level file.
  static TLevelFile Parse(std::span<const uint8_t> bytes);

  // The bytes of a level file with the tile block directly after the texts, so
  // D = 15 + the four lengths. The tile block is written as given (usually 594
  // cells). A text with a character outside Windows-1252 raises ETextEncodingError,
  // one longer than 255 characters ERangeError, each naming the field.
  static std::vector<uint8_t> Compose(const TLevelHeaderInfo& header,
                                      std::span<const uint8_t> tileBlock);

  // Unpacks the run-length stream that starts at `offset` of the image, keeping all
  // cells of the final byte: 594 to 597 cells, each a tile number 0..63. A stream
  // that runs off the image raises ERangeError.
  static std::vector<uint8_t> UnpackAt(const TROMImage& image, int64_t offset);

  int Result() const { return result_; }
  bool Accepted() const { return result_ == kAccepted; }
  uint32_t DataOffset() const { return dataOffset_; }
  // Empty texts unless accepted.
  const TLevelHeaderInfo& Header() const { return header_; }
  // The 594 cells from D, each cut to its low 6 bits; a byte past the end of the
  // file reads as 0. All 0 unless accepted.
  const std::array<uint8_t, kLevelCells>& Cells() const { return cells_; }

 private:
  int result_ = kWrongMagic;
  uint32_t dataOffset_ = 0;
  TLevelHeaderInfo header_;
  std::array<uint8_t, kLevelCells> cells_{};
};

}  // namespace korvix
