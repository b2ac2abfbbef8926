/*
 * Turns the unsaved state of a ROM into one checksummed block of bytes and back, and names and
 * finds the files that hold it. The format has no field tags, so Compose and Parse must go through
 * the same fields in the same order; a change to one needs the same change in the other. Parse
 * proves the magic and the check sum before it reads a field, and still bounds the lengths and
 * counts it reads. WriteTo and ReadFrom add the disk access, while PathFor and ListIn agree on the
 * names through kExtension.
 */
#include "session/recovery_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/native_path.h"
#include "platform/process_info.h"
#include "rom/atomic_write.h"
#include "rom/crc32.h"
#include "rom/errors.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;

// Eight characters without a closing zero, so sizeof is exactly the number of bytes written and
// compared.
constexpr char kMagic[8] = {'K', 'R', 'V', 'X', 'R', 'C', 'V', '1'};
// Far above any iNES image or level count the editor opens; a larger number is damage.
constexpr uint32_t kMostImageBytes = 64u << 20;
// Parse resizes the maze list before it knows that the bytes are there, so this caps that
// allocation: 4096 mazes of 594 cells are 2,433,024 bytes.
constexpr uint32_t kMostLevels = 4096;
constexpr uint32_t kMostPathBytes = 64 * 1024;

// Appends fields to a growing buffer. Numbers are split by shifts, so the bytes do not depend on
// the host's byte order: 0x01020304 is written as 04 03 02 01.
class TWriter {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), p, p + size);
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  std::vector<uint8_t>& Out() { return out_; }

 private:
  std::vector<uint8_t> out_;
};

// Walks once through bytes it does not own. Both the bytes and the file name must outlive the
// reader, which keeps only a view and a reference.
class TReader {
 public:
  TReader(std::span<const uint8_t> bytes, const std::string& fileName)
      : bytes_(bytes), fileName_(fileName) {}
  const uint8_t* Take(size_t size) {
    // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + size could for a
    // huge size.
    if (bytes_.size() - at_ < size) Fail("it is cut short");
    const uint8_t* p = bytes_.data() + at_;
    at_ += size;
    return p;
  }
  uint32_t U32() {
    const uint8_t* p = Take(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
  }
  uint64_t U64() {
    const uint8_t* p = Take(8);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  size_t At() const { return at_; }
  [[noreturn]] void Fail(const std::string& what) const {
    throw EKorvixError("\"" + fileName_ + "\" is no usable recovery file: " + what + ".");
  }

 private:
  std::span<const uint8_t> bytes_;
  const std::string& fileName_;
  size_t at_ = 0;
};

}  // namespace

TRecoveryFile::TFingerprint TRecoveryFile::TFingerprint::Of(std::span<const uint8_t> bytes) {
  return {bytes.size(), Crc32(bytes.data(), bytes.size())};
}

TRecoveryFile::TFingerprint TRecoveryFile::TFingerprint::Of(const std::string& path) {
  return Of(ReadWholeFile(path));
}

std::vector<uint8_t> TRecoveryFile::Compose() const {
  TWriter w;
  w.Bytes(kMagic, sizeof kMagic);
  w.U64(static_cast<uint64_t>(SavedAt));
  w.U32(OwnerPid);
  // Both paths must be non-empty here, because Parse refuses a file with an empty one.
  for (const std::string* text : {&RomPath, &DataFilePath}) {
    w.U32(static_cast<uint32_t>(text->size()));
    w.Bytes(text->data(), text->size());
  }
  w.U64(Fingerprint.Size);
  w.U32(Fingerprint.Crc);
  w.U32(static_cast<uint32_t>(State.Image.size()));
  w.Bytes(State.Image.data(), State.Image.size());
  w.U32(static_cast<uint32_t>(State.Levels.size()));
  for (const auto& cells : State.Levels) w.Bytes(cells.data(), cells.size());
  w.I32(State.Start.X);
  w.I32(State.Start.Y);
  w.Bytes(State.TileCache.data(), State.TileCache.size());
  w.Bytes(State.LevelPalette.data(), State.LevelPalette.size());
  w.Bytes(State.TitlePalette.data(), State.TitlePalette.size());
  w.I32(State.SelectedLevel);
  // The sum is computed before U32 appends it, so it covers everything before itself and not its
  // own four bytes.
  w.U32(Crc32(w.Out().data(), w.Out().size()));
  // Out returns a reference to the writer's buffer; without the move the whole image would be
  // copied.
  return std::move(w.Out());
}

TRecoveryFile TRecoveryFile::Parse(std::span<const uint8_t> bytes, const std::string& fileName) {
  TReader r(bytes, fileName);
  // Tested before the check sum, so that a file of another kind is reported as such and not as
  // damaged.
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    r.Fail("it does not start with the recovery file's magic");
  }
  // The magic and the check sum need 12 bytes together; in anything shorter the last four bytes
  // would overlap the magic.
  if (bytes.size() < sizeof kMagic + 4) r.Fail("it is cut short");
  const size_t body = bytes.size() - 4;
  uint32_t stored = 0;
  // Read straight from the end of the file, as the reader itself still stands at the start.
  for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(bytes[body + i]) << (8 * i);
  if (stored != Crc32(bytes.data(), body)) r.Fail("its check sum does not match, it is damaged");

