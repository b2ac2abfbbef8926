/*
 * Carries out the operations a script asks of one opened game: reading and replacing mazes,
 * palettes and start values, then checking, drawing and saving the result. The methods work on the
 * one TROMData inside session_, and the setters check their arguments first, then change that data
 * and call SetChanged(true). Most of them reach a level directly by its index, while work that
 * needs a level selected goes through WithLevel, which puts the earlier selection back. Save runs
 * the maze checks, makes the backup and writes the file in that order, and savedState_ is the
 * snapshot that Modified later compares with.
 */
#include "python/script_game.h"

#include <filesystem>

#include "check/finding_text.h"
#include "check/game_tiler.h"
#include "check/maze_checker.h"
#include "generate/level_generator.h"
#include "model/level_packer.h"
#include "model/level_renderer.h"
#include "model/maze_geometry.h"
#include "model/maze_text.h"
#include "rom/errors.h"
#include "rom/png_writer.h"
#include "session/backup_writer.h"
#include "session/maze_picture.h"

namespace korvix {
namespace {

constexpr int kNesColours = 64;
// CheckRange includes both of its ends, so the highest tile number is one less than the count.
constexpr int kMaxTile = kMazeTileCount - 1;
constexpr int kMaxScale = 16;

// Both ends are allowed. A scale of 17 checked against 1 to 16 throws "Scale 17 is outside 1 to
// 16.", so what must read as the start of a sentence.
void CheckRange(int value, int low, int high, const std::string& what) {
  if (value < low || value > high) {
    throw ERangeError(what + " " + std::to_string(value) + " is outside " + std::to_string(low) +
                      " to " + std::to_string(high) + ".");
  }
}

void CheckCell(int column, int row) {
  CheckRange(column, 0, kLevelColumns - 1, "Column");
  CheckRange(row, 0, kLevelRows - 1, "Row");
}

// The length is checked before the colours, so callers may index all kSubPaletteSize entries
// afterwards. Colours run from 0 to 63, which also lets the setters cast them to uint8_t without
// losing anything.
void CheckSubPalette(const std::vector<int>& colours, const std::string& what) {
  if (colours.size() != kSubPaletteSize) {
    throw ERangeError(what + " has " + std::to_string(colours.size()) +
                      " colours; a sub-palette has " + std::to_string(kSubPaletteSize) + ".");
  }
  for (int colour : colours) CheckRange(colour, 0, kNesColours - 1, what + ": NES colour");
}

void CheckPalettes(const std::vector<std::vector<int>>& palettes, size_t count,
                   const std::string& what) {
  if (palettes.size() != count) {
    throw ERangeError(what + " has " + std::to_string(palettes.size()) + " sub-palettes, not " +
                      std::to_string(count) + ".");
  }
  // The number added to the message is the position in the caller's list, counted from 0.
  for (size_t i = 0; i < count; ++i) {
    CheckSubPalette(palettes[i], what + " " + std::to_string(i));
  }
}

// Two spellings of a path, or a link and its target, count as one file when both exist. If
// equivalent cannot tell, as when a file does not exist yet, the normalised paths are compared
// instead. The error_code overloads keep a missing file from throwing.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

}  // namespace

// The parameter has been moved from by the time session_ is built, so session_ must be given the
// member environment_. This relies on the declaration order in the class: environment_ before
// session_, and session_ before savedState_, whose snapshot is read from it.
TScriptGame::TScriptGame(TProgramEnvironment environment, const std::string& romPath,
                         const std::string& dataFile, const std::string& paletteFile)
    : environment_(std::move(environment)),
      session_(environment_, romPath, dataFile, paletteFile),
      savedState_(session_.Rom().Snapshot()) {}

TScriptGame::TScriptGame(TProgramEnvironment environment, std::unique_ptr<TROMData> rom)
    : environment_(std::move(environment)),
      session_(std::move(rom)),
      savedState_(session_.Rom().Snapshot()) {
  // A negative index means that no level is selected. Choosing level 0 gives WithLevel a level to
  // go back to; a game without levels is left as it is.
  if (session_.Rom().SelectedLevelIndex() < 0 && session_.Rom().LevelCount() > 0) {
    session_.Rom().SelectLevel(0);
  }
}

// Returns the index it was given, so the check can sit inside the call that uses it. In a game of
// 3 levels, 0 to 2 pass and 3 throws.
int TScriptGame::CheckedLevel(int index) const {
  if (index < 0 || index >= LevelCount()) {
    throw ERangeError("There is no level index " + std::to_string(index) + " in \"" + RomPath() +
                      "\"; its levels are 0 to " + std::to_string(LevelCount() - 1) + ".");
  }
  return index;
}

// Runs work while level index is selected and hands back its result. With level 2 shown and 5
// asked for, level 2's palette is written, 5 is selected, work runs, 5's palette is written and 2
// is selected again. session_ is mutable so that a const method can make this passing switch.
template <class TWork>
auto TScriptGame::WithLevel(int index, TWork work) const {
  TROMData& rom = session_.Rom();
  const int shown = rom.SelectedLevelIndex();
  // The caches hold the shown level's palette: it goes to the image before another
  // level's is read.
  rom.WriteLevelPalette();
  if (shown != index) rom.SelectLevel(index);
  // A destructor does the switching back, so the shown level also returns when work throws.
  // Nothing is restored if no level was selected before or if the level asked for was already the
  // shown one.
  struct TBack {
    TROMData& Rom;
    int Shown;
    int Index;
    ~TBack() {
      if (Shown >= 0 && Shown != Index) {
        Rom.WriteLevelPalette();
        Rom.SelectLevel(Shown);
      }
    }
  } back{rom, shown, index};
  // The result is returned by value and is complete before back selects the earlier level. work
  // should not return a pointer or reference to data that depends on the selection.
  return work(rom);
}

std::vector<std::vector<int>> TScriptGame::Cells(int index) const {
  const TLevel& level = Rom().Level(CheckedLevel(index));
  std::vector<std::vector<int>> rows(kLevelRows, std::vector<int>(kLevelColumns));
  for (int row = 0; row < kLevelRows; ++row) {
    for (int column = 0; column < kLevelColumns; ++column) {
      // Tiles is stored row by row: with 22 columns, column 3 of row 2 is entry 2 * 22 + 3 = 47.
      rows[row][column] = level.Tiles[row * kLevelColumns + column];
    }
  }
  return rows;
}

void TScriptGame::SetCells(int index, const std::vector<std::vector<int>>& rows) {
  TLevel& level = Rom().Level(CheckedLevel(index));
  if (rows.size() != kLevelRows) {
    throw ERangeError("A maze has " + std::to_string(kLevelRows) + " rows, not " +
                      std::to_string(rows.size()) + ".");
  }
  // The whole input is checked before the second pass writes a tile, so a bad cell in the last row
  // leaves the maze untouched. Merging the two loops would leave a half-replaced maze behind the
  // exception.
  for (int row = 0; row < kLevelRows; ++row) {
    if (rows[row].size() != kLevelColumns) {
      throw ERangeError("Row " + std::to_string(row) + " has " + std::to_string(rows[row].size()) +
                        " cells, not " + std::to_string(kLevelColumns) + ".");
    }
    for (int column = 0; column < kLevelColumns; ++column) {
      CheckRange(rows[row][column], 0, kMaxTile,
                 "Tile at column " + std::to_string(column) + " row " + std::to_string(row));
    }
  }
  for (int row = 0; row < kLevelRows; ++row) {
    for (int column = 0; column < kLevelColumns; ++column) {
      level.Tiles[row * kLevelColumns + column] = static_cast<uint8_t>(rows[row][column]);
    }
  }
  Rom().SetChanged(true);
}

int TScriptGame::Tile(int index, int column, int row) const {
  const TLevel& level = Rom().Level(CheckedLevel(index));
  CheckCell(column, row);
  return level.Tiles[row * kLevelColumns + column];
}

void TScriptGame::SetTile(int index, int column, int row, int tile) {
  TLevel& level = Rom().Level(CheckedLevel(index));
  CheckCell(column, row);
  CheckRange(tile, 0, kMaxTile, "Tile");
  level.Tiles[row * kLevelColumns + column] = static_cast<uint8_t>(tile);
  Rom().SetChanged(true);
}

void TScriptGame::Fill(int index, int tile) {
  TLevel& level = Rom().Level(CheckedLevel(index));
  CheckRange(tile, 0, kMaxTile, "Tile");
  level.Fill(static_cast<uint8_t>(tile));
  Rom().SetChanged(true);
}

// The tiler is learned from the game's present state on each call and not kept, so no edit can
// leave an outdated one behind. A game it cannot be learned from gives an EKorvixError.
std::string TScriptGame::Text(int index) const {
  const TLevel& level = Rom().Level(CheckedLevel(index));
  const std::optional<TWallTiler> tiler = TGameTiler::Learn(Rom());
  if (!tiler) throw EKorvixError("\"" + RomPath() + "\": " + TGameTiler::kMissingClasses);
  return tiler->Text(level.Tiles);
}

// Parsing, learning and tiling all come before the assignment to level.Tiles, so an exception from
// them keeps the old maze. The tiler is learned while the level still holds its old tiles.
int TScriptGame::SetText(int index, const std::string& text) {
  TLevel& level = Rom().Level(CheckedLevel(index));
  const TMazeClasses classes = TMazeText::Parse(text);
  const std::optional<TWallTiler> tiler = TGameTiler::Learn(Rom());
  if (!tiler) throw EKorvixError("\"" + RomPath() + "\": " + TGameTiler::kMissingClasses);
  const TWallTiler::TTiling tiling = tiler->Tile(classes);
  level.Tiles = tiling.Tiles;
  Rom().SetChanged(true);
  return tiling.Guesses;
}

TMazeGeneratorOptions TScriptGame::GeneratorDefaults() const {
  return TLevelGenerator(Rom()).DefaultOptions();
}

int TScriptGame::Generate(int index, const TMazeGeneratorOptions& options) {
  CheckedLevel(index);
  const TLevelGenerator generator(Rom());
  if (const std::optional<std::string> refusal = generator.Refusal()) {
    throw EKorvixError("\"" + RomPath() + "\": " + *refusal);
  }
  const TGenerateResult result = generator.Generate(index, options);
  if (!result.Ok()) throw EKorvixError("\"" + RomPath() + "\": " + result.Error);
  // Each maze is stored under the level number it carries, not under index. The count returned is
  // that of the last maze in the result.
  int attempts = 0;
  for (const TGeneratedMaze& maze : result.Mazes) {
    Rom().Level(maze.Level).Tiles = maze.Tiles;
    attempts = maze.Attempts;
  }
  Rom().SetChanged(true);
  return attempts;
}

void TScriptGame::GenerateAll(const TMazeGeneratorOptions& options) {
  const TLevelGenerator generator(Rom());
  if (const std::optional<std::string> refusal = generator.Refusal()) {
    throw EKorvixError("\"" + RomPath() + "\": " + *refusal);
  }
  // The mazes are gathered in result and copied into the game only after Ok(), so a failed run
  // changes no level.
  const TGenerateResult result = generator.GenerateAll(options);
  if (!result.Ok()) throw EKorvixError("\"" + RomPath() + "\": " + result.Error);
  for (const TGeneratedMaze& maze : result.Mazes) Rom().Level(maze.Level).Tiles = maze.Tiles;
  Rom().SetChanged(true);
}

std::vector<int> TScriptGame::LevelPalette(int index) const {
  CheckedLevel(index);
  const std::array<uint8_t, 4> own = Rom().LevelOwnSubPalette(index);
  return {own.begin(), own.end()};
}

void TScriptGame::SetLevelPalette(int index, const std::vector<int>& colours) {
  CheckedLevel(index);
  CheckSubPalette(colours, "The palette of level index " + std::to_string(index));
  // The palette entries belong to the selected level, hence the detour through WithLevel. They are
  // written to the image while index is still selected, and the tiles are refreshed from the new
  // colours.
  WithLevel(index, [&](TROMData& rom) {
    for (int i = 0; i < kSubPaletteSize; ++i) {
      rom.SetLevelPaletteEntry(0, i, static_cast<uint8_t>(colours[i]));
    }
    rom.WriteLevelPalette();
    rom.RefreshTiles();
    return 0;
  });
  Rom().SetChanged(true);
}

std::vector<std::vector<int>> TScriptGame::SharedPalettes() const {
  std::vector<std::vector<int>> palettes;
  // Starts at 1 because sub-palette 0 is the level's own. Element 0 of the list is therefore
  // sub-palette 1, and SetSharedPalettes undoes the shift with pal - 1.
  for (int pal = 1; pal < kSubPalettes; ++pal) {
    std::vector<int>& colours = palettes.emplace_back();
    for (int i = 0; i < kSubPaletteSize; ++i) colours.push_back(Rom().LevelPaletteEntry(pal, i));
  }
  return palettes;
}

void TScriptGame::SetSharedPalettes(const std::vector<std::vector<int>>& palettes) {
  CheckPalettes(palettes, kSubPalettes - 1, "The shared palettes: sub-palette");
  TROMData& rom = Rom();
  for (int pal = 1; pal < kSubPalettes; ++pal) {
    for (int i = 0; i < kSubPaletteSize; ++i) {
      rom.SetLevelPaletteEntry(pal, i, static_cast<uint8_t>(palettes[pal - 1][i]));
    }
  }
  // The entries set above reach the image only through this call; SetTitlePalette ends the same
  // way with its own write.
  rom.WriteLevelPalette();
  rom.SetChanged(true);
}

std::vector<std::vector<int>> TScriptGame::TitlePalette() const {
  std::vector<std::vector<int>> palettes;
  for (int pal = 0; pal < kSubPalettes; ++pal) {
    std::vector<int>& colours = palettes.emplace_back();
    for (int i = 0; i < kSubPaletteSize; ++i) colours.push_back(Rom().TitlePaletteEntry(pal, i));
  }
  return palettes;
}

void TScriptGame::SetTitlePalette(const std::vector<std::vector<int>>& palettes) {
  CheckPalettes(palettes, kSubPalettes, "The title palette: sub-palette");
  TROMData& rom = Rom();
  for (int pal = 0; pal < kSubPalettes; ++pal) {
    for (int i = 0; i < kSubPaletteSize; ++i) {
      rom.SetTitlePaletteEntry(pal, i, static_cast<uint8_t>(palettes[pal][i]));
    }
  }
  rom.WriteTitlePalette();
  rom.SetChanged(true);
}

void TScriptGame::SetStart(int x, int y) {
  // The range korvix-cli set --start takes: the marker inside the maze.
  CheckRange(x, 0, TLevelRenderer::kMazeWidth - 1, "Start X");
  CheckRange(y, 0, TLevelRenderer::kMazeHeight - 1, "Start Y");
  Rom().SetStartPosition({x, y});
  Rom().SetChanged(true);
}

void TScriptGame::SetLives(int lives) {
  CheckRange(lives, 1, 9, "Starting lives");
  Rom().SetStartingLives(lives);
  Rom().SetChanged(true);
}

void TScriptGame::SetStartStage(int stage) {
  CheckRange(stage, 1, 32, "Starting stage");
  Rom().SetStartStage(stage);
  Rom().SetChanged(true);
}

std::string TScriptGame::Score() const {
  std::string digits;
  for (int digit = 0; digit < 6; ++digit) {
    // The remainder keeps each place to a single character: a stored digit of 12 would appear as
    // 2.
    digits += static_cast<char>('0' + Rom().ScoreDigit(digit) % 10);
  }
  return digits;
}

// Leading zeros are required: "1200" is refused, while "001200" stores 0, 0, 1, 2, 0, 0.
void TScriptGame::SetScore(const std::string& digits) {
  if (digits.size() != 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
    throw ERangeError("The starting score \"" + digits + "\" is not six decimal digits.");
  }
  for (int digit = 0; digit < 6; ++digit) Rom().SetScoreDigit(digit, digits[digit] - '0');
  Rom().SetChanged(true);
}

TMazeReport TScriptGame::Check() const {
  const TMazeChecker checker(TMazeChecker::ClassesOf(Rom()));
  return checker.Check(Rom());
}

std::vector<uint8_t> TScriptGame::RenderPng(int index, int scale, bool grid, bool showStart) {
  CheckedLevel(index);
  CheckRange(scale, 1, kMaxScale, "Scale");
  // The gridline and icon colours come from the user's view preferences; scale, grid and start
  // marker come from the caller.
  const TProgramEnvironment::TViewPreferences view = environment_.ViewPreferences();
  TMazePictureStyle style;
  style.Scale = scale;
  style.Grid = grid;
  style.ShowStart = showStart;
  style.GridColour = view.Gridline;
  style.IconTrans = view.IconTrans;
  style.IconOpaque = view.IconOpaque;
  std::vector<uint8_t> png = WithLevel(
      index, [&](TROMData& rom) { return TPngWriter::Encode(ComposeMazePicture(rom, style)); });
  // An empty result is how a failed encoding shows itself, and it becomes an exception here so
  // that scripts never receive an empty picture.
  if (png.empty())
    throw EKorvixError("The picture of level index " + std::to_string(index) +
                       " could not be encoded as PNG.");
  return png;
}

std::vector<uint8_t> TScriptGame::PackedBytes() const {
  TWrittenImage written = Rom().WriteOut();
  if (!written.Fits()) {
    throw ERangeError("\"" + RomPath() + "\": the mazes do not fit into the free space of \"" +
                      DataFilePath() + "\": " + std::to_string(written.Space.Missing) +
                      " bytes missing.");
  }
  // A member of a local object is not moved implicitly on return, so without std::move the whole
  // image would be copied.
  return std::move(written.Bytes);
}

std::string TScriptGame::Save(const std::string& path, bool force, bool makeBackup) {
  // This comes first and does not look at force, so a refusal set by RefuseSaving cannot be
  // overridden by a script.
  if (!saveRefusal_.empty()) throw EKorvixError(saveRefusal_);
  const std::string target = path.empty() ? RomPath() : path;
  const TEditorConfig& settings = environment_.Preferences().Settings();
  if (!force && settings.MazeErrorSaveWarning()) {
    // The editor asks before saving mazes with errors; a script is refused instead.
    // Mazes that do not fit are the save's own refusal below.
    const TMazeReport report = Check();
    const TMazeFinding* first = nullptr;
    // Levels are counted by watching f.Level change, which needs the findings of one level to
    // stand together: errors in levels 3, 3, 5 count as 2, but the order 3, 5, 3 would count as 3.
    int levels = 0;
    int lastLevel = -1;
    for (const TMazeFinding& f : report.Findings) {
      if (f.Severity != TSeverity::Error || f.Kind == TFindingKind::NoRoom) continue;
      if (!first) first = &f;
      if (f.Level != lastLevel) ++levels;
      lastLevel = f.Level;
    }
    if (first) {
      throw EKorvixError("\"" + target + "\" was not saved: " + std::to_string(levels) +
                         (levels == 1 ? " level has errors" : " levels have errors") +
                         " (save(force=True) saves anyway). " + TFindingText::Line(*first));
    }
  }
  std::string backup;
  std::error_code error;
  // A backup is made only when the save would replace the ROM's own file and that file is still on
  // disk. It must precede SaveTo, which overwrites the contents being kept.
  if (makeBackup && settings.Backup() && SameFile(target, RomPath()) &&
      std::filesystem::is_regular_file(RomPath(), error)) {
    const std::string folder = environment_.Folders().BackupsFolder();
    environment_.Folders().Prepare(folder);
    backup = TBackupWriter::MakeBackup(RomPath(), folder);
  }
  session_.SaveTo(target);
  // Saving under another name leaves the changed flag and savedState_ alone, so Modified goes on
  // comparing with the earlier state.
  if (SameFile(target, RomPath())) {
    Rom().SetChanged(false);
    savedState_ = Rom().Snapshot();
  }
  return backup;
}

// Compares contents instead of reading the changed flag: a tile set to another value and then set
// back sets the flag, yet the game counts as unmodified here.
bool TScriptGame::Modified() const {
  return !SameGame(savedState_, Rom().Snapshot());
}

}  // namespace korvix
