// BPS patches of the two pairs a hack most often makes of a 4 MiB image: 2000 single
// bytes changed all over it, and a 100 KB block copied to another place. Each is
// measured beside the IPS patch of the same pair, its peer; the sizes of both are
// printed as counters. Then the delta writer's worst case near the largest files a patch
// may have: two files of 16 MiB where no byte stays in its place, so that all of
// both is indexed; beside its time, the most memory it holds at once, against the two
// files themselves.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks.h"
#include "heap_counter.h"
#include "patch/bps_reader.h"
#include "patch/bps_writer.h"
#include "patch/ips_writer.h"
#include "ratio_reporter.h"

namespace korvix::bench {
namespace {

constexpr size_t kImageSize = size_t{4} << 20;
constexpr int kChanges = 2000;
constexpr size_t kBlockSize = 100 * 1000;
constexpr size_t kIpsReach = 0xFFFFFF;

struct TImagePair {
  std::vector<uint8_t> Original;
  std::vector<uint8_t> Modified;
  int Changes = 1;
};

// Incompressible bytes, so that no match is found by chance and none comes free.
std::vector<uint8_t> RandomImage() {
  std::mt19937 random(2024);
  std::vector<uint8_t> image(kImageSize);
  for (uint8_t& byte : image) byte = uint8_t(random());
  return image;
}

const TImagePair& Scattered() {
  static const TImagePair pair = [] {
    TImagePair p{RandomImage(), {}, kChanges};
    p.Modified = p.Original;
    std::mt19937 random(77);
    std::vector<bool> changed(kImageSize, false);
    for (int n = 0; n < kChanges;) {
      const size_t at = random() % kImageSize;
      if (changed[at]) continue;
      changed[at] = true;
      p.Modified[at] ^= uint8_t(1 + random() % 255);
      ++n;
    }
    return p;
  }();
  return pair;
}

const TImagePair& CopiedBlock() {
  static const TImagePair pair = [] {
    TImagePair p{RandomImage(), {}, 1};
    p.Modified = p.Original;
    std::copy_n(p.Original.begin() + 0x081234, kBlockSize, p.Modified.begin() + 0x2F0000);
    return p;
  }();
  return pair;
}

// A random file of 16 MiB less one byte (the most an IPS patch, the peer, can cover
// whole; the BPS limit is 64 KiB more), and the same with one byte put in front: every
// byte of the modified file sits one place later than in the original.
const TImagePair& Shifted16MiB() {
  static const TImagePair pair = [] {
    TImagePair p;
    std::mt19937 random(2025);
    p.Original.resize(kIpsReach);
    for (uint8_t& byte : p.Original) byte = uint8_t(random());
    p.Modified.reserve(kIpsReach);
    p.Modified.push_back(0x5A);
    p.Modified.insert(p.Modified.end(), p.Original.begin(), p.Original.end() - 1);
    return p;
  }();
  return pair;
}

void Report(benchmark::State& state, const TImagePair& pair, size_t size) {
  state.counters["patch_bytes"] = double(size);
  state.counters["bytes_per_change"] = double(size) / pair.Changes;
}

template <const TImagePair& (*Pair)()>
void CreateBps(benchmark::State& state) {
  const TImagePair& pair = Pair();
  std::vector<uint8_t> patch;
  for (auto _ : state) {
    patch = CreateBPS(pair.Original, pair.Modified);
    benchmark::DoNotOptimize(patch.data());
  }
  if (ApplyBPS(patch, pair.Original) != pair.Modified) state.SkipWithError("wrong patch");
  Report(state, pair, patch.size());
}

// The same as CreateBps, and after the timed runs one more whose peak memory is counted:
// peak_heap_MiB beside inputs_MiB, the two files it must hold in any case.
template <const TImagePair& (*Pair)()>
void CreateBpsWithMemory(benchmark::State& state) {
  CreateBps<Pair>(state);
  if (!THeapCounter::Counts()) return;
  const TImagePair& pair = Pair();
  THeapCounter::ResetPeak();
  const std::vector<uint8_t> patch = CreateBPS(pair.Original, pair.Modified);
  const double peak = double(THeapCounter::PeakSinceReset());
  benchmark::DoNotOptimize(patch.data());
  const double inputs = double(pair.Original.size() + pair.Modified.size());
  state.counters["peak_heap_MiB"] = peak / (1 << 20);
  state.counters["inputs_MiB"] = inputs / (1 << 20);
  state.counters["heap_per_input_byte"] = peak / inputs;
}

template <const TImagePair& (*Pair)()>
void CreateIps(benchmark::State& state) {
  const TImagePair& pair = Pair();
  std::vector<uint8_t> patch;
  for (auto _ : state) {
    patch = CreateIPS(pair.Original, pair.Modified);
    benchmark::DoNotOptimize(patch.data());
  }
  Report(state, pair, patch.size());
}

}  // namespace

void RegisterBpsBenchmarks() {
  benchmark::RegisterBenchmark("BPS/Scattered4MiB", CreateBps<Scattered>)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("IPS/Scattered4MiB", CreateIps<Scattered>)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BPS/CopiedBlock4MiB", CreateBps<CopiedBlock>)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("IPS/CopiedBlock4MiB", CreateIps<CopiedBlock>)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BPS/Shifted16MiB", CreateBpsWithMemory<Shifted16MiB>)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("IPS/Shifted16MiB", CreateIps<Shifted16MiB>)
      ->Unit(benchmark::kMillisecond);
  CompareWithFloor({"BPS/Scattered4MiB", "IPS/Scattered4MiB",
                    "BPS patch, 4 MiB, 2000 scattered single bytes", "IPS patch of the same pair"});
  CompareWithFloor({"BPS/CopiedBlock4MiB", "IPS/CopiedBlock4MiB",
                    "BPS patch, 4 MiB, a 100 KB block copied elsewhere",
                    "IPS patch of the same pair"});
  CompareWithFloor({"BPS/Shifted16MiB", "IPS/Shifted16MiB",
                    "BPS patch, two 16 MiB files, every byte one place on",
                    "IPS patch of the same pair"});
}

}  // namespace korvix::bench
