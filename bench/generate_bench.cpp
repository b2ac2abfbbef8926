// The maze generator: new mazes with the default options, one after another, beside
// the cost of checking one maze (the checks every generated maze passes before it is
// returned). Goal: at least 1000 mazes a second.
#include <array>
#include <optional>

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "benchmarks.h"
#include "check/maze_grid_check.h"
#include "check/tile_classes.h"
#include "generate/level_generator.h"
#include "generate/maze_generator.h"
#include "model/rom_data.h"
#include "ratio_reporter.h"

namespace korvix::bench {
namespace {

constexpr int kStart = 15 * kLevelColumns + 11;  // the demo's start cell

TMazeGenerator::TClassGrid WallBase() {
  TMazeGenerator::TClassGrid base;
  base.fill(TTileClass::Wall);
  for (int row = 0; row < kLevelRows; ++row) base[row * kLevelColumns] = TTileClass::Path;
  return base;
}

// The classes as their own tile numbers.
TTileClasses Identity() {
  std::array<uint8_t, TTileClasses::kTableSize> table{};
  for (int i = 0; i <= static_cast<int>(TTileClass::Tunnel); ++i)
    table[i] = static_cast<uint8_t>(i);
  return TTileClasses::FromTable(table, 0);
}

void GenerateMazes(benchmark::State& state) {
  TMazeGeneratorOptions options;
  const TMazeGenerator::TClassGrid base = WallBase();
  uint64_t seed = 0;
  int64_t attempts = 0;
  for (auto _ : state) {
    options.Seed = ++seed;
    const TMazeGenerator generator(options, base, kStart);
    std::optional<TMazeGenerator::TClassGrid> maze;
    for (int attempt = 0; !maze; ++attempt, ++attempts) maze = generator.Attempt(attempt);
    benchmark::DoNotOptimize(maze->data());
  }
  state.counters["mazes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["attempts/maze"] =
      static_cast<double>(attempts) / static_cast<double>(state.iterations());
}

// A maze for level 1 of the demo as korvix-cli generate makes it: the classes, the
// game's tiles, the checks and the packer's dry run with the other levels.
void GenerateDemoLevel(benchmark::State& state) {
  if (!DemoBuilt(state)) return;
  const TROMData rom(DemoROMPath(), DemoDataFilePath());
  const TLevelGenerator generator(rom);
  TMazeGeneratorOptions options = generator.DefaultOptions();
  for (auto _ : state) {
    ++options.Seed;
    TGenerateResult result = generator.Generate(0, options);
    if (!result.Ok()) state.SkipWithError(result.Error.c_str());
    benchmark::DoNotOptimize(result.Mazes.data());
  }
  state.counters["mazes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void CheckOneMazeFloor(benchmark::State& state) {
  TMazeGeneratorOptions options;
  const TMazeGenerator generator(options, WallBase(), kStart);
  std::optional<TMazeGenerator::TClassGrid> maze;
  for (int attempt = 0; !maze; ++attempt) maze = generator.Attempt(attempt);
  std::array<uint8_t, kLevelCells> tiles{};
  for (int c = 0; c < kLevelCells; ++c) tiles[c] = static_cast<uint8_t>((*maze)[c]);
  const TTileClasses classes = Identity();
  for (auto _ : state) {
    std::vector<TMazeFinding> findings;
    std::vector<TSkippedCheck> notRun;
    TMazeGridCheck::Run(tiles, classes, kStart, 0, findings, notRun);
    benchmark::DoNotOptimize(findings.data());
  }
}

}  // namespace

void RegisterGenerateBenchmarks() {
  benchmark::RegisterBenchmark("GenerateMaze", GenerateMazes)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("GenerateMaze/DemoLevel", GenerateDemoLevel)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Floor/CheckOneMaze", CheckOneMazeFloor)
      ->Unit(benchmark::kMicrosecond);
  CompareWithFloor({"GenerateMaze", "Floor/CheckOneMaze", "Generate one maze (default options)",
                    "the maze checks of one maze"});
  CompareWithFloor({"GenerateMaze/DemoLevel", "Floor/CheckOneMaze",
                    "Generate, tile, check and fit one demo maze", "the maze checks of one maze"});
}

}  // namespace korvix::bench
