/*
 * Gathers the facts of an opened ROM into one record and writes that record as text or as a JSON
 * object. All reading of the session happens in Of; the two writers use the stored fields alone,
 * so they describe the same moment and need no ROM. If the wall tiler cannot be learned, the
 * reason is stored and the remaining facts are still reported. The two forms differ in places: the
 * short file warning is in the text, the count of missing bytes in the JSON.
 */
#include "cli/info_report.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "check/game_tiler.h"
#include "cli/json_string.h"
#include "session/rom_session.h"

namespace korvix::cli {
namespace {

// At least two digits, in capitals and without a prefix: 5 gives "05" and 6699 gives "1A2B". The
// width is a minimum, so larger values are not cut.
std::string Hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
  return text;
}

std::string Bool(bool value) {
  return value ? "true" : "false";
}

}  // namespace

TInfoReport TInfoReport::Of(const TRomSession& session) {
  const TROMData& rom = session.Rom();
  TInfoReport report;
  report.FileName = session.RomPath();
  report.FileSize = rom.FileSize();
  report.MissingBytes = static_cast<int>(rom.NESImage().MissingBytes());
  report.ShortFileWarning = rom.NESImage().ShortFileWarning();
  report.PRGCount = rom.PRGCount();
  report.CHRCount = rom.CHRCount();
  report.MapperNumber = rom.MapperNumber();
  report.MapperName = rom.MapperName();
  report.DiskDudeTag = rom.HasDiskDudeTag();
  report.DataFile = session.DataFilePath();
  report.PaletteRoutineInstalled = session.PaletteRoutineWasInstalled();
  report.StartX = rom.StartPosition().X;
  report.StartY = rom.StartPosition().Y;
  report.StartingLives = rom.StartingLives();
  report.StartStage = rom.StartStage();
  for (int digit = 0; digit < 6; ++digit) {
    // A score digit is shown as one character by dropping the leading zero of its hexadecimal
    // form: 7 is "07" and becomes "7", 0 becomes "0". A value of 16 or more keeps both characters,
    // so an odd byte in the ROM stays visible and the score grows longer than six characters.
    const std::string hex = Hex(rom.ScoreDigit(digit));
    report.StartingScore += hex[0] == '0' ? hex.substr(1) : hex;
  }
  for (int i = 0; i < session.LevelCount(); ++i) {
    TLevelFacts facts;
    facts.Number = i + 1;
    facts.StartOffset = rom.LevelOffset(i);
    facts.PackedSize = rom.Level(i).PackedSize;
    // The end is the level's last byte, not the one after it: a start of 0x100 and a size of 0x20
    // end at 0x11F.
    facts.EndOffset = facts.StartOffset + facts.PackedSize - 1;
    facts.Pellets = rom.Level(i).PelletCount();
    // SharesWith is the number, from 1, of the first earlier level at the same offset, and 0 means
    // none. If levels 2, 5 and 7 share one copy, 5 and 7 both name 2, while 2 itself names none.
    for (int j = 0; j < i && facts.SharesWith == 0; ++j) {
      if (rom.LevelOffset(j) == facts.StartOffset) facts.SharesWith = j + 1;
    }
    report.Levels.push_back(facts);
  }
  for (int k = 0; k < rom.FreeSpaceCount(); ++k) {
    report.FreeSpace.push_back({rom.FreeSpaceRange(k).Offset, rom.FreeSpaceRange(k).EndOffset});
  }
  // Both by the packer's own rules: shared copies counted once, free space only as
  // far as it lies in the pointer table's bank, the current mazes' bytes counted free.
  const TPackingSpace space = rom.PackingSpace();
  report.BytesNeeded = static_cast<int>(space.Needed);
  report.BytesAvailable = static_cast<int>(space.Usable);
  // Learning can end without a tiler in two ways, an empty result or an exception. Both are turned
  // into a reason here, so that a ROM with unusual mazes still gets its report.
  try {
    const std::optional<TWallTiler> tiler = TGameTiler::Learn(rom);
    if (tiler) {
      report.HasTiler = true;
      report.Tiler = tiler->Figures();
      for (int i = 0; i < session.LevelCount(); ++i) {
        // Retiles a level to count the guesses and drops the tiles; the ROM is const here and
        // keeps its own. The counts stand in level order.
        report.TilerGuesses.push_back(tiler->RetileWalls(rom.Level(i).Tiles).Guesses);
      }
    } else {
      report.NoTilerReason = TGameTiler::kMissingClasses;
    }
  } catch (const std::exception& error) {
    report.NoTilerReason = error.what();
  }
  return report;
}

