// Runs every benchmark with the console report, then prints each path against its
// floor. Google Benchmark's own flags (--benchmark_filter and so on) apply.
#include <iostream>

#include <benchmark/benchmark.h>

#include "benchmarks.h"
#include "ratio_reporter.h"

int main(int argc, char** argv) {
  korvix::bench::RegisterRedrawBenchmarks();
  korvix::bench::RegisterOpenBenchmarks();
  korvix::bench::RegisterSaveBenchmarks();
  korvix::bench::RegisterPatchBenchmarks();
  korvix::bench::RegisterBpsBenchmarks();
  korvix::bench::RegisterCheckBenchmarks();
  korvix::bench::RegisterPlayBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  korvix::bench::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(std::cout);
  benchmark::Shutdown();
  return 0;
}
