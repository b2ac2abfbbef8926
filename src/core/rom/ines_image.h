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
  explicit TiNESImage(const std::string& FileName);
  TiNESImage(std::vector<uint8_t> Bytes, std::string FileName);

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
  // The name of mapper Number (0..255); other numbers give "n/Unknown" as well.
  static std::string MapperNameOf(int Number);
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

  // The file offset of the 16 KB bank that holds Offset: offsets 0..16399 give 16.
  static int64_t BankStart(int64_t Offset);

  // Reads the two-byte pointer at PointerOffset (low byte first) as an address into
  // the bank of BankRef, or of PointerOffset itself when BankRef is 0:
  // value - Base + BankStart(ref). ERangeError when either byte is outside the image.
  int64_t ReadPointer(int64_t PointerOffset, int64_t BankRef, int64_t Base) const;
  // The CPU address of Offset in a bank seen at Base: Offset - BankStart(Offset) + Base.
  static int64_t OffsetToAddress(int64_t Offset, int64_t Base);
  // The same as at least four upper-case hexadecimal digits ("8000", "BFFF").
  static std::string OffsetToAddressHex(int64_t Offset, int64_t Base);
  // Stores the pointer to TargetOffset at PointerOffset, low byte first, through
  // WriteByte. Both bytes are checked before either is written.
  void WritePointer(int64_t TargetOffset, int64_t PointerOffset, int64_t Base);

  // BankBackup becomes the Count bytes from 16 + 16384 x Bank. ERangeError, with the
  // old copy kept, when that range does not lie wholly inside the image.
  void BackupBank(int Bank, int64_t Count);
  // Copies all of BankBackup back to 16 + 16384 x Bank without touching Changed.
  // The copy stays for another restore. ERangeError when it does not fit there.
  void RestoreBank(int Bank);
  const std::vector<uint8_t>& BankBackup() const { return bankBackup_; }

  // The start of the first run of Count bytes 0xFF lying wholly in Start..End
  // (inclusive), or -1. A run only counts from its second byte on, so a Count below 2
  // never succeeds; Start and End must lie inside the image and End must exceed Start.
  int64_t FindFreeRun(int64_t Count, int64_t Start, int64_t End) const;

  // Colours: each entry 0x00RRGGBB.
  void LoadDefaultColours();
  // Palette files hold 64 records of red, green, blue; bytes past the 192nd are
  // ignored and missing bytes count as 0. EFileError naming the file when it cannot
  // be read; the table is then unchanged.
  void LoadColoursFromFile(const std::string& FileName);
  void LoadColoursFromBytes(std::span<const uint8_t> Data);
  // The value of colour Index; an index outside 0..63 gives 0, which draws black.
  uint32_t Colour(int Index) const;
  const TColourTable& Colours() const { return colours_; }
  void SetColours(const TColourTable& Table) { colours_ = Table; }

  // Draws the 8x8 tile of 16 planar bytes with its top-left corner at (X, Y): pixel
  // value v gets Colour(SubPalette[v]), overwriting what was there. A sub-palette
  // entry above 63 (palettes come from the ROM unmasked) is drawn as 0, black like
  // the table's own black entries. Pixels outside the bitmap are skipped.
  // ERangeError when Tile has fewer than 16 bytes or SubPalette fewer than 4.
  void DrawTile(std::span<const uint8_t> Tile, TBitmap32& Bitmap, int X, int Y,
                std::span<const uint8_t> SubPalette) const;

 private:
  bool isNES_ = false;
  std::vector<uint8_t> bankBackup_;
  TColourTable colours_{};
};

}  // namespace korvix
