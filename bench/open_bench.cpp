// Opening a game: the ROM file loaded, the data file read, every maze decoded, the
// start position and the title palette read; beside it, reading the two files.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "benchmarks.h"
#include "model/rom_data.h"
#include "ratio_reporter.h"

namespace korvix::bench {
namespace {

void Open(benchmark::State& state, const std::string& rom, const std::string& dataFile) {
  // Building and destroying the game both fall inside the timed loop, since the object lives for
  // one iteration.
  for (auto _ : state) {
    auto game = std::make_unique<TROMData>(rom, dataFile);
    benchmark::DoNotOptimize(game.get());
  }
}

void ReadFloor(benchmark::State& state, const std::string& rom, const std::string& dataFile) {
  // The buffers are sized before timing starts, because ReadFileBytes fills a vector only up to
  // its present size; an empty one would read nothing.
  std::vector<uint8_t> romBytes(std::filesystem::file_size(rom));
  std::vector<uint8_t> dataBytes(std::filesystem::file_size(dataFile));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadFileBytes(rom, romBytes));
    benchmark::DoNotOptimize(ReadFileBytes(dataFile, dataBytes));
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterOpenBenchmarks() {
  benchmark::RegisterBenchmark("Open/Demo", [](benchmark::State& state) {
    if (DemoBuilt(state)) Open(state, DemoROMPath(), DemoDataFilePath());
  });
  benchmark::RegisterBenchmark("Floor/ReadDemoFiles", [](benchmark::State& state) {
    // Without this check file_size would throw for a missing demo file.
    if (DemoBuilt(state)) ReadFloor(state, DemoROMPath(), DemoDataFilePath());
  });
  benchmark::RegisterBenchmark("Open/Large", [](benchmark::State& state) {
    // The paths are asked for here, not at registration, so the large game is written when a
    // benchmark first needs it, before the timed loop begins.
    Open(state, LargeROMPath(), LargeDataFilePath());
  });
  benchmark::RegisterBenchmark("Floor/ReadLargeFiles", [](benchmark::State& state) {
    ReadFloor(state, LargeROMPath(), LargeDataFilePath());
  });
  // The first two strings must equal the registered names: the reporter looks times up by them and
  // leaves the row out when one has none.
  CompareWithFloor({"Open/Demo", "Floor/ReadDemoFiles", "Open demo cartridge (8 levels)",
                    "read ROM + data file"});
  CompareWithFloor({"Open/Large", "Floor/ReadLargeFiles", "Open 4 MiB image (255 levels)",
                    "read ROM + data file"});
}

}  // namespace korvix::bench
