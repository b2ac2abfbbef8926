#pragma once

#include <string>
#include <vector>

#include "model/wall_tiler.h"

namespace korvix {
class TRomSession;
}  // namespace korvix

namespace korvix::cli {

// What `info` tells about an opened ROM.
struct TLevelFacts {
  int Number = 0;  // from 1
  int StartOffset = 0;
  int EndOffset = 0;  // the last packed byte
  int PackedSize = 0;
  int Pellets = 0;
  int SharesWith = 0;  // the first earlier level whose packed copy it uses; 0 for none
};

struct TFreeRange {
  int Offset = 0;
  int EndOffset = 0;
};

struct TInfoReport {
  std::string FileName;
  int FileSize = 0;
  // The bytes the file lacks of what its header announces, and the warning that says
  // so (empty for a whole file).
  int MissingBytes = 0;
  std::string ShortFileWarning;
  int PRGCount = 0;
  int CHRCount = 0;
  int MapperNumber = 0;
  std::string MapperName;
  bool DiskDudeTag = false;
  std::string DataFile;
  bool PaletteRoutineInstalled = false;
  int StartX = 0;
  int StartY = 0;
  int StartingLives = 0;
  int StartStage = 0;
  std::string StartingScore;  // six digits as stored, each in hexadecimal
  std::vector<TLevelFacts> Levels;
  std::vector<TFreeRange> FreeSpace;
  int BytesNeeded = 0;
  int BytesAvailable = 0;
  // The wall tiler learned from the mazes (none without tile classes, and then why),
  // and the guesses it makes when each level's walls are retiled.
  bool HasTiler = false;
  std::string NoTilerReason;
  TTilerFigures Tiler;
  std::vector<int> TilerGuesses;

  static TInfoReport Of(const TRomSession& session);
  std::string Text() const;
  std::string Json() const;
};

}  // namespace korvix::cli
