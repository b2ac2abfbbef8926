/*
 * Turns generated class layouts into tiled mazes for the levels of a game, which it only reads.
 * Both generating calls copy the levels' cells and hand them to Make, which refuses early, then
 * takes each attempt through layout, tiling, kept cells, the maze checks and a packing dry run,
 * and returns the first that passes them all. When every level is asked for, the mazes are made in
 * level order, since each accepted one is written into the shared cell list that later ones are
 * compared and measured against.
 */
#include "generate/level_generator.h"

#include <algorithm>
#include <memory>

#include "check/game_tiler.h"
#include "check/maze_checker.h"
#include "check/maze_grid_check.h"
#include "generate/maze_generator.h"
#include "model/free_space_list.h"
#include "model/level_store.h"
#include "model/maze_classes.h"
#include "model/rom_data.h"
#include "rom/byte_property_list.h"

namespace korvix {
namespace {

using TCells = std::array<uint8_t, kLevelCells>;

std::string Plural(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

TLevelGenerator::TLevelGenerator(const TROMData& rom)
    : rom_(rom), classes_(TMazeChecker::ClassesOf(rom)) {
  // Needs classes_, which the initialiser list has already filled; a tiler_ left empty here is
  // what Refusal() reports.
  tiler_ = TGameTiler::Learn(rom, classes_);
  startCell_ = TMazeGridCheck::StartCell(rom.StartPosition().X, rom.StartPosition().Y);
  mirrorColumnSum_ = rom.DataFileValues().MirrorColumnSum;
}

std::optional<std::string> TLevelGenerator::Refusal() const {
  if (!tiler_) return std::string(TGameTiler::kMissingClasses);
  return std::nullopt;
}

TMazeGeneratorOptions TLevelGenerator::DefaultOptions() const {
  TMazeGeneratorOptions options;
  options.MirrorColumnSum = mirrorColumnSum_;
  return options;
}

TGenerateResult TLevelGenerator::Generate(int level, const TMazeGeneratorOptions& options) const {
  std::vector<TCells> mazes;
  for (int i = 0; i < rom_.LevelCount(); ++i) mazes.push_back(rom_.Level(i).Tiles);
  if (level < 0 || level >= rom_.LevelCount()) {
    return {{},
            "There is no level " + std::to_string(level + 1) + "; the levels are 1 to " +
                std::to_string(rom_.LevelCount())};
  }
  return Make(level, options, mazes, false);
}

TGenerateResult TLevelGenerator::GenerateAll(const TMazeGeneratorOptions& options) const {
  std::vector<TCells> mazes;
  for (int i = 0; i < rom_.LevelCount(); ++i) mazes.push_back(rom_.Level(i).Tiles);
  TGenerateResult all;
  TMazeGeneratorOptions each = options;
  each.Keep.fill(false);
  for (int level = 0; level < rom_.LevelCount(); ++level) {
    // With seed 100, level index 3 gets 103; the unsigned sum wraps instead of overflowing.
    each.Seed = options.Seed + static_cast<uint64_t>(level);
    TGenerateResult one = Make(level, each, mazes, true);
    if (!one.Ok()) {
      all.Error = "Level " + std::to_string(level + 1) + ": " + one.Error;
      // One failed level discards the mazes already made, so the caller gets either all levels or
      // none.
      all.Mazes.clear();
      return all;
    }
    // Later levels are compared with this new maze and packed beside it, not the one it replaces.
    mazes[level] = one.Mazes.front().Tiles;
    all.Mazes.push_back(std::move(one.Mazes.front()));
  }
  // The dry runs of the earlier levels saw the old mazes after them; give each the
  // space with every new maze in place.
  TLevelList levels = LevelsOf(mazes);
  const TPackingSpace space = TLevelStore::Space(rom_.NESImage(), rom_.Layout().LevelPointers,
                                                 levels, rom_.FreeSpaceList());
  for (TGeneratedMaze& maze : all.Mazes) {
    maze.Space = space;
    // Needed covers all levels, this one included, so its own size is taken back out: Usable 1000,
    // Needed 900 and PackedSize 100 leave a room of 200.
    maze.Room = space.Usable - (space.Needed - maze.PackedSize);
  }
  return all;
}

TLevelList TLevelGenerator::LevelsOf(const std::vector<TCells>& mazes) const {
  TLevelList levels;
  for (size_t i = 0; i < mazes.size(); ++i) {
    auto copy = std::make_unique<TLevel>(static_cast<uint8_t>(i));
    copy->Tiles = mazes[i];
    copy->PackedSize = rom_.Level(static_cast<int>(i)).PackedSize;
    levels.Add(std::move(copy));
  }
  return levels;
}

TGenerateResult TLevelGenerator::Make(int level, const TMazeGeneratorOptions& options,
                                      const std::vector<TCells>& mazes, bool distinct) const {
  if (auto refusal = Refusal()) return {{}, *refusal};
  const TCells& current = mazes[level];
  TMazeGenerator::TClassGrid base;
  for (int c = 0; c < kLevelCells; ++c) base[c] = classes_.Of(current[c]);
  const TMazeGenerator generator(options, base, startCell_);
  if (auto refusal = generator.Refusal()) return {{}, *refusal};

  // The other levels as they are, this one replaced by each candidate in turn.
  TLevelList levels = LevelsOf(mazes);
  const int64_t pointers = rom_.Layout().LevelPointers;
  const TMazeChecker checker(classes_);

  std::string last =
      "no layout met the options (pellet range, longest corridor) and the cells to keep";
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::optional<TMazeGenerator::TClassGrid> grid = generator.Attempt(attempt);
    if (!grid) continue;
    TMazeClasses classes;
    for (int c = 0; c < kLevelCells; ++c) classes.SetCell(c, (*grid)[c]);
    TWallTiler::TTiling tiling = tiler_->Tile(classes);
    if (tiling.Guesses > 0) {
      last = Plural(tiling.Guesses, "wall has", "walls have") +
             " a context the tiler never saw in the game's mazes";
      continue;
    }
    TCells tiles = tiling.Tiles;
    // The tiler chose tiles anew from the classes alone, so kept cells get their exact old tiles
    // back here, before the comparison and the checks, which must see the final maze.
    for (int c = 0; c < kLevelCells; ++c) {
      if (options.Keep[c]) tiles[c] = current[c];
    }
    // Only levels before this one count, because those after it still hold mazes due to be
    // replaced; for level 0 the range is empty and find returns its end, so nothing matches.
    if (distinct &&
        std::find(mazes.begin(), mazes.begin() + level, tiles) != mazes.begin() + level) {
      last = "the maze is the same as an earlier level's";
      continue;
    }

    std::vector<TMazeFinding> findings;
    std::vector<TSkippedCheck> notRun;
    TMazeGridCheck::Run(tiles, classes_, startCell_, level, findings, notRun);
    const auto error = std::find_if(findings.begin(), findings.end(), [](const TMazeFinding& f) {
      return f.Severity == TSeverity::Error;
    });
    // A check that could not run rejects the maze just as an error does; findings of any other
    // severity let it pass.
    if (error != findings.end() || !notRun.empty()) {
      last = error != findings.end() ? error->Text : notRun.front().Reason;
      continue;
    }

    // The list is reused across attempts: only this item changes, so a rejected candidate is
    // simply overwritten by the next one.
    levels.Items(level)->Tiles = tiles;
    const TPackingSpace space =
        TLevelStore::Space(rom_.NESImage(), pointers, levels, rom_.FreeSpaceList());
    if (!space.Fits) {
      last = "the mazes do not fit into the free space with it (" +
             Plural(space.Missing, "byte", "bytes") + " missing)";
      continue;
    }

    TGeneratedMaze maze;
    maze.Level = level;
    maze.Seed = options.Seed;
    maze.Attempts = attempt + 1;
    maze.Tiles = tiles;
    maze.Figures = TMazeGridCheck::Figures(tiles, classes_, startCell_);
    maze.PackedSize = static_cast<int>(PackLevelCells(tiles).size());
    maze.Space = space;
    maze.Room = space.Usable - (space.Needed - maze.PackedSize);
    // The empty second member is Error, which makes Ok() true.
    return {{maze}, {}};
  }
  return {{},
          "No maze of seed " + std::to_string(options.Seed) + " met every rule in " +
              std::to_string(kAttempts) + " attempts (the last one failed because " + last +
              "); try another seed or other options"};
}

}  // namespace korvix