  TRecoveryFile file;
  r.Take(sizeof kMagic);
  file.SavedAt = static_cast<int64_t>(r.U64());
  file.OwnerPid = r.U32();
  for (std::string* text : {&file.RomPath, &file.DataFilePath}) {
    const uint32_t pathBytes = r.U32();
    if (pathBytes == 0 || pathBytes > kMostPathBytes) r.Fail("a path in it is empty or too long");
    const uint8_t* path = r.Take(pathBytes);
    text->assign(reinterpret_cast<const char*>(path), pathBytes);
  }
  file.Fingerprint.Size = r.U64();
  file.Fingerprint.Crc = r.U32();
  const uint32_t imageBytes = r.U32();
  if (imageBytes > kMostImageBytes) r.Fail("its image is larger than any ROM");
  const uint8_t* image = r.Take(imageBytes);
  file.State.Image.assign(image, image + imageBytes);
  const uint32_t levels = r.U32();
  if (levels > kMostLevels) r.Fail("it holds more mazes than any game");
  file.State.Levels.resize(levels);
  for (auto& cells : file.State.Levels)
    std::memcpy(cells.data(), r.Take(cells.size()), cells.size());
  file.State.Start.X = r.I32();
  file.State.Start.Y = r.I32();
  std::memcpy(file.State.TileCache.data(), r.Take(kTileCacheSize), kTileCacheSize);
  std::memcpy(file.State.LevelPalette.data(), r.Take(kPaletteSize), kPaletteSize);
  std::memcpy(file.State.TitlePalette.data(), r.Take(kPaletteSize), kPaletteSize);
  file.State.SelectedLevel = r.I32();
  file.State.Changed = true;
  // The reader's view includes the four check sum bytes, so a field could run into them. Demanding
  // an end at exactly body catches that as well as leftover bytes.
  if (r.At() != body) r.Fail("it has bytes after its last field");
  return file;
}

void TRecoveryFile::WriteTo(const std::string& path) const {
  WriteFileAtomic(path, Compose());
}

TRecoveryFile TRecoveryFile::ReadFrom(const std::string& path) {
  return Parse(ReadWholeFile(path), path);
}

std::string TRecoveryFile::PathFor(const std::string& folder, const std::string& romPath) {
  // The hash is taken from the path text as given, so a relative and an absolute spelling of one
  // ROM lead to two files. Callers must keep to one spelling.
  const uint32_t hash = Crc32(reinterpret_cast<const uint8_t*>(romPath.data()), romPath.size());
  char suffix[16];
  // A dash, eight hex digits and the closing zero take 10 of the 16 characters.
  std::snprintf(suffix, sizeof suffix, "-%08X", hash);
  return Utf8Path(NativePath(folder) /
                  NativePath(Utf8Path(NativePath(romPath).filename()) + suffix + kExtension));
}

std::vector<std::string> TRecoveryFile::ListIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::directory_iterator it(NativePath(folder), error), end; !error && it != end;
       it.increment(error)) {
    // Only the name and the file type are judged, not the content. An error from is_regular_file
    // skips just this entry, because increment sets error anew before the loop tests it.
    if (it->path().extension() == kExtension && it->is_regular_file(error)) {
      files.push_back(Utf8Path(it->path()));
    }
  }
  // The directory gives its entries in no particular order.
  std::sort(files.begin(), files.end());
  return files;
}

bool TRecoveryFile::OwnerRunning(uint32_t pid) {
  return TProcessInfo::RunsThisProgram(pid);
}

}  // namespace korvix
