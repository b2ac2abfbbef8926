// The maze checks on the 255 levels of the large game: every check of every level,
// with and without the packer's dry run of the free space. Beside them the floor of
// any check that looks at every cell: counting the pellets of the 255 mazes.
#include <array>
#include <memory>

#include <benchmark/benchmark.h>

#include "benchmarks.h"
#include "check/maze_checker.h"
#include "large_game.h"
#include "model/rom_data.h"
#include "ratio_reporter.h"

namespace korvix::bench {
namespace {

// Classes like the demo cartridge's: blank path, pellets, power pellets, a door and
// tunnel gates; the worst-case mazes hold every tile, so every class occurs.
TTileClasses DemoLikeClasses() {
  std::array<uint8_t, TTileClasses::kTableSize> table{};
  table[0] = 1;
  table[3] = 2;
  table[4] = 3;
  table[7] = 5;
  table[8] = 5;
  table[9] = 4;
  return TTileClasses::FromTable(table, 0);
}

std::unique_ptr<TROMData> LargeGame() {
  return std::make_unique<TROMData>(TLargeGame::Image(), TLargeGame::DataFileText());
}

void CheckAll(benchmark::State& state) {
  const auto rom = LargeGame();
  const TMazeChecker checker(DemoLikeClasses());
  for (auto _ : state) {
    TMazeReport report = checker.Check(*rom);
    benchmark::DoNotOptimize(report.Findings.data());
  }
  state.counters["levels"] = rom->LevelCount();
}

void CheckMazesOnly(benchmark::State& state) {
  const auto rom = LargeGame();
  const TMazeChecker checker(DemoLikeClasses());
  TMazeCheckInput input = TMazeChecker::InputOf(*rom);
  input.Space.reset();
  for (auto _ : state) {
    TMazeReport report = checker.Check(input);
    benchmark::DoNotOptimize(report.Findings.data());
  }
}

void PelletCountFloor(benchmark::State& state) {
  const auto rom = LargeGame();
  for (auto _ : state) {
    int pellets = 0;
    for (int i = 0; i < rom->LevelCount(); ++i) pellets += rom->Level(i).PelletCount();
    benchmark::DoNotOptimize(pellets);
  }
}

void PackingSpaceFloor(benchmark::State& state) {
  const auto rom = LargeGame();
  for (auto _ : state) {
    TPackingSpace space = rom->PackingSpace();
    benchmark::DoNotOptimize(space.Missing);
  }
}

}  // namespace

void RegisterCheckBenchmarks() {
  benchmark::RegisterBenchmark("CheckMazes/255", CheckAll)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("CheckMazes/255/MazesOnly", CheckMazesOnly)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Floor/PelletCount/255", PelletCountFloor)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Floor/PackingSpace/255", PackingSpaceFloor)
      ->Unit(benchmark::kMicrosecond);
  CompareWithFloor({"CheckMazes/255/MazesOnly", "Floor/PelletCount/255", "Maze checks of 255 mazes",
                    "pellet count of 255 mazes"});
  CompareWithFloor({"CheckMazes/255", "Floor/PackingSpace/255",
                    "Maze checks of 255 mazes and the free space", "packer's dry run alone"});
}

}  // namespace korvix::bench
