#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/game_layout.h"

namespace korvix {

class TMemINIHexFile;
class TROMImage;

// Chooses the data file for a ROM from the signatures in the "AutoCheck" sections of
// the data files that Resources/data.dat lists. Qt-free, so that the open flow, the
// command-line tool and the tests share one reading of data.dat and the signatures.
class TDataFileDetector {
 public:
  // Four bytes expected at a file offset of the ROM.
  using TSignature = TGameLayout::TSignature;

  // Gives the text of the data file listed as `name`; empty for a file that does not
  // exist (it then reads as all zeros). Exceptions travel to the caller.
  using TDataFileReader = std::function<std::string(const std::string& name)>;

  // The lines of data.dat in file order, never sorted: every line is an entry, line
  // ends may be LF or CR LF, and a final line end does not start an empty entry.
  static std::vector<std::string> ParseList(std::string_view text);

  // "Location" and "Auto1".."Auto4" of section "AutoCheck", hexadecimal without
  // prefix; a missing key counts as 0, a value that does not convert raises
  // EConvertError. Only the low 8 bits of each Auto value count.
  static TSignature ReadSignature(const TMemINIHexFile& dataFile);

  // True when the four bytes at Location all lie in the image and equal the
  // signature's; an offset outside the image never matches.
  static bool Matches(const TSignature& signature, const TROMImage& image);

  // The first listed name whose data file's signature matches the ROM, or "". Empty
  // lines are passed over.
  static std::string Detect(const TROMImage& image, const std::vector<std::string>& names,
                            const TDataFileReader& readDataFile);

  // The same from disk: resourceFolder/data.dat lists names of data files in that
  // folder. EFileError naming data.dat when it cannot be read, or naming the ROM.
  static std::string DetectFromFiles(const std::string& romFileName,
                                     const std::string& resourceFolder);
  // The same for a ROM read already.
  static std::string DetectInFolder(const TROMImage& image, const std::string& resourceFolder);
};

}  // namespace korvix
