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
  // Opens RomPath with DataFile ("" chooses it as korvix-cli does) and PaletteFile
  // ("" for the preferences' one).
  TScriptGame(TProgramEnvironment Environment, const std::string& RomPath,
              const std::string& DataFile, const std::string& PaletteFile);
  // A game opened elsewhere.
  TScriptGame(TProgramEnvironment Environment, std::unique_ptr<TROMData> Rom);

  TROMData& Rom() { return session_.Rom(); }
  const TROMData& Rom() const { return session_.Rom(); }
  const std::string& RomPath() const { return session_.RomPath(); }
  const std::string& DataFilePath() const { return session_.DataFilePath(); }
  const TProgramEnvironment& Environment() const { return environment_; }

  // A save refused with Reason (the editor applies a script's changes itself; a dry
  // run saves nothing); empty allows saving again.
  void RefuseSaving(const std::string& Reason) { saveRefusal_ = Reason; }

  int LevelCount() const { return Rom().LevelCount(); }
  // Index checked: ERangeError naming the levels there are.
  int CheckedLevel(int Index) const;

  // Cells of level Index as 27 rows of 22 tiles.
  std::vector<std::vector<int>> Cells(int Index) const;
  void SetCells(int Index, const std::vector<std::vector<int>>& Rows);
  int Tile(int Index, int Column, int Row) const;
  void SetTile(int Index, int Column, int Row, int Tile);
  void Fill(int Index, int Tile);

  // Level Index in the text form of mazes (TMazeText), the classes read through the
  // game's wall tiler; SetText tiles the text's walls as the game's mazes do and
  // returns how many tiles were guesses.
  std::string Text(int Index) const;
  int SetText(int Index, const std::string& Text);

  // A new maze for level Index (TLevelGenerator, with Options over the game's own
  // defaults); returns the attempts it took. Every level at once with GenerateAll,
  // level i from seed Options.Seed + i. EKorvixError with the generator's reason.
  int Generate(int Index, const TMazeGeneratorOptions& Options);
  void GenerateAll(const TMazeGeneratorOptions& Options);
  // The generator's defaults for this game (its mirror axis).
  TMazeGeneratorOptions GeneratorDefaults() const;

  // Sub-palette 0 of level Index (its own four NES colours).
  std::vector<int> LevelPalette(int Index) const;
  void SetLevelPalette(int Index, const std::vector<int>& Colours);
  // Sub-palettes 1 to 7 of the level palette, shared by every level.
  std::vector<std::vector<int>> SharedPalettes() const;
  void SetSharedPalettes(const std::vector<std::vector<int>>& Palettes);
  // The title screen's eight sub-palettes.
  std::vector<std::vector<int>> TitlePalette() const;
  void SetTitlePalette(const std::vector<std::vector<int>>& Palettes);

  TStartPosition Start() const { return Rom().StartPosition(); }
  void SetStart(int X, int Y);
  int Lives() const { return Rom().StartingLives(); }
  void SetLives(int Lives);
  int StartStage() const { return Rom().StartStage(); }
  void SetStartStage(int Stage);
  std::string Score() const;
  void SetScore(const std::string& Digits);

  // The maze checks as the editor runs them (the scripts' checks included).
  TMazeReport Check() const;
  // Level Index drawn as the maze view draws it, as a PNG file's bytes.
  std::vector<uint8_t> RenderPng(int Index, int Scale, bool Grid, bool ShowStart);
  // The image as Save would write it (ERangeError when the mazes do not fit).
  std::vector<uint8_t> PackedBytes() const;

  // Saves as the editor's Save ROM does: refused while some level has errors (unless
  // Force, or the preferences do not ask), a ZIP backup of the file on disk first when
  // the preferences want backups and Path is the ROM's own file, then every maze
  // packed and the file written in one step. Returns the backup's path ("" for none).
  // Without Backup no backup is made (korvix-cli's commands make none).
  std::string Save(const std::string& Path, bool Force, bool Backup = true);

  // Whether the game differs from how it was when this was made or last saved.
  bool Modified() const;

 private:
  // Runs Work with level Index selected, then selects the level that was.
  template <class TWork>
  auto WithLevel(int Index, TWork Work) const;

  TProgramEnvironment environment_;
  mutable TRomSession session_;
  std::string saveRefusal_;
  TROMSnapshot savedState_;
};

}  // namespace korvix
