/*
 * Puts a 6502 palette routine into the ROM image once and hooks it up by overwriting one
 * three-byte call. InstallFromFile only supplies the bytes. Install finishes its checks first,
 * then compares a CRC of the leading bytes to choose between leaving the image alone and writing
 * both places.
 */
#include "model/palette_hack.h"

#include <cstdio>
#include <vector>

#include "rom/atomic_write.h"
#include "rom/crc32.h"
#include "rom/errors.h"
#include "rom/ines_image.h"

namespace korvix {

namespace {

// The sign is printed apart from the digits, so that a negative offset reads as -0x10 and not as a
// 64-bit two's complement number.
std::string Hex(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, value < 0 ? "-0x%llX" : "0x%llX",
                static_cast<unsigned long long>(value < 0 ? -value : value));
  return text;
}

}  // namespace

bool TPaletteHack::Install(TiNESImage& image, std::span<const uint8_t> routine,
                           const std::string& routineName, int64_t installOffset, uint8_t codeSize,
                           int64_t jsrOffset) {
  // With no identifying bytes the routine could never be recognised, and every opening
  // would install it again over the per-level colours the user has edited since.
  if (codeSize == 0) {
    throw EKorvixError(
        "The data file gives ASMHackCodeSize 0, so the palette routine cannot be recognised "
        "in this ROM. Set ASMHackCodeSize to the number of leading bytes of " +
        routineName + " that identify it (1 to 255).");
  }
  if (routine.size() < codeSize) {
    throw EFileError(routineName + " holds " + std::to_string(routine.size()) +
                     " bytes, fewer than the " + std::to_string(codeSize) +
                     " that identify the palette routine.");
  }
  const int64_t routineSize = static_cast<int64_t>(routine.size());
  if (!image.Contains(installOffset, routineSize)) {
    throw ERangeError("The palette routine (" + std::to_string(routineSize) + " bytes at " +
                      Hex(installOffset) + ") does not fit inside the ROM.");
  }
  if (!image.Contains(jsrOffset, 3)) {
    throw ERangeError("The palette routine's call at " + Hex(jsrOffset) + " lies outside the ROM.");
  }

  // Only the identifying bytes decide: the palette table behind them may have been
  // edited and must survive.
  const uint32_t wanted = Crc32(routine.data(), codeSize);
  // This range lies inside the image: codeSize is at most the routine's size, and the routine's
  // whole range was checked above.
  const uint32_t found = Crc32(image.ReadBytes(installOffset, codeSize).data(), codeSize);
  if (wanted == found) return true;

  image.WriteBytes(installOffset, routine);
  // The call needs the address the CPU sees, not the file offset, and the 6502 takes its low byte
  // first: address 0xFF00 gives the bytes 20 00 FF.
  const int64_t address = TiNESImage::OffsetToAddress(installOffset, kRoutineBase);
  const uint8_t call[] = {kJSR, static_cast<uint8_t>(address & 0xFF),
                          static_cast<uint8_t>((address >> 8) & 0xFF)};
  image.WriteBytes(jsrOffset, call);
  return false;
}

bool TPaletteHack::InstallFromFile(TiNESImage& image, const std::string& fileName,
                                   int64_t installOffset, uint8_t codeSize, int64_t jsrOffset) {
  const std::vector<uint8_t> routine = ReadWholeFile(fileName);
  return Install(image, routine, fileName, installOffset, codeSize, jsrOffset);
}

}  // namespace korvix
