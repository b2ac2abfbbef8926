#pragma once

namespace korvix::bench {

// Each group registers its benchmarks and the floors they are compared with; main
// calls them in this order, which is the order of the ratio table.
void RegisterRedrawBenchmarks();
void RegisterOpenBenchmarks();
void RegisterSaveBenchmarks();
void RegisterPatchBenchmarks();
void RegisterBpsBenchmarks();
void RegisterCheckBenchmarks();
void RegisterTilerBenchmarks();
void RegisterPlayBenchmarks();
void RegisterGenerateBenchmarks();

}  // namespace korvix::bench
