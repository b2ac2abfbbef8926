// Runs every benchmark, then prints each path against its floor. Google Benchmark's
// own flags apply (--benchmark_filter, --benchmark_format, --benchmark_out and so
// on): with the console format the ratio table follows the results on standard
// output; with JSON or CSV standard output holds only that format, and the ratio
// table goes to standard error.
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
  korvix::bench::RegisterTilerBenchmarks();
  korvix::bench::RegisterPlayBenchmarks();
  korvix::bench::RegisterGenerateBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  korvix::bench::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(reporter.ShowsConsole() ? std::cout : std::cerr);
  benchmark::Shutdown();
  return 0;
}
