#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvix {

// A Windows program receives its arguments as one command line that it splits itself,
// by the rules of the C runtime (CommandLineToArgvW): blanks separate words, double
// quotation marks group them, and backslashes only count before a quotation mark. This
// builds such command lines for CreateProcessW; it is plain text work, so it is
// built and tested on every system.
class TWindowsCommandLine {
 public:
  // argument written so that the C runtime reads it back unchanged.
  static std::string Quote(const std::string& argument);
  // The words quoted and joined by blanks: arguments[0] is the program.
  static std::string Join(const std::vector<std::string>& arguments);

  // The emulator's command line for a ROM, shaped by EmuFileSettings: the program's
  // path (quoted), a blank, and the ROM's path as it is (0), its 8.3 short form (1,
  // given as shortRomPath) or in double quotation marks (2). Nothing for any other
  // setting. Form 0 hands a path with blanks over as several words, as it always has.
  static std::optional<std::string> Emulator(const std::string& emulatorPath,
                                             const std::string& romPath, int setting,
                                             const std::string& shortRomPath);
};

}  // namespace korvix
