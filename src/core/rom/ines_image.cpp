/*
 * Interprets a ROM image as an iNES file: a header with bank counts and mapper bits, an optional
 * trainer, then PRG and CHR data. Both constructors load the bytes and then test the signature,
 * which decides whether the announced size is worked out from the header. The pointer methods
 * convert between file offsets and addresses within a PRG bank. Backup and restore of a bank share
 * one buffer, so the backup has to come first. The colour table, filled from defaults, a file or
 * bytes, supplies the pixels when a tile is drawn.
 */
#include "rom/ines_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "platform/native_path.h"
#include "rom/default_colours.h"
#include "rom/errors.h"

namespace korvix {
namespace {

constexpr char kDiskDudeTag[] = "DiskDude!";
constexpr int64_t kDiskDudeOffset = 7;

struct TMapperEntry {
  int Number;
  const char* Name;
};

// The mappers with a name; every other number reads "n/Unknown".
constexpr TMapperEntry kNamedMappers[] = {
    {0, "NROM"},
    {1, "Nintendo MMC1"},
    {2, "UNROM"},
    {3, "CNROM"},
    {4, "Nintendo MMC3"},
    {5, "Nintendo MMC5"},
    {6, "FFE F3xxx series"},
    {7, "AOROM"},
    {8, "FFE F3xxx series"},
    {9, "Nintendo MMC2"},
    {10, "Nintendo MMC4"},
    {11, "Colour Dreams"},
    {13, "CPROM"},
    {15, "100-in-1 chip"},
    {16, "Bandai chip"},
    {17, "FFE F8xxx"},
    {18, "Jaleco SS8806"},
    {19, "Namcot 106"},
    {20, "Nintendo Disk System"},
    {21, "Konami VRC4 2A"},
    {22, "Konami VRC4 1B"},
    {23, "Konami VRC2b"},
    {24, "Konami VRC6"},
    {25, "Konami VRC4"},
    {26, "Konami VRC6V"},
    {32, "Irem G101"},
    {33, "Taito TC0190/TC0350"},
    {34, "Nina-1"},
    {40, "SMB2j"},
    {41, "Caltron 6-in-1"},
    {42, "Mario Baby"},
    {44, "7-in-1"},
    {45, "1000000-in-1"},
    {46, "Rumble Station"},
    {47, "NES-QJ"},
    {48, "Taito TC190V"},
    {49, "4-in-1"},
    {50, "SMB2j"},
    {64, "Tengen Rambo-1"},
    {65, "Irem H3001"},
    {66, "Bandai 74161/32"},
    {67, "Sunsoft Mapper 3"},
    {68, "Sunsoft Mapper 4"},
    {69, "Sunsoft Mapper 5"},
    {70, "74161/32"},
    {71, "Camerica Mapper"},
    {72, "Jaleco Early Mapper #0"},
    {73, "Konami VRC3"},
    {75, "Jaleco/Konami VRC1"},
    {76, "Namco 109"},
    {77, "Irem Early Mapper 0"},
    {78, "Jaleco 74161/32"},
    {79, "Nina-3 (AVE)"},
    {80, "Taito X-005"},
    {82, "Taito C075"},
    {83, "Cony"},
    {85, "Knami VRC7"},
    {86, "Jaleco Early Mapper #2"},
    {87, "Konami 74161/32"},
    {88, "Namco 118"},
    {89, "Sunsoft Early Mapper"},
    {90, "PC-JY-??"},
    {92, "Jaleco Early Mapper #1"},
    {93, "Sunsoft 74161/32"},
    {94, "Capcom 74161/32"},
    {95, "Namco 106M"},
    {96, "Bandai 74161/32"},
    {97, "Irem 74161/32"},
    {99, "VS Unisystem"},
    {100, "Nesticle MMC3"},
    {101, "Jaleco 74161/32"},
    {105, "NES-EVENT"},
    {112, "PC-Asder"},
    {113, "PC-Sachen/Hacker"},
    {117, "PC-Future"},
    {118, "IQS MMC3"},
    {122, "Sunsoft 74161/32"},
    {140, "Jaleco ??"},
    {144, "Death Race"},
    {151, "VS Unisystem (Konami)"},
    {152, "?? (Arkanoid 2)"},
    {153, "Bandai ?? (Famicom Jump 2)"},
    {154, "Namco ?? (Devil Man)"},
    {155, "MMC1 w/o normal WRAM disable"},
    {160, "PC-Aladdin"},
    {180, "Nichibutsu"},
    {182, "PC-SuperDonkeyKong"},
    {184, "Sunsoft 74161/32"},
    {185, "CHR-ROM Disable Protect"},
    {187, "Street Fighter Zero 2 97"},
    {188, "Bandai Karaoke Studio"},
    {189, "Street Fighter 2 Yoko"},
    {225, "72-in-1"},
    {226, "76-in-1"},
    {227, "1200-in-1"},
    {228, "Action 52"},
    {229, "31-in-1"},
    {230, "22-in-1"},
    {231, "20-in-1"},
    {232, "Quattro Games"},
    {233, "42-in-1"},
    {235, "150-in-1"},
    {240, "Gen Ke Le Zhuan"},
    {242, "Wai Xing Zhan Shi"},
    {243, "PC-Sachen/Hacker"},
    {246, "Phone Serm Berm"},
    {249, "Waixing ??"},
    {250, "Time Diver Avenger"},
    {255, "110-in-1"},
};

constexpr size_t kPaletteFileBytes = TiNESImage::kColourCount * 3;

}  // namespace

TiNESImage::TiNESImage(const std::string& fileName) : TROMImage(fileName) {
  CheckHeader();
}

TiNESImage::TiNESImage(std::vector<uint8_t> bytes, std::string fileName)
    : TROMImage(std::move(bytes), std::move(fileName)) {
  CheckHeader();
}

void TiNESImage::CheckHeader() {
  const auto bytes = Bytes();
  // The size test comes first, so an image of fewer than three bytes is simply not NES instead of
  // being read past its end.
  isNES_ = bytes.size() >= 3 && bytes[0] == 'N' && bytes[1] == 'E' && bytes[2] == 'S';
}

int TiNESImage::PRGCount() const {
  return ReadByte(4);
}

int TiNESImage::CHRCount() const {
  return ReadByte(5);
}

int64_t TiNESImage::AnnouncedSize() const {
  // Without a usable header the real size counts as the announced one, so MissingBytes gives 0 and
  // there is no warning. The size test also keeps the header reads below in range.
  if (!isNES_ || Size() < kHeaderSize) return Size();
  // Bit 2 of byte 6 announces a 512-byte trainer between header and PRG data. Without it, 2 PRG
  // and 1 CHR banks make 16 + 32768 + 8192 = 40976 bytes.
  const int64_t trainer = (ReadByte(6) & 0x04) ? 512 : 0;
  return kHeaderSize + trainer + kPRGBankSize * PRGCount() + kCHRBankSize * CHRCount();
}

int64_t TiNESImage::MissingBytes() const {
  // A file longer than its header says gives 0, not a negative count.
  return std::max<int64_t>(0, AnnouncedSize() - Size());
}

std::string TiNESImage::ShortFileWarning() const {
  const int64_t missing = MissingBytes();
  if (missing == 0) return {};
  // CHR data comes last, so its start is counted back from the announced end, which takes in the
  // trainer. With no CHR banks the two are equal and a short file ends in its PRG data.
  const int64_t chrStart = AnnouncedSize() - kCHRBankSize * CHRCount();
  const char* where = Size() > chrStart    ? "inside its CHR data"
                      : Size() == chrStart ? "where its CHR data should begin"
                                           : "inside its PRG data";
  return "\"" + FileName() + "\" is " + std::to_string(missing) +
         " bytes shorter than its header says: " + std::to_string(PRGCount()) + " PRG and " +
         std::to_string(CHRCount()) + " CHR banks make " + std::to_string(AnnouncedSize()) +
         " bytes, but the file holds " + std::to_string(Size()) + " and ends " + where +
         ". Saving writes the file back as it is, without the missing bytes.";
}

int TiNESImage::MapperNumber() const {
  const int byte6 = ReadByte(6);
  // The tag covers byte 7, whose upper half would otherwise count: the letter D is 0x44, which
  // would turn mapper 4 into 68.
  if (HasDiskDudeTag()) return byte6 >> 4;
  // Byte 7 gives the upper four bits and byte 6 the lower four: 0x40 and 0x10 make 0x41, mapper
  // 65.
  return (ReadByte(7) & 0xF0) | (byte6 >> 4);
}

std::string TiNESImage::MapperNameOf(int number) {
  for (const TMapperEntry& entry : kNamedMappers) {
    if (entry.Number == number) return entry.Name;
  }
  return std::to_string(number) + "/Unknown";
}

bool TiNESImage::HasDiskDudeTag() const {
  const size_t length = std::strlen(kDiskDudeTag);
  if (!Contains(kDiskDudeOffset, static_cast<int64_t>(length))) return false;
  const auto tag = ReadBytes(kDiskDudeOffset, static_cast<int64_t>(length));
  return std::equal(tag.begin(), tag.end(), kDiskDudeTag);
}

// Gives the file offset at which the PRG bank holding offset begins. For 20000, (20000 - 16) /
// 16384 is 1, so the bank starts at 16400.
int64_t TiNESImage::BankStart(int64_t offset) {
  // Division truncates toward zero, so offsets in the header belong to bank 0.
  return (offset - kHeaderSize) / kPRGBankSize * kPRGBankSize + kHeaderSize;
}

int64_t TiNESImage::ReadPointer(int64_t pointerOffset, int64_t bankRef, int64_t base) const {
  CheckRange(pointerOffset, 2);
  const int64_t value = ReadByte(pointerOffset) + 256 * ReadByte(pointerOffset + 1);
  // A bankRef of 0 means that the target lies in the pointer's own bank; otherwise any offset
  // inside the target's bank will do.
  const int64_t ref = bankRef != 0 ? bankRef : pointerOffset;
  // With base 0x8000 and a bank starting at 16400, the stored bytes 34 92 (hex) mean 0x9234 and
  // give 0x1234 + 16400 = 21060. The result itself is not checked against the image.
  return value - base + BankStart(ref);
}

int64_t TiNESImage::OffsetToAddress(int64_t offset, int64_t base) {
  // The reverse of ReadPointer's sum: 21060 - 16400 + 0x8000 is 0x9234 again.
  return offset - BankStart(offset) + base;
}

std::string TiNESImage::OffsetToAddressHex(int64_t offset, int64_t base) {
  // A negative address shows as its 32-bit two's complement, as an address register would.
  const auto address = static_cast<uint32_t>(OffsetToAddress(offset, base));
  char text[16];
  // Four digits are the minimum; a larger address shows up to eight, which the buffer holds.
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(address));
  return text;
}

