#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session/program_folders.h"

namespace korvix {

class TROMData;
class TROMImage;

// How a ROM is opened, the same for the editor's window and for korvix-cli. The
// caller runs the steps in this order and answers the mapper question between them:
//   1. ChooseDataFile: the data file recognised by its signature, or the one given;
//   2. Load: the game model (image, data file, layout checks, every maze decoded);
//   3. CheckMapper: whether the mapper matches, and if not what the preference says;
//   4. Prepare: the colours, the palette routine installed when missing, level 1.
// What a front end does around the steps (questions, messages, the recent list) is
// its own.
class TRomOpener {
 public:
  explicit TRomOpener(TProgramFolders folders) : folders_(std::move(folders)) {}

  const TProgramFolders& Folders() const { return folders_; }

  // The name (as data.dat lists it) of the first data file whose AutoCheck signature
  // matches the ROM file, or "" when none does. A line that names no file (a missing
  // one, an empty line, a folder) is passed over as one that reads as empty.
  // EFileError naming data.dat when it cannot be read, or naming the ROM.
  std::string DetectDataFile(const std::string& romFileName) const;
  // The same for a ROM read already.
  std::string DetectDataFile(const TROMImage& image) const;
  // With autoCheck, the full path of the detected data file when there is one;
  // otherwise dataFileName as given.
  std::string ChooseDataFile(const std::string& romFileName, const std::string& dataFileName,
                             bool autoCheck) const;

  // The opened game, no level selected yet. Errors (a file that cannot be read, a
  // value that does not convert, a place outside the image) throw with their text.
  static std::unique_ptr<TROMData> Load(const std::string& romFileName,
                                        const std::string& dataFileName);
  // The same for a ROM read already: ROMBytes are the file's content, ROMFileName the
  // file Save writes to.
  static std::unique_ptr<TROMData> Load(std::vector<uint8_t> romBytes,
                                        const std::string& romFileName,
                                        const std::string& dataFileName);
  // The same with the data file read already too: nothing is read from disk.
  // dataFileText is the data file's content, dataFileName the file it came from.
  static std::unique_ptr<TROMData> LoadFromMemory(std::vector<uint8_t> romBytes,
                                                  const std::string& dataFileText,
                                                  const std::string& romFileName,
                                                  const std::string& dataFileName);

  // What opening does with the game's mapper, PRG and CHR counts: they match the data
  // file, or by the preference MapperWarnings (0 refuse, 1 ask, anything else go on)
  // the caller refuses, asks (a No refuses), or goes on.
  enum class TMapperCheck { Matches, Refuse, Ask, Ignore };
  static TMapperCheck CheckMapper(const TROMData& rom, int mapperWarnings);

  // The colours from paletteFile when that file exists, else the built-in table; the
  // palette routine of Resources/palhack.bin installed unless it is there; level 1
  // selected. True when the routine was in the ROM already, false when it was just
  // installed (the caller tells the user to save).
  bool Prepare(TROMData& rom, const std::string& paletteFile) const;
  // The colours of paletteFile, or the built-in ones where the file is not there (a
  // setting may name a file that is gone).
  static void LoadColours(TROMData& rom, const std::string& paletteFile);

 private:
  TProgramFolders folders_;
};

}  // namespace korvix
