#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvix {

class TiNESImage;

// The extended palette routine: a 6502 routine, with the initial per-level palette
// table behind it, that gives every level a sub-palette 0 of its own. It is copied
// to a fixed place of the ROM and called through a JSR the game already makes.
class TPaletteHack {
 public:
  // The routine runs in the bank the CPU sees at 0xC000.
  static constexpr int64_t kRoutineBase = 0xC000;
  static constexpr uint8_t kJSR = 0x20;

  // Installs `routine` at installOffset unless its first codeSize bytes are there
  // already. True when the routine was found (nothing written); false when it has
  // just been written, with the three call bytes JSR lo hi at jsrOffset.
  //
  // A codeSize of 0 is refused with EKorvixError: nothing could identify the routine.
  // Everything is checked before the first write: a routine shorter than codeSize raises EFileError
  // naming routineName; a routine or call that does not fit inside the image raises ERangeError. In
  // both cases the image is unchanged.
  static bool Install(TiNESImage& image, std::span<const uint8_t> routine,
                      const std::string& routineName, int64_t installOffset, uint8_t codeSize,
                      int64_t jsrOffset);

  // Reads the routine from a file (EFileError naming it when it cannot be read) and
  // installs it as above.
  static bool InstallFromFile(TiNESImage& image, const std::string& fileName, int64_t installOffset,
                              uint8_t codeSize, int64_t jsrOffset);
};

}  // namespace korvix
