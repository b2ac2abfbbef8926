#pragma once

#include <map>
#include <memory>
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

// Passes every report on to Google Benchmark's own display reporter (the one that
// --benchmark_format and --benchmark_color choose), and keeps the wall time per
// iteration of every benchmark so that the ratios can be printed at the end. With
// --benchmark_repetitions the median repetition counts, so that a moment of load
// on a shared machine does not decide a ratio.
class TRatioReporter : public benchmark::BenchmarkReporter {
 public:
  TRatioReporter();
  ~TRatioReporter() override;

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

  // True when the display is the console table (not JSON or CSV), where the ratio
  // table can follow on the same stream.
  bool ShowsConsole() const;
  // One line per pair whose path and floor both ran: times and path / floor. A pair
  // without a label continues the path of the line above.
  void PrintRatios(std::ostream& out) const;

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> display_;
  // Wall seconds per iteration of every repetition, by benchmark name.
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace korvix::bench
