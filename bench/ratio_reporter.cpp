/*
 * Keeps the pairs of path and floor that the benchmarks register and prints the ratio of their
 * times. As a reporter it stands between Google Benchmark and the default display: it stores the
 * times of finished runs by name, then passes the rows on, hiding single repetitions on the
 * console. PrintRatios reads the stored times, so it has to come after the benchmarks have run.
 */
#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>

namespace korvix::bench {

namespace {

std::vector<TFloorPair>& Pairs() {
  static std::vector<TFloorPair> pairs;
  return pairs;
}

// A time in the unit that suits it, as the console report writes them.
std::string FormatTime(double seconds) {
  char text[32];
  if (seconds >= 1e-3) {
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
  } else if (seconds >= 1e-6) {
    std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
  }
  return text;
}

}  // namespace

void CompareWithFloor(TFloorPair pair) {
  Pairs().push_back(std::move(pair));
}

const std::vector<TFloorPair>& FloorPairs() {
  return Pairs();
}

// The library picks the display from the command-line flags at this point, so the reporter must be
// built after benchmark::Initialize.
TRatioReporter::TRatioReporter() : display_(benchmark::CreateDefaultDisplayReporter()) {}

TRatioReporter::~TRatioReporter() = default;

bool TRatioReporter::ReportContext(const Context& context) {
  return display_->ReportContext(context);
}

void TRatioReporter::ReportRuns(const std::vector<Run>& reports) {
  for (const Run& run : reports) {
    // Each repetition counts once; the aggregate rows are left out.
    if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
    // The function name leaves out suffixes such as /real_time, so a pair finds its times by the
    // plain registered name. Total seconds over iterations give one operation: 0.5 s over 1000 is
    // 0.5 ms.
    times_[run.run_name.function_name].push_back(run.real_accumulated_time /
                                                 static_cast<double>(run.iterations));
  }
  if (!ShowsConsole()) {
    display_->ReportRuns(reports);  // JSON and CSV get every row, as without this reporter
    return;
  }
  // With repetitions the console shows only their mean, median and spread.
  std::vector<Run> shown;
  for (const Run& run : reports) {
    if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
  }
  if (!shown.empty()) display_->ReportRuns(shown);
}

void TRatioReporter::Finalize() {
  display_->Finalize();
}

bool TRatioReporter::ShowsConsole() const {
  return dynamic_cast<const benchmark::ConsoleReporter*>(display_.get()) != nullptr;
}

void TRatioReporter::PrintRatios(std::ostream& out) const {
  const auto perIteration = [this](const std::string& name) {
    const auto it = times_.find(name);
    if (it == times_.end() || it->second.empty()) return -1.0;
    std::vector<double> times = it->second;
    std::sort(times.begin(), times.end());
    // The middle of the sorted times, the upper one for an even count: 1, 2, 3 and 4 give 3.
    return times[times.size() / 2];
  };
  char line[256];
  out << "\nPath against its floor (wall time per operation)\n";
  std::snprintf(line, sizeof line, "%-36s %12s  %-36s %12s %8s\n", "path", "time", "floor", "time",
                "ratio");
  out << line;
  for (const TFloorPair& pair : Pairs()) {
    const double path = perIteration(pair.Path);
    const double floor = perIteration(pair.Floor);
    // A benchmark that was filtered out or failed has -1 here, so its pair gets no row; a floor of
    // zero is skipped because the ratio divides by it.
    if (path < 0 || floor <= 0) continue;
    const std::string pathTime = pair.Label.empty() ? "" : FormatTime(path);
    std::snprintf(line, sizeof line, "%-36s %12s  %-36s %12s %7.1fx\n", pair.Label.c_str(),
                  pathTime.c_str(), pair.FloorLabel.c_str(), FormatTime(floor).c_str(),
                  path / floor);
    out << line;
  }
}

}  // namespace korvix::bench
