#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/rom_snapshot.h"

namespace korvix {

// What the editor keeps of a ROM's unsaved edits, so that they survive the editor's
// death: the edited state of the game (image, every maze's cells, start, caches,
// selected level), the ROM's path and the data file it was opened with, the process
// that writes the file, the fingerprint of the ROM file as it was when it
// was opened or last saved, and when the file was written. The edits are offered back
// only while the file on disk still has that fingerprint.
//
// The file is binary, little-endian: the magic "KRVXRCV1", the time (u64 seconds since
// 1970), the writer's process id (u32), the ROM's path and the data file's path (u32
// length, UTF-8 bytes, each), the fingerprint (u64 size, u32 CRC-32),
// the image (u32 length, bytes), the mazes (u32 count, 594 cells each), the start
// (i32 x, i32 y), the tile cache (4096 bytes), the level and title palettes (32 bytes
// each), the selected level (i32) and a CRC-32 of everything before it.
class TRecoveryFile {
 public:
  // A file on disk, told apart by its length and the CRC-32 of its bytes.
  struct TFingerprint {
    uint64_t Size = 0;
    uint32_t Crc = 0;
    bool operator==(const TFingerprint&) const = default;
    // EFileError naming the file when it cannot be read.
    static TFingerprint Of(const std::string& path);
    static TFingerprint Of(std::span<const uint8_t> bytes);
  };

  std::string RomPath;
  std::string DataFilePath;
  uint32_t OwnerPid = 0;  // the editor that keeps the file up to date while it runs
  TFingerprint Fingerprint;
  int64_t SavedAt = 0;  // seconds since 1970
  TROMSnapshot State;   // Changed is not kept: restored edits are always unsaved

  std::vector<uint8_t> Compose() const;
  // EKorvixError naming FileName and what is wrong: not a recovery file, cut short,
  // damaged (the check sum), or numbers no game can have.
  static TRecoveryFile Parse(std::span<const uint8_t> bytes, const std::string& fileName);

  // Written through the atomic-write helper, so a reader never sees half a file.
  void WriteTo(const std::string& path) const;
  static TRecoveryFile ReadFrom(const std::string& path);

  // The recovery file of RomPath in Folder: the ROM's file name and a hash of its
  // whole path, so that two ROMs of the same name keep two files.
  static std::string PathFor(const std::string& folder, const std::string& romPath);
  // Every recovery file in Folder, sorted by name; none when the folder is missing.
  static std::vector<std::string> ListIn(const std::string& folder);

  // Whether the editor that owns a recovery file still runs: process pid is alive and,
  // where the system says what a process runs (/proc), runs this same program. A
  // process id that a later, unrelated program was given does not hold the file back.
  static bool OwnerRunning(uint32_t pid);

  static constexpr const char* kExtension = ".recovery";
};

}  // namespace korvix
