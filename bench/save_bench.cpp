// Saving a game: every maze packed and placed, then the image written to a file in
// the temporary folder; beside them a memcpy of the image, and a plain write of as
// many bytes with and without a flush to the disk.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "benchmarks.h"
#include "large_game.h"
#include "model/rom_data.h"
#include "ratio_reporter.h"

namespace korvix::bench {
namespace {

// One value carries both parts of a game, so a single function pointer is enough to hand a
// benchmark its input. The floors take only Image from it.
struct TGameBytes {
  std::vector<uint8_t> Image;
  std::string DataFileText;
};

TGameBytes SmallGame() {
  const fixtures::TGameFixture f = TLargeGame::SmallFixture(8);
  return {f.Image(), f.DataFileText()};
}

TGameBytes LargeGame() {
  return {TLargeGame::Image(), TLargeGame::DataFileText()};
}

// Level 0 is selected here, ahead of the timed loop, so that this work does not count towards
// packing or saving. PackLevels passes an empty fileName because it writes no file.
std::unique_ptr<TROMData> OpenGame(const TGameBytes& game, const std::string& fileName) {
  auto rom = std::make_unique<TROMData>(game.Image, game.DataFileText, fileName);
  rom->SelectLevel(0);
  return rom;
}

// The game is made and opened once per run, outside the timing. All iterations then share one
// TROMData, so from the second one on the packer starts from what the previous pass left behind.
void PackLevels(benchmark::State& state, TGameBytes (*make)()) {
  const std::unique_ptr<TROMData> rom = OpenGame(make(), {});
  for (auto _ : state) {
    if (!rom->PackLevels()) {
      // SkipWithError only marks the run as failed and does not leave the loop, so the break has
      // to follow it.
      state.SkipWithError("the mazes found no room");
      break;
    }
  }
}

void Save(benchmark::State& state, TGameBytes (*make)(), const std::string& name) {
  const std::unique_ptr<TROMData> rom = OpenGame(make(), ScratchFile(name));
  for (auto _ : state) {
    if (!rom->Save()) {
      state.SkipWithError("the game could not be saved");
      break;
    }
  }
  // Iterations times file size gives the library the total for its bytes-per-second column. For
  // example, 100 saves of a 40,976-byte file count as 4,097,600 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rom->FileSize()));
}

// Both buffers exist before the loop, so allocating and zeroing them is not timed. DoNotOptimize
// and ClobberMemory make the compiler treat the copied bytes as used; without them it could drop
// the memcpy as dead code.
void MemcpyFloor(benchmark::State& state, TGameBytes (*make)()) {
  const std::vector<uint8_t> from = make().Image;
  std::vector<uint8_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

void WriteFloor(benchmark::State& state, TGameBytes (*make)(), const std::string& name) {
  const std::vector<uint8_t> bytes = make().Image;
  const std::string path = ScratchFile(name);
  for (auto _ : state) WriteFileBytes(path, bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The cheapest write that survives a crash: the same, then flushed to the disk.
void SyncedWriteFloor(benchmark::State& state, TGameBytes (*make)(), const std::string& name) {
  const std::vector<uint8_t> bytes = make().Image;
  const std::string path = ScratchFile(name);
  // The third argument asks for the flush and is the one difference from WriteFloor, so the gap
  // between the two results is the price of reaching the disk.
  for (auto _ : state) WriteFileBytes(path, bytes, true);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void Register(const char* name, void (*fn)(benchmark::State&, TGameBytes (*)()),
              TGameBytes (*make)()) {
  benchmark::RegisterBenchmark(name, fn, make);
}

// Overload for the benchmarks that touch a file. UseRealTime makes the library choose its
// iteration count and rates by wall time; by CPU time, a run that mostly waits for the disk would
// look almost free and repeat far too often. The library stores its own copy of file, so the
// caller's temporary string may end with the call.
void Register(const char* name, void (*fn)(benchmark::State&, TGameBytes (*)(), const std::string&),
              TGameBytes (*make)(), const std::string& file) {
  benchmark::RegisterBenchmark(name, fn, make, file)->UseRealTime();
}

}  // namespace

// Each benchmark that writes has a scratch name of its own, so none overwrites the file of
// another. The pairs below refer to benchmarks by name, so renaming one means changing its pairs
// too.
void RegisterSaveBenchmarks() {
  Register("PackLevels/8", PackLevels, SmallGame);
  Register("Floor/MemcpyImage/8", MemcpyFloor, SmallGame);
  Register("PackLevels/255", PackLevels, LargeGame);
  Register("Floor/MemcpyImage/255", MemcpyFloor, LargeGame);
  Register("Save/8", Save, SmallGame, "save-8.nes");
  Register("Floor/SyncedWrite/8", SyncedWriteFloor, SmallGame, "synced-8.nes");
  Register("Floor/WriteFile/8", WriteFloor, SmallGame, "floor-8.nes");
  Register("Save/255", Save, LargeGame, "save-255.nes");
  Register("Floor/SyncedWrite/255", SyncedWriteFloor, LargeGame, "synced-255.nes");
  Register("Floor/WriteFile/255", WriteFloor, LargeGame, "floor-255.nes");
  CompareWithFloor({"PackLevels/8", "Floor/MemcpyImage/8", "PackLevels, 8 worst-case mazes",
                    "memcpy of the 40 KB image"});
  CompareWithFloor({"PackLevels/255", "Floor/MemcpyImage/255", "PackLevels, 255 worst-case mazes",
                    "memcpy of the 4 MiB image"});
  CompareWithFloor({"Save/8", "Floor/WriteFile/8", "Save to /tmp, 8 mazes (40 KB)",
                    "write(2) of 40 KB to /tmp"});
  // The same Save time is set against a second floor. With a Save of 6 ms, a plain write of 1 ms
  // and a flushed one of 5 ms, the ratios would be 6 and 1.2.
  CompareWithFloor({"Save/8", "Floor/SyncedWrite/8", "", "write(2) + fsync of 40 KB"});
  CompareWithFloor({"Save/255", "Floor/WriteFile/255", "Save to /tmp, 255 mazes (4 MiB)",
                    "write(2) of 4 MiB to /tmp"});
  CompareWithFloor({"Save/255", "Floor/SyncedWrite/255", "", "write(2) + fsync of 4 MiB"});
}

}  // namespace korvix::bench
