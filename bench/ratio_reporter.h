#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace korvix::bench {

// Pairs a measured path with its floor: the cheapest thing the machine can do with
// the same bytes, measured in the same run.
struct TFloorPair {
  std::string Path;   // benchmark name of the path
  std::string Floor;  // benchmark name of its floor
  std::string Label;  // what the table calls the path
  std::string FloorLabel;
};

// Declares that `path` is to be compared with `floor` in the ratio table.
void CompareWithFloor(TFloorPair pair);
const std::vector<TFloorPair>& FloorPairs();

// The console report of Google Benchmark, which also keeps the wall time per
// iteration of every benchmark so that the ratios can be printed at the end. With
// --benchmark_repetitions the median repetition counts, so that a moment of load
// on a shared machine does not decide a ratio.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override;
  // One line per pair whose path and floor both ran: times and path / floor. A pair
  // without a label continues the path of the line above.
  void PrintRatios(std::ostream& out) const;

 private:
  // Wall seconds per iteration of every repetition, by benchmark name.
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace korvix::bench
