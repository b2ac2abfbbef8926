#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/console_client.h"
#include "console/level_boot.h"
#include "console/play_copy.h"
#include "fixtures/temp_dir.h"
#include "model/rom_data.h"
#include "model/start_marker.h"
#include "rom/atomic_write.h"

namespace korvix::console_test {

inline const std::string kHelper = KORVIX_CONSOLE_HELPER;
inline const std::string kCore = KORVIX_NES_CORE;
inline const std::string kResources = KORVIX_RESOURCES;
inline const std::string kDataFile = kResources + "/Korvix Demo.ini";
inline const std::string kRoutine = kResources + "/palhack.bin";
inline const std::string kPaletteFile = kResources + "/Palettes/Korvix Composite.pal";

inline constexpr int kMazeTop = 16;       // maze-bitmap row 0 is screen line 16
inline constexpr int kOamBuffer = 0x200;  // the demo's sprite buffer in work RAM

// A temporary folder with a copy of the demo cartridge, removed at the end.
class TScratchROM {
 public:
  TScratchROM() { std::filesystem::copy_file(KORVIX_DEMO_ROM, path_); }
  const std::string& Path() const { return path_; }
  std::vector<uint8_t> Bytes() const { return ReadWholeFile(path_); }

 private:
  fixtures::TTempDir dir_{"korvix-console-test"};
  std::string path_ = dir_.File("game.nes");
};

// The demo opened as the editor opens it: its palette file, the palette routine
// installed, level 1 shown.
inline std::unique_ptr<TROMData> OpenAsEditor(const std::string& path) {
  auto game = std::make_unique<TROMData>(path, kDataFile);
  game->LoadPaletteFile(kPaletteFile);
  game->InstallPaletteHack(kRoutine);
  game->SelectLevel(0);
  return game;
}

inline TConsoleSetup PlaySetup(const TROMData& game) {
  TConsoleSetup setup;
  setup.CoreFileName = kCore;
  setup.Palette = TPlayCopy::Colours(game);
  return setup;
}

// Packs the game for play at Level, loads it and runs it to the level's first frame.
inline const TConsoleFrame& PlayLevel(TConsoleClient& client, const TROMData& game, int level) {
  const TPlayCopy copy = TPlayCopy::Make(game, level, ReadWholeFile(kRoutine));
  EXPECT_TRUE(copy.Fits);
  client.Open(PlaySetup(game), copy.ROM);
  return TLevelBoot::Run(client);
}

// A client for tests: a loaded machine must not make a healthy helper look silent.
inline std::unique_ptr<TConsoleClient> MakeClient() {
  auto client = std::make_unique<TConsoleClient>(kHelper);
  client->SetReplyTimeout(30000);
  return client;
}

// Pixel value 0..3 of the player's 16 x 16 sprite (tiles 0..3 of the sprite table).
inline int PlayerPixel(const TROMData& game, int x, int y) {
  const int64_t sprites = 16 + 16384 * int64_t{game.PRGCount()} + 4096;
  const int tile = (y >> 3) * 2 + (x >> 3);
  const auto bytes = game.NESImage().ReadBytes(sprites + tile * 16, 16);
  const int bit = 7 - (x & 7);
  return ((bytes[y & 7] >> bit) & 1) | (((bytes[(y & 7) + 8] >> bit) & 1) << 1);
}

// The maze area of the frame against the game's own drawing of its current level:
// equal pixel for pixel, except where the player's sprite covers the maze at the start
// position, which shows the sprite's colours. Returns the first few differences.
inline std::vector<std::string> MazeDifferences(const TBitmap32& frame, const TROMData& game) {
  TBitmap32 maze(176, 216);
  game.DrawLevel(maze, false, TStartMarker::MakeIconList());
  std::vector<std::string> out;
  if (frame.Width() != 256 || frame.Height() != 240) {
    out.push_back("frame is " + std::to_string(frame.Width()) + " x " +
                  std::to_string(frame.Height()));
    return out;
  }
  for (int y = 0; y < 216 && out.size() < 5; ++y) {
    for (int x = 0; x < 176 && out.size() < 5; ++x) {
      TColor32 expected = maze.Pixel(x, y);
      const int dx = x - game.StartPosition().X, dy = y - game.StartPosition().Y;
      if (dx >= 0 && dx < 16 && dy >= 0 && dy < 16) {
        const int v = PlayerPixel(game, dx, dy);
        if (v) expected = game.Colour(game.LevelPaletteBlock()[16 + v] & 0x3F);
      }
      const TColor32 shown = frame.Pixel(x, y + kMazeTop);
      if (shown != expected) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d) shows %06X, the editor draws %06X", x, y, shown,
                      expected);
        out.push_back(text);
      }
    }
  }
  return out;
}

}  // namespace korvix::console_test
