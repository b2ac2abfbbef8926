#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/maze_report.h"
#include "generate/maze_generator_options.h"
#include "model/rom_data.h"
#include "session/program_environment.h"
#include "session/rom_session.h"

namespace korvix {

// The game a script works on: a ROM opened as korvix-cli opens it (or a copy of the
// editor's), with the program's folders for its data files, preferences and backups.
// Levels count from 0 here; every setter checks its values before it changes anything
// and throws ERangeError naming what was wrong.
class TScriptGame {
 public:
  // Opens romPath with dataFile ("" chooses it as korvix-cli does) and paletteFile
  // ("" for the preferences' one).
  TScriptGame(TProgramEnvironment environment, const std::string& romPath,
              const std::string& dataFile, const std::string& paletteFile);
  // A game opened elsewhere.
  TScriptGame(TProgramEnvironment environment, std::unique_ptr<TROMData> rom);

  TROMData& Rom() { return session_.Rom(); }
  const TROMData& Rom() const { return session_.Rom(); }
  const std::string& RomPath() const { return session_.RomPath(); }
  const std::string& DataFilePath() const { return session_.DataFilePath(); }
  const TProgramEnvironment& Environment() const { return environment_; }

  // A save refused with reason (the editor applies a script's changes itself; a dry
  // run saves nothing); empty allows saving again.
  void RefuseSaving(const std::string& reason) { saveRefusal_ = reason; }

  int LevelCount() const { return Rom().LevelCount(); }
  // index checked: ERangeError naming the levels there are.
  int CheckedLevel(int index) const;

  // Cells of level index as 27 rows of 22 tiles.
  std::vector<std::vector<int>> Cells(int index) const;
  void SetCells(int index, const std::vector<std::vector<int>>& rows);
  int Tile(int index, int column, int row) const;
  void SetTile(int index, int column, int row, int tile);
  void Fill(int index, int tile);

  // Level index in the text form of mazes (TMazeText), the classes read through the
  // game's wall tiler; SetText tiles the text's walls as the game's mazes do and
  // returns how many tiles were guesses.
  std::string Text(int index) const;
  int SetText(int index, const std::string& text);

  // A new maze for level index (TLevelGenerator, with options over the game's own
  // defaults); returns the attempts it took. Every level at once with GenerateAll,
  // level i from seed options.Seed + i. EKorvixError with the generator's reason.
  int Generate(int index, const TMazeGeneratorOptions& options);
  void GenerateAll(const TMazeGeneratorOptions& options);
  // The generator's defaults for this game (its mirror axis).
  TMazeGeneratorOptions GeneratorDefaults() const;

  // Sub-palette 0 of level index (its own four NES colours).
  std::vector<int> LevelPalette(int index) const;
  void SetLevelPalette(int index, const std::vector<int>& colours);
  // Sub-palettes 1 to 7 of the level palette, shared by every level.
  std::vector<std::vector<int>> SharedPalettes() const;
  void SetSharedPalettes(const std::vector<std::vector<int>>& palettes);
  // The title screen's eight sub-palettes.
  std::vector<std::vector<int>> TitlePalette() const;
  void SetTitlePalette(const std::vector<std::vector<int>>& palettes);

  TStartPosition Start() const { return Rom().StartPosition(); }
  void SetStart(int x, int y);
  int Lives() const { return Rom().StartingLives(); }
  void SetLives(int lives);
  int StartStage() const { return Rom().StartStage(); }
  void SetStartStage(int stage);
  std::string Score() const;
  void SetScore(const std::string& digits);

  // The maze checks as the editor runs them (the scripts' checks included).
  TMazeReport Check() const;
  // Level index drawn as the maze view draws it, as a PNG file's bytes.
  std::vector<uint8_t> RenderPng(int index, int scale, bool grid, bool showStart);
  // The image as Save would write it (ERangeError when the mazes do not fit).
  std::vector<uint8_t> PackedBytes() const;

  // Saves as the editor's Save ROM does: refused while some level has errors (unless
  // force, or the preferences do not ask), a ZIP backup of the file on disk first when
  // the preferences want backups and path is the ROM's own file, then every maze
  // packed and the file written in one step. Returns the backup's path ("" for none).
  // Without makeBackup no backup is made (korvix-cli's commands make none).
  std::string Save(const std::string& path, bool force, bool makeBackup = true);

  // Whether the game differs from how it was when this was made or last saved.
  bool Modified() const;

 private:
  // Runs work with level index selected, then selects the level that was.
  template <class TWork>
  auto WithLevel(int index, TWork work) const;

  TProgramEnvironment environment_;
  mutable TRomSession session_;
  std::string saveRefusal_;
  TROMSnapshot savedState_;
};

}  // namespace korvix