std::string TInfoReport::Text() const {
  std::string out;
  auto line = [&out](const std::string& label, const std::string& value) {
    out += label + ": " + value + "\n";
  };
  line("File", FileName);
  line("File size", std::to_string(FileSize) + " bytes");
  // This row is left out when there is no warning, so the number of lines in the text is not
  // fixed.
  if (!ShortFileWarning.empty()) line("Warning", ShortFileWarning);
  line("PRG count", std::to_string(PRGCount));
  line("CHR count", std::to_string(CHRCount));
  line("Memory mapper", std::to_string(MapperNumber) + " (" + MapperName + ")" +
                            (DiskDudeTag ? " (Diskdude Tag Present)" : ""));
  line("Data file", DataFile);
  line("Palette routine", PaletteRoutineInstalled ? "installed" : "not installed");
  line("Start position", std::to_string(StartX) + "," + std::to_string(StartY));
  line("Starting lives", std::to_string(StartingLives));
  line("Starting score", StartingScore);
  line("Starting stage", std::to_string(StartStage));
  out += "Levels: " + std::to_string(Levels.size()) + "\n";
  out += "  Stage  Start  End    Size  Pellets  Shares\n";
  for (const TLevelFacts& level : Levels) {
    char row[96];
    // The widths match the heading above. Start, End and Size are hexadecimal here, while the JSON
    // gives packedSize as a decimal number: a size of 31 is "1F" in this table. The temporary
    // strings behind c_str() live until the call ends, which is long enough for snprintf.
    std::snprintf(row, sizeof row, "  %-6d %-6s %-6s %-5s %-8d %s\n", level.Number,
                  Hex(level.StartOffset).c_str(), Hex(level.EndOffset).c_str(),
                  Hex(level.PackedSize).c_str(), level.Pellets,
                  level.SharesWith ? std::to_string(level.SharesWith).c_str() : "-");
    out += row;
  }
  // With no free ranges the label stands alone on its line.
  out += "Free space:";
  for (const TFreeRange& range : FreeSpace)
    out += " " + Hex(range.Offset) + "-" + Hex(range.EndOffset);
  out += "\n";
  line("Bytes needed when packed now", std::to_string(BytesNeeded));
  line("Bytes available", std::to_string(BytesAvailable));
  line("Wall tiler", HasTiler ? TGameTiler::Summary(Tiler) : "none (" + NoTilerReason + ")");
  return out;
}

std::string TInfoReport::Json() const {
  std::string out = "{";
  auto field = [&out](const std::string& key, const std::string& value) {
    // `out` starts as the single character "{", so a size above 1 means a field is already there
    // and a comma is due. The lists below use the same test on their "[".
    if (out.size() > 1) out += ",";
    out += "\n  " + JsonString(key) + ": " + value;
  };
  field("file", JsonString(FileName));
  field("fileSize", std::to_string(FileSize));
  field("missingBytes", std::to_string(MissingBytes));
  field("prgCount", std::to_string(PRGCount));
  field("chrCount", std::to_string(CHRCount));
  field("mapperNumber", std::to_string(MapperNumber));
  field("mapperName", JsonString(MapperName));
  field("diskDudeTag", Bool(DiskDudeTag));
  field("dataFile", JsonString(DataFile));
  field("paletteRoutineInstalled", Bool(PaletteRoutineInstalled));
  field("startX", std::to_string(StartX));
  field("startY", std::to_string(StartY));
  field("startingLives", std::to_string(StartingLives));
  field("startingScore", JsonString(StartingScore));
  field("startStage", std::to_string(StartStage));
  std::string levels = "[";
  for (const TLevelFacts& level : Levels) {
    if (levels.size() > 1) levels += ",";
    // Offsets are strings because JSON has no hexadecimal numbers. A level that shares nothing
    // gets null, so 0 never appears as a level number.
    levels += "\n    {\"number\": " + std::to_string(level.Number) +
              ", \"startOffset\": " + JsonString(Hex(level.StartOffset)) +
              ", \"endOffset\": " + JsonString(Hex(level.EndOffset)) +
              ", \"packedSize\": " + std::to_string(level.PackedSize) +
              ", \"pellets\": " + std::to_string(level.Pellets) + ", \"sharesWith\": " +
              (level.SharesWith ? std::to_string(level.SharesWith) : "null") + "}";
  }
  // An empty list closes directly as "[]"; otherwise the bracket goes on its own line under the
  // levels.
  field("levels", levels + (Levels.empty() ? "]" : "\n  ]"));
  std::string ranges = "[";
  for (const TFreeRange& range : FreeSpace) {
    if (ranges.size() > 1) ranges += ", ";
    ranges += "{\"offset\": " + JsonString(Hex(range.Offset)) +
              ", \"endOffset\": " + JsonString(Hex(range.EndOffset)) + "}";
  }
  field("freeSpace", ranges + "]");
  field("bytesNeeded", std::to_string(BytesNeeded));
  field("bytesAvailable", std::to_string(BytesAvailable));
  // wallTiler is present in both cases, as an object or as null, and wallTilerMissing is added
  // just beside the null. A reader of the JSON can test wallTiler first and then look for the
  // reason.
  if (HasTiler) {
    std::string guesses = "[";
    for (int g : TilerGuesses) guesses += (guesses.size() > 1 ? ", " : "") + std::to_string(g);
    field("wallTiler", "{\"rules\": " + std::to_string(Tiler.Rules) +
                           ", \"examples\": " + std::to_string(Tiler.Examples) +
                           ", \"widenedTo5x5\": " + std::to_string(Tiler.Widened5) +
                           ", \"widenedTo7x7\": " + std::to_string(Tiler.Widened7) +
                           ", \"disagreeing\": " + std::to_string(Tiler.Disagreeing) +
                           ", \"guessesPerLevel\": " + guesses + "]}");
  } else {
    field("wallTiler", "null");
    field("wallTilerMissing", JsonString(NoTilerReason));
  }
  return out + "\n}\n";
}

}  // namespace korvix::cli