void TiNESImage::WritePointer(int64_t targetOffset, int64_t pointerOffset, int64_t base) {
  // Checks both bytes before the first is written, so that a pointer at the end of the image is
  // not left half changed.
  CheckRange(pointerOffset, 2);
  // The address does not record the target's bank. When the pointer lies in another bank,
  // ReadPointer needs a bankRef in the target's bank to get the same offset back.
  const int64_t address = OffsetToAddress(targetOffset, base);
  WriteByte(pointerOffset, static_cast<uint8_t>(address & 0xFF));
  WriteByte(pointerOffset + 1, static_cast<uint8_t>((address >> 8) & 0xFF));
}

void TiNESImage::BackupBank(int bank, int64_t count) {
  const int64_t start = kHeaderSize + kPRGBankSize * bank;
  CheckRange(start, count);
  const auto bytes = ReadBytes(start, count);
  // Replaces the previous backup; neither the bank number nor the start is remembered.
  bankBackup_.assign(bytes.begin(), bytes.end());
}

void TiNESImage::RestoreBank(int bank) {
  const int64_t start = kHeaderSize + kPRGBankSize * bank;
  // The length comes from the backup, so as many bytes return as were saved, into whichever bank
  // is named here.
  CheckRange(start, static_cast<int64_t>(bankBackup_.size()));
  std::copy(bankBackup_.begin(), bankBackup_.end(),
            MutableBytes().begin() + static_cast<std::ptrdiff_t>(start));
}

