// An IPS patch between two 4 MiB images that differ in about 2000 scattered bytes and
// a few long stretches; beside it one memcmp over the same bytes.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks.h"
#include "large_game.h"
#include "patch/ips_writer.h"
#include "ratio_reporter.h"

namespace korvix::bench {
namespace {

constexpr int kScatteredBytes = 2000;

struct TImagePair {
  std::vector<uint8_t> Original;
  std::vector<uint8_t> Modified;
};

// The large game against a hack of it: single bytes all over the image, one stretch
// of a repeated byte (a run record), one of new data (a long literal), and one of
// every other byte changed (where carrying the equal bytes saves headers).
TImagePair MakeImagePair() {
  TImagePair pair;
  pair.Original = TLargeGame::Image();
  pair.Modified = pair.Original;
  std::vector<uint8_t>& m = pair.Modified;
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int i = 0; i < kScatteredBytes; ++i) {
    const size_t at = next() % m.size();
    m[at] = static_cast<uint8_t>(m[at] ^ (1 + next() % 255));
  }
  const auto stretch = [&m](size_t from, size_t count, auto value) {
    for (size_t i = 0; i < count; ++i) m[from + i] = value(i);
  };
  // 8 KB of one byte, a new 16 KB bank of code, 8 KB of altered graphics.
  stretch(0x100000, 0x2000, [](size_t) { return uint8_t{0xEA}; });
  stretch(0x200010, 0x4000, [](size_t i) { return static_cast<uint8_t>(i * 7 + 3); });
  stretch(0x3FC010, 0x2000, [&pair](size_t i) {
    const uint8_t old = pair.Original[0x3FC010 + i];
    return static_cast<uint8_t>(i % 2 ? old ^ 0xFF : old);
  });
  return pair;
}

const TImagePair& ImagePair() {
  static const TImagePair pair = MakeImagePair();
  return pair;
}

void CreatePatch(benchmark::State& state) {
  const TImagePair& pair = ImagePair();
  for (auto _ : state) {
    std::vector<uint8_t> patch = CreateIPS(pair.Original, pair.Modified);
    benchmark::DoNotOptimize(patch.data());
  }
}

void MemcmpFloor(benchmark::State& state) {
  // Two equal copies, so that the comparison runs over every byte.
  const std::vector<uint8_t>& a = ImagePair().Original;
  const std::vector<uint8_t> b = a;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::memcmp(a.data(), b.data(), a.size()));
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterPatchBenchmarks() {
  benchmark::RegisterBenchmark("IPS/Create4MiB", CreatePatch);
  benchmark::RegisterBenchmark("Floor/Memcmp4MiB", MemcmpFloor);
  CompareWithFloor({"IPS/Create4MiB", "Floor/Memcmp4MiB", "IPS patch, 4 MiB, ~2000 diffs + runs",
                    "memcmp of 4 MiB"});
}

}  // namespace korvix::bench
