// Play-testing on the emulator core: frames run headless through the helper process,
// the time from the Play Test command to the first frame of the level (packing
// included), and the helper's CPU time for one second of play at 60 frames a second.
// Each beside the same work done by the core inside this process, without a helper.
#include <time.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "benchmarks.h"
#include "console/console_client.h"
#include "console/level_boot.h"
#include "console/libretro_host.h"
#include "console/play_copy.h"
#include "model/rom_data.h"
#include "ratio_reporter.h"
#include "rom/atomic_write.h"

namespace korvix::bench {
namespace {

const std::string kHelper = KORVIX_BENCH_CONSOLE_HELPER;
const std::string kCore = KORVIX_BENCH_NES_CORE;
const std::string kRoutine = KORVIX_BENCH_RESOURCES "/palhack.bin";
const std::string kPalette = KORVIX_BENCH_RESOURCES "/Palettes/Korvix Composite.pal";

std::unique_ptr<TROMData> OpenDemo() {
  auto game = std::make_unique<TROMData>(DemoROMPath(), DemoDataFilePath());
  game->LoadPaletteFile(kPalette);
  game->InstallPaletteHack(kRoutine);
  game->SelectLevel(0);
  return game;
}

TConsoleSetup Setup(const TROMData& game) {
  TConsoleSetup setup;
  setup.CoreFileName = kCore;
  setup.Palette = TPlayCopy::Colours(game);
  return setup;
}

bool CoreThere(benchmark::State& state) {
  if (std::filesystem::exists(kCore)) return true;
  state.SkipWithError(("no core at " + kCore).c_str());
  return false;
}

// CPU seconds (user + system) the process has used so far, from /proc.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

constexpr int kBatch = 60;

void HelperFrames(benchmark::State& state) {
  if (!DemoBuilt(state) || !CoreThere(state)) return;
  auto game = OpenDemo();
  TConsoleClient client(kHelper);
  client.Open(Setup(*game), TPlayCopy::Make(*game, 0, {}).ROM);
  TLevelBoot::Run(client);
  for (auto _ : state) benchmark::DoNotOptimize(client.Run(kBatch, TJoypad()).Number);
  state.SetItemsProcessed(state.iterations() * kBatch);
}

// The core loaded in this process, as the helper loads it, in the game's colours: the
// floor of the helper's rows.
std::unique_ptr<TLibretroHost> InProcessHost(const TROMData& game) {
  const std::string system = ScratchFile("core-system");
  std::filesystem::create_directories(system);
  auto host = std::make_unique<TLibretroHost>(kCore, system);
  host->SetCustomPalette(TPlayCopy::Colours(game));
  return host;
}

// What F9 waits for: the copy packed with the routine, loaded by the helper and booted
// to the level.
void PackLoadAndBoot(TConsoleClient& client, const TROMData& game,
                     const std::vector<uint8_t>& routine) {
  const TPlayCopy copy = TPlayCopy::Make(game, 0, routine);
  client.Open(Setup(game), copy.ROM);
  benchmark::DoNotOptimize(TLevelBoot::Run(client).Number);
}

void CoreFramesInProcess(benchmark::State& state) {
  if (!DemoBuilt(state) || !CoreThere(state)) return;
  auto game = OpenDemo();
  const std::unique_ptr<TLibretroHost> host = InProcessHost(*game);
  host->LoadGame(TPlayCopy::Make(*game, 0, {}).ROM);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) host->RunFrame(TJoypad());
    benchmark::DoNotOptimize(host->Frame().Bits());
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

// F9 with the helper already running (every Play Test after the first, and F5): pack,
// load, boot to the level.
void FirstFrameWarm(benchmark::State& state) {
  if (!DemoBuilt(state) || !CoreThere(state)) return;
  auto game = OpenDemo();
  const std::vector<uint8_t> routine = ReadWholeFile(kRoutine);
  TConsoleClient client(kHelper);
  client.SetReplyTimeout(10000);
  for (auto _ : state) PackLoadAndBoot(client, *game, routine);
}

// The first F9 of a session: the helper started, the core opened, then as above.
void FirstFrameCold(benchmark::State& state) {
  if (!DemoBuilt(state) || !CoreThere(state)) return;
  auto game = OpenDemo();
  const std::vector<uint8_t> routine = ReadWholeFile(kRoutine);
  for (auto _ : state) {
    TConsoleClient client(kHelper);
    client.SetReplyTimeout(10000);
    PackLoadAndBoot(client, *game, routine);
    state.PauseTiming();  // ending the helper is not part of the wait
    client.Stop();
    state.ResumeTiming();
  }
}

void LoadAndBootInProcess(benchmark::State& state) {
  if (!DemoBuilt(state) || !CoreThere(state)) return;
  auto game = OpenDemo();
  const std::unique_ptr<TLibretroHost> host = InProcessHost(*game);
  const std::vector<uint8_t> rom = TPlayCopy::Make(*game, 0, {}).ROM;
  TJoypad start;
  start.Set(TJoypad::Start, true);
  for (auto _ : state) {
    host->LoadGame(rom);
    for (int f = 0; f < TLevelBoot::kFrames; ++f) {
      const bool held =
          f >= TLevelBoot::kIdleFrames && f < TLevelBoot::kIdleFrames + TLevelBoot::kStartFrames;
      host->RunFrame(held ? start : TJoypad());
    }
    benchmark::DoNotOptimize(host->Frame().Bits());
  }
}

// One second of play as the window runs it: 60 requests of one frame each. The time
// reported is the helper's CPU time, not the wall time.
void HelperCpuPerSecond(benchmark::State& state) {
  if (!DemoBuilt(state) || !CoreThere(state)) return;
  auto game = OpenDemo();
  TConsoleClient client(kHelper);
  client.Open(Setup(*game), TPlayCopy::Make(*game, 0, {}).ROM);
  TLevelBoot::Run(client);
  for (auto _ : state) {
    const double before = ProcessCpuSeconds(client.HelperProcess());
    for (int i = 0; i < 60; ++i) client.Run(1, TJoypad(), true);
    state.SetIterationTime(ProcessCpuSeconds(client.HelperProcess()) - before);
  }
}

void CoreCpuPerSecondInProcess(benchmark::State& state) {
  if (!DemoBuilt(state) || !CoreThere(state)) return;
  auto game = OpenDemo();
  const std::unique_ptr<TLibretroHost> host = InProcessHost(*game);
  host->LoadGame(TPlayCopy::Make(*game, 0, {}).ROM);
  for (auto _ : state) {
    const double before = ThreadCpuSeconds();
    for (int i = 0; i < 60; ++i) host->RunFrame(TJoypad());
    state.SetIterationTime(ThreadCpuSeconds() - before);
  }
}

}  // namespace

void RegisterPlayBenchmarks() {
  // Frames a second in wall time: the helper's work is not the client's CPU time, and
  // the floor is measured alike.
  benchmark::RegisterBenchmark("Play/HelperFrames", HelperFrames)->UseRealTime();
  benchmark::RegisterBenchmark("Floor/CoreFramesInProcess", CoreFramesInProcess)->UseRealTime();
  benchmark::RegisterBenchmark("Play/FirstFrameWarm", FirstFrameWarm)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Play/FirstFrameCold", FirstFrameCold)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Floor/LoadAndBootInProcess", LoadAndBootInProcess)
      ->Unit(benchmark::kMillisecond);
  // CPU time is sampled in clock ticks: a few iterations of one second of play each.
  benchmark::RegisterBenchmark("Play/HelperCpuPerSecond", HelperCpuPerSecond)
      ->UseManualTime()
      ->Iterations(20)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Floor/CoreCpuPerSecondInProcess", CoreCpuPerSecondInProcess)
      ->UseManualTime()
      ->Iterations(20)
      ->Unit(benchmark::kMillisecond);
  CompareWithFloor({"Play/HelperFrames", "Floor/CoreFramesInProcess",
                    "60 frames headless through the helper", "the core in-process"});
  CompareWithFloor({"Play/FirstFrameWarm", "Floor/LoadAndBootInProcess",
                    "Play Test to the level's first frame, helper running",
                    "load + boot in-process"});
  CompareWithFloor({"Play/FirstFrameCold", "Floor/LoadAndBootInProcess",
                    "Play Test to the level's first frame, helper started",
                    "load + boot in-process"});
  CompareWithFloor({"Play/HelperCpuPerSecond", "Floor/CoreCpuPerSecondInProcess",
                    "helper CPU time per second of play (60 frames with sound)",
                    "the core's CPU time in-process"});
}

}  // namespace korvix::bench