int64_t TiNESImage::FindFreeRun(int64_t count, int64_t start, int64_t end) const {
  // Both start and end must be valid offsets, because end itself belongs to the range.
  if (!Contains(start) || !Contains(end) || end <= start) return -1;
  // A run is only judged from its second byte on, so count 1 never succeeds.
  if (count < 2 || count > end - start + 1) return -1;
  // Saving searches once per maze, from the start of a range that earlier mazes are
  // filling up: skip to the next free byte, then check the count bytes from there
  // eight at a time.
  const uint8_t* const base = Bytes().data();
  const uint8_t* const limit = base + end + 1;
  const uint8_t* p = base + start;
  // No run can start before p. If a run of 10 is tried at 105 and byte 110 is taken, starts 106 to
  // 110 would all include it, so the search resumes at 111.
  while (limit - p >= count) {
    p = static_cast<const uint8_t*>(std::memchr(p, 0xFF, static_cast<size_t>(limit - p)));
    if (p == nullptr || limit - p < count) return -1;
    const uint8_t* const stop = p + count;
    const uint8_t* q = p;
    for (uint64_t word; stop - q >= 8; q += 8) {
      // Copied because q need not be aligned for a 64-bit read; all bits set looks the same in
      // either byte order.
      std::memcpy(&word, q, 8);
      // Leaves q at the start of this word, so the byte loop below finds the exact byte that is
      // taken.
      if (word != ~uint64_t{0}) break;
    }
    while (q < stop && *q == 0xFF) ++q;
    if (q == stop) return p - base;
    p = q + 1;  // *q is taken; no run through it
  }
  return -1;
}

