/*
 * Answers questions about the collected findings by scanning them in their present order. Sort has
 * to run after the last finding is added, because the level count and the first error depend on
 * that order.
 */
#include "check/maze_report.h"

#include <algorithm>

namespace korvix {

int TMazeReport::Count(TSeverity severity) const {
  return static_cast<int>(
      std::count_if(Findings.begin(), Findings.end(),
                    [&](const TMazeFinding& f) { return f.Severity == severity; }));
}

int TMazeReport::Count(TSeverity severity, int level) const {
  return static_cast<int>(std::count_if(
      Findings.begin(), Findings.end(),
      [&](const TMazeFinding& f) { return f.Level == level && f.Severity == severity; }));
}

int TMazeReport::LevelsWithErrors() const {
  int levels = 0;
  // Only the previous error's level is remembered, so errors must be grouped by level: levels 2,
  // 3, 2 would count as 3. Levels start at 0, so -1 matches none.
  int last = -1;
  for (const TMazeFinding& f : Findings) {
    if (f.Severity == TSeverity::Error && f.Level != last) {
      ++levels;
      last = f.Level;
    }
  }
  return levels;
}

const TMazeFinding* TMazeReport::FirstError() const {
  for (const TMazeFinding& f : Findings) {
    if (f.Severity == TSeverity::Error) return &f;
  }
  return nullptr;
}

// The pointers refer into Findings and do not survive adding to it or sorting it.
std::vector<const TMazeFinding*> TMazeReport::ForLevel(int level) const {
  std::vector<const TMazeFinding*> result;
  for (const TMazeFinding& f : Findings) {
    if (f.Level == level) result.push_back(&f);
  }
  return result;
}

void TMazeReport::Sort() {
  std::stable_sort(Findings.begin(), Findings.end(),
                   [](const TMazeFinding& a, const TMazeFinding& b) {
                     if (a.Level != b.Level) return a.Level < b.Level;
                     return static_cast<int>(a.Severity) < static_cast<int>(b.Severity);
                   });
}

}  // namespace korvix
