// The core's side of the emulator tests: edits a ROM through the game data
// model as the editor would, and dumps what the model draws for every level.
//
//   korvix_emulator_helper edit DATAFILE SCRIPT
//   korvix_emulator_helper draw ROM DATAFILE PALFILE OUTDIR
//
// An edit script has one command a line:
//   open ROM | install ROUTINE | select LEVEL | paint X Y TILE | import LEVEL PAC
//   copy FROM TO | levelpal PAL IDX VALUE | start X Y | lives N | stage N
//   score D0 D1 D2 D3 D4 D5 | tile INDEX PIXELS(64 digits) | worst LEVEL
//   save | save-fails (the mazes must not fit)
// draw writes OUTDIR/levelN.rgb (176 x 216, red, green, blue) and OUTDIR/core.json.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "model/rom_data.h"
#include "model/start_marker.h"

namespace {

using korvix::TROMData;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what);
}

TROMData& Need(const std::unique_ptr<TROMData>& rom) {
  if (!rom) Fail("no ROM open");
  return *rom;
}

void RunCommand(std::unique_ptr<TROMData>& rom, const std::string& dataFile,
                std::istringstream& words, const std::string& command) {
  if (command == "open") {
    std::string path;
    words >> path;
    rom = std::make_unique<TROMData>(path, dataFile);
  } else if (command == "install") {
    std::string routine;
    words >> routine;
    Need(rom).InstallPaletteHack(routine);
  } else if (command == "select") {
    int level = 0;
    words >> level;
    Need(rom).SelectLevel(level);
  } else if (command == "paint") {
    int x = 0, y = 0, tile = 0;
    words >> x >> y >> tile;
    Need(rom).SetTile(x, y, static_cast<uint8_t>(tile));
  } else if (command == "import") {
    int level = 0;
    std::string pac;
    words >> level >> pac;
    if (Need(rom).ImportLevel(pac, level) != 0) Fail("import refused " + pac);
  } else if (command == "copy") {
    int from = 0, to = 0;
    words >> from >> to;
    korvix::TROMData& game = Need(rom);
    for (int cell = 0; cell < 594; ++cell) {
      game.Level(to).SetTile(cell, game.Level(from).GetTile(cell));
    }
    rom->SetChanged(true);
  } else if (command == "levelpal") {
    int pal = 0, idx = 0, value = 0;
    words >> pal >> idx >> value;
    Need(rom).SetLevelPaletteEntry(pal, idx, static_cast<uint8_t>(value));
    rom->WriteLevelPalette();
  } else if (command == "start") {
    korvix::TStartPosition start;
    words >> start.X >> start.Y;
    Need(rom).SetStartPosition(start);
  } else if (command == "lives" || command == "stage") {
    int value = 0;
    words >> value;
    if (command == "lives") {
      Need(rom).SetStartingLives(value);
    } else {
      Need(rom).SetStartStage(value);
    }
  } else if (command == "score") {
    for (int digit = 0; digit < 6; ++digit) {
      int value = 0;
      words >> value;
      Need(rom).SetScoreDigit(digit, value);
    }
  } else if (command == "tile") {
    int index = 0;
    std::string digits;
    words >> index >> digits;
    if (digits.size() != 64) Fail("a tile needs 64 pixel digits");
    korvix::TTilePixels pixels{};
    for (int i = 0; i < 64; ++i) pixels[i] = static_cast<uint8_t>(digits[i] - '0');
    Need(rom).SetTilePixels(index, pixels);
    rom->WriteTileCache();
  } else if (command == "worst") {
    // Every cell differs from its left neighbour: the longest packed form.
    int level = 0;
    words >> level;
    for (int cell = 0; cell < 594; ++cell) {
      // A wall tile of the level's own between pellets, so that no two levels match.
      const int tile = cell % 2 ? 3 : 16 + level % 40;
      Need(rom).Level(level).SetTile(cell, static_cast<uint8_t>(tile));
    }
  } else if (command == "save") {
    if (!Need(rom).Save()) Fail("save failed");
  } else if (command == "save-fails") {
    const korvix::TSaveResult saved = Need(rom).Save();
    if (saved) Fail("save succeeded");
    if (saved.Kind() != korvix::TSaveFailure::NoRoom) Fail("save failed, but not for room");
  } else {
    Fail("unknown command " + command);
  }
  if (words.fail()) Fail("bad arguments to " + command);
}

int Edit(const std::string& dataFile, const std::string& script) {
  std::ifstream in(script);
  if (!in) Fail(script + ": cannot be opened");
  std::unique_ptr<TROMData> rom;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string command;
    if (!(words >> command)) continue;
    RunCommand(rom, dataFile, words, command);
  }
  return 0;
}

void WriteRgb(const std::string& path, const korvix::TBitmap32& bitmap) {
  std::string bytes;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const korvix::TColor32 c = bitmap.Pixel(x, y);
      bytes += static_cast<char>((c >> 16) & 0xFF);
      bytes += static_cast<char>((c >> 8) & 0xFF);
      bytes += static_cast<char>(c & 0xFF);
    }
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string JsonBytes(const uint8_t* bytes, int count) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + std::to_string(bytes[i]);
  return out + "]";
}

// Draws every level as the editor shows it, without the start marker.
int Draw(const std::string& romPath, const std::string& dataFile, const std::string& palFile,
         const std::string& outDir) {
  TROMData rom(romPath, dataFile);
  rom.LoadPaletteFile(palFile);
  const korvix::TIconList icons = korvix::TStartMarker::MakeIconList();
  std::ostringstream json;
  json << "{\"StartX\":" << rom.StartPosition().X << ",\"StartY\":" << rom.StartPosition().Y
       << ",\"StartStage\":" << rom.StartStage() << ",\"StartingLives\":" << rom.StartingLives()
       << ",\"NumberOfLevels\":" << int(rom.LevelCount()) << ",\"Score\":[";
  for (int d = 0; d < 6; ++d) json << (d ? "," : "") << int(rom.ScoreDigit(d));
  json << "],\"Levels\":[";
  for (int level = 0; level < rom.LevelCount(); ++level) {
    rom.SelectLevel(level);
    korvix::TBitmap32 maze(176, 216);
    rom.DrawLevel(maze, false, icons);
    WriteRgb(outDir + "/level" + std::to_string(level) + ".rgb", maze);
    json << (level ? "," : "") << "{\"Cells\":" << JsonBytes(rom.SelectedLevel()->Tiles.data(), 594)
         << ",\"Palette\":" << JsonBytes(rom.LevelPaletteBlock().data(), 32)
         << ",\"Offset\":" << rom.LevelOffset(level) << "}";
  }
  json << "]}\n";
  std::ofstream(outDir + "/core.json") << json.str();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "edit" && argc == 4) return Edit(argv[2], argv[3]);
    if (mode == "draw" && argc == 6) return Draw(argv[2], argv[3], argv[4], argv[5]);
    std::cerr
        << "usage: korvix_emulator_helper edit DATAFILE SCRIPT | draw ROM DATAFILE PAL OUTDIR\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "korvix_emulator_helper: " << e.what() << "\n";
    return 1;
  }
}
