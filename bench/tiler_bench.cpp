// The wall tiler: learning from every maze of a 255-level game, beside one pass over
// its cells (each cell's class looked up and summed); tiling one whole maze from its
// classes, beside a memcpy of its 594 cells.
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "benchmarks.h"
#include "check/game_tiler.h"
#include "check/maze_checker.h"
#include "large_game.h"
#include "model/rom_data.h"
#include "ratio_reporter.h"

namespace korvix::bench {
namespace {

constexpr int kLevels = TLargeGame::kLevels;

// 255 levels of the demo's own mazes, each with one pellet walled in at a place of its
// own, so that the game is as large as a ROM gets and its mazes differ.
struct TDemoGame {
  std::vector<TWallTiler::TCells> Mazes;
  std::array<TTileClass, 256> Classes{};
};

std::unique_ptr<TDemoGame> DemoGame(benchmark::State& state) {
  if (!DemoBuilt(state)) return nullptr;
  const TROMData rom(DemoROMPath(), DemoDataFilePath());
  auto game = std::make_unique<TDemoGame>();
  game->Classes = TMazeChecker::ClassesOf(rom).Table();
  for (int i = 0; i < kLevels; ++i) {
    TWallTiler::TCells cells = rom.Level(i % rom.LevelCount()).Tiles;
    int pellets = 0;
    for (uint8_t& cell : cells) {
      if (cell == 3 && pellets++ == i / rom.LevelCount()) cell = 17;
    }
    game->Mazes.push_back(cells);
  }
  return game;
}

void Learn(benchmark::State& state) {
  const auto game = DemoGame(state);
  if (!game) return;
  for (auto _ : state) {
    TWallTiler tiler = TWallTiler::Learn(game->Mazes, game->Classes);
    benchmark::DoNotOptimize(tiler.Figures().Rules);
  }
  state.counters["rules"] = TWallTiler::Learn(game->Mazes, game->Classes).Figures().Rules;
}

void PassOverCellsFloor(benchmark::State& state) {
  const auto game = DemoGame(state);
  if (!game) return;
  for (auto _ : state) {
    int sum = 0;
    for (const TWallTiler::TCells& cells : game->Mazes) {
      for (uint8_t cell : cells) sum += static_cast<int>(game->Classes[cell]);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void TileMaze(benchmark::State& state) {
  const auto game = DemoGame(state);
  if (!game) return;
  const TWallTiler tiler = TWallTiler::Learn(game->Mazes, game->Classes);
  const TMazeClasses classes = tiler.ClassesOf(game->Mazes[2]);
  for (auto _ : state) {
    TWallTiler::TTiling tiling = tiler.Tile(classes);
    benchmark::DoNotOptimize(tiling.Tiles.data());
  }
}

void MazeMemcpyFloor(benchmark::State& state) {
  const auto game = DemoGame(state);
  if (!game) return;
  TWallTiler::TCells to{};
  for (auto _ : state) {
    std::memcpy(to.data(), game->Mazes[2].data(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterTilerBenchmarks() {
  benchmark::RegisterBenchmark("Tiler/Learn/255", Learn)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Floor/PassOverCells/255", PassOverCellsFloor)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Tiler/TileMaze", TileMaze)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Floor/MazeMemcpy", MazeMemcpyFloor)->Unit(benchmark::kMicrosecond);
  CompareWithFloor({"Tiler/Learn/255", "Floor/PassOverCells/255",
                    "Wall tiler learning from 255 mazes", "a pass over their cells"});
  CompareWithFloor({"Tiler/TileMaze", "Floor/MazeMemcpy", "Tiling one maze from its classes",
                    "memcpy of its 594 cells"});
}

}  // namespace korvix::bench