void TiNESImage::LoadDefaultColours() {
  colours_ = kDefaultNesColours;
}

void TiNESImage::LoadColoursFromFile(const std::string& fileName) {
  std::ifstream in(NativePath(fileName), std::ios::binary);
  if (!in) throw EFileError("Cannot open file \"" + fileName + "\"");
  std::vector<uint8_t> data(kPaletteFileBytes);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // A file that is too short sets the end and fail bits but not bad, so it is accepted; only the
  // bytes that arrived are passed on.
  if (in.bad()) throw EFileError("Cannot read file \"" + fileName + "\"");
  data.resize(static_cast<size_t>(in.gcount()));
  LoadColoursFromBytes(data);
}

void TiNESImage::LoadColoursFromBytes(std::span<const uint8_t> data) {
  // Missing bytes count as 0, so a short palette still sets the whole table: FF 80 00 10 gives
  // 0xFF8000, then 0x100000, then zeros.
  const auto at = [&](size_t i) -> uint32_t { return i < data.size() ? data[i] : 0; };
  for (size_t i = 0; i < colours_.size(); ++i) {
    colours_[i] = at(3 * i) << 16 | at(3 * i + 1) << 8 | at(3 * i + 2);
  }
}

uint32_t TiNESImage::Colour(int index) const {
  if (index < 0 || index >= kColourCount) return 0;
  return colours_[static_cast<size_t>(index)];
}

void TiNESImage::DrawTile(std::span<const uint8_t> tile, TBitmap32& bitmap, int x, int y,
                          std::span<const uint8_t> subPalette) const {
  // Longer spans are accepted, but only the first 16 bytes and 4 entries are used.
  if (tile.size() < static_cast<size_t>(kTileBytes) || subPalette.size() < 4) {
    throw ERangeError("A tile needs 16 bytes and a sub-palette 4 entries");
  }
  // Looked up once per tile. Entry 0 is painted like the others, not left transparent, and an
  // entry beyond the colour table gives 0.
  const TColor32 ink[4] = {Colour(subPalette[0]), Colour(subPalette[1]), Colour(subPalette[2]),
                           Colour(subPalette[3])};
  // Selecting a level draws 64 tiles; a tile wholly inside the bitmap is written
  // row by row, one that reaches over its edge pixel by pixel with clipping.
  const bool inside = x >= 0 && y >= 0 && x <= bitmap.Width() - 8 && y <= bitmap.Height() - 8;
  for (int r = 0; r < 8; ++r) {
    const unsigned lo = tile[static_cast<size_t>(r)];
    // The tile is two bit planes of eight bytes each, so a row's high bits lie eight bytes after
    // its low bits.
    const unsigned hi = tile[static_cast<size_t>(r + 8)];
    TColor32* row = inside ? bitmap.ScanLine(y + r) + x : nullptr;
    for (int c = 0; c < 8; ++c) {
      // Bit 7 is the leftmost pixel. With lo 0x41 and hi 0x01, column 1 gets value 1, column 7
      // gets 3 and the others 0.
      const unsigned v = ((lo >> (7 - c)) & 1u) | (((hi >> (7 - c)) & 1u) << 1);
      if (inside) {
        row[c] = ink[v];
      } else {
        bitmap.SetPixel(x + c, y + r, ink[v]);
      }
    }
  }
}

}  // namespace korvix
