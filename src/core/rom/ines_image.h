#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rom/bitmap32.h"
#include "rom/rom_image.h"

namespace korvix {

// A ROM image that knows the iNES layout: a 16-byte header, then the 16 KB PRG
// banks, then the 8 KB CHR banks. It converts between file offsets and the 16-bit
// CPU addresses the game stores as pointers, keeps a rollback copy of a bank region,
// finds runs of free (0xFF) bytes, and holds the NES colour table for drawing tiles.
class TiNESImage : public TROMImage {
 public:
  static constexpr int64_t kHeaderSize = 16;
  static constexpr int64_t kPRGBankSize = 16384;
  static constexpr int64_t kCHRBankSize = 8192;
  static constexpr int kColourCount = 64;
  static constexpr int kTileBytes = 16;

  using TColourTable = std::array<uint32_t, kColourCount>;

  // Both run CheckHeader. The colour table starts all 0; BankBackup starts empty.
  explicit TiNESImage(const std::string& fileName);
  TiNESImage(std::vector<uint8_t> bytes, std::string fileName);

  // Sets IsNES from bytes 0..2 ("NES"; byte 3 is not examined). A file shorter than
  // three bytes is not NES. Loading other content does not rerun it by itself.
  void CheckHeader();
  bool IsNES() const { return isNES_; }

  // Header bytes 4 and 5 (ERangeError when the file is shorter).
  int PRGCount() const;
  int CHRCount() const;
  // With the "DiskDude!" tag in bytes 7..15 only the high nibble of byte 6 counts;
  // otherwise (byte 7 & 0xF0) | (byte 6 >> 4).
  int MapperNumber() const;
  std::string MapperName() const { return MapperNameOf(MapperNumber()); }
  // The name of mapper number (0..255); other numbers give "n/Unknown" as well.
  static std::string MapperNameOf(int number);
  // True when bytes 7..15 read exactly "DiskDude!" (false for a shorter file).
  bool HasDiskDudeTag() const;

  // The size the header announces: 16 bytes, a 512-byte trainer when byte 6 says
  // there is one, PRGCount banks of 16 KB and CHRCount banks of 8 KB. A file that is
  // not NES, or too short for its header, announces nothing: its own size.
  int64_t AnnouncedSize() const;
  // How many bytes the file lacks of AnnouncedSize (0 when it has them all).
  int64_t MissingBytes() const;
  // For a file that lacks bytes, a warning that names the file, the bytes missing
  // and where the file ends ("inside its CHR data"); empty for a whole file.
  std::string ShortFileWarning() const;

  // The file offset of the 16 KB bank that holds offset: offsets 0..16399 give 16.
  static int64_t BankStart(int64_t offset);

  // Reads the two-byte pointer at pointerOffset (low byte first) as an address into
  // the bank of bankRef, or of pointerOffset itself when bankRef is 0:
  // value - base + BankStart(ref). ERangeError when either byte is outside the image.
  int64_t ReadPointer(int64_t pointerOffset, int64_t bankRef, int64_t base) const;
  // The CPU address of offset in a bank seen at base: offset - BankStart(offset) + base.
  static int64_t OffsetToAddress(int64_t offset, int64_t base);
  // The same as at least four upper-case hexadecimal digits ("8000", "BFFF").
  static std::string OffsetToAddressHex(int64_t offset, int64_t base);
  // Stores the pointer to targetOffset at pointerOffset, low byte first, through
  // WriteByte. Both bytes are checked before either is written.
  void WritePointer(int64_t targetOffset, int64_t pointerOffset, int64_t base);

  // BankBackup becomes the count bytes from 16 + 16384 x bank. ERangeError, with the
  // old copy kept, when that range does not lie wholly inside the image.
  void BackupBank(int bank, int64_t count);
  // Copies all of BankBackup back to 16 + 16384 x bank without touching Changed.
  // The copy stays for another restore. ERangeError when it does not fit there.
  void RestoreBank(int bank);
  const std::vector<uint8_t>& BankBackup() const { return bankBackup_; }

  // The start of the first run of count bytes 0xFF lying wholly in start..End
  // (inclusive), or -1. A run only counts from its second byte on, so a count below 2
  // never succeeds; start and end must lie inside the image and end must exceed start.
  int64_t FindFreeRun(int64_t count, int64_t start, int64_t end) const;

  // Colours: each entry 0x00RRGGBB.
  void LoadDefaultColours();
  // Palette files hold 64 records of red, green, blue; bytes past the 192nd are
  // ignored and missing bytes count as 0. EFileError naming the file when it cannot
  // be read; the table is then unchanged.
  void LoadColoursFromFile(const std::string& fileName);
  void LoadColoursFromBytes(std::span<const uint8_t> data);
  // The value of colour index; an index outside 0..63 gives 0, which draws black.
  uint32_t Colour(int index) const;
  const TColourTable& Colours() const { return colours_; }
  void SetColours(const TColourTable& table) { colours_ = table; }

  // Draws the 8x8 tile of 16 planar bytes with its top-left corner at (x, y): pixel
  // value v gets Colour(subPalette[v]), overwriting what was there. A sub-palette
  // entry above 63 (palettes come from the ROM unmasked) is drawn as 0, black like
  // the table's own black entries. Pixels outside the bitmap are skipped.
  // ERangeError when tile has fewer than 16 bytes or subPalette fewer than 4.
  void DrawTile(std::span<const uint8_t> tile, TBitmap32& bitmap, int x, int y,
                std::span<const uint8_t> subPalette) const;

 private:
  bool isNES_ = false;
  std::vector<uint8_t> bankBackup_;
  TColourTable colours_{};
};

}  // namespace korvix
