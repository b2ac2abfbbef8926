/*
 * Turns the result of the maze checks into text for people or a JSON object for programs, and
 * tells whether it holds an error. Text, JSON and the error test pass every finding through the
 * same Shown filter, so a report limited to one level agrees with itself in lines, counts and
 * errors. Levels are indices from 0 inside and are written from 1. The report is owned by the
 * object and never changed, so the methods can be called in any order and repeatedly.
 */
#include "cli/check_report.h"

#include "check/finding_text.h"
#include "cli/json_string.h"
#include "model/maze_geometry.h"

namespace korvix::cli {

TCheckReport::TCheckReport(TMazeReport report, std::string romPath, std::string tileClasses,
                           int levels, int level)
    : report_(std::move(report)),
      romPath_(std::move(romPath)),
      tileClasses_(std::move(tileClasses)),
      levels_(levels),
      level_(level) {}

// With level_ 2, findings of index 2 (printed as level 3) pass, and so does NoRoom whatever its
// Level, since it concerns the whole game.
bool TCheckReport::Shown(const TMazeFinding& finding) const {
  return level_ < 0 || finding.Level == level_ || finding.Kind == TFindingKind::NoRoom;
}

// A negative Level in a skipped check means all levels, so it also concerns the one shown.
bool TCheckReport::Shown(const TSkippedCheck& skipped) const {
  return level_ < 0 || skipped.Level < 0 || skipped.Level == level_;
}

// Follows the filter: when one level is shown, an error on another level does not count.
bool TCheckReport::HasErrors() const {
  for (const TMazeFinding& f : report_.Findings) {
    if (Shown(f) && f.Severity == TSeverity::Error) return true;
  }
  return false;
}

std::string TCheckReport::Text() const {
  std::string out;
  // Indexed by the severity's numeric value, which the last line reads as 0 error, 1 warning, 2
  // note. Reordering TSeverity would swap the labels, and a further value would need a larger
  // array here and in Json.
  int counts[3] = {0, 0, 0};
  for (const TMazeFinding& f : report_.Findings) {
    if (!Shown(f)) continue;
    out += TFindingText::Line(f) + "\n";
    ++counts[static_cast<int>(f.Severity)];
  }
  // Checks skipped on one level (or on all) for one reason share a line.
  for (size_t i = 0; i < report_.NotRun.size();) {
    // Only neighbours are merged: the run goes on while reason and level both equal those of its
    // first entry. Entries A, A, B, A of one level give three lines.
    const TSkippedCheck& first = report_.NotRun[i];
    std::string kinds = FindingKindName(first.Kind);
    size_t j = i + 1;
    for (; j < report_.NotRun.size() && report_.NotRun[j].Reason == first.Reason &&
           report_.NotRun[j].Level == first.Level;
         ++j) {
      kinds += std::string(", ") + FindingKindName(report_.NotRun[j].Kind);
    }
    // One test serves the whole run, because Shown looks only at the level and the run shares it.
    if (Shown(first)) {
      const std::string where =
          first.Level < 0 ? "" : "level " + std::to_string(first.Level + 1) + ": ";
      out += where + "not run: " + kinds + ": " + first.Reason + "\n";
    }
    // j is at least i + 1, so the loop moves on even when the run was a single entry or was
    // hidden.
    i = j;
  }
  auto plural = [](int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
  };
  // The count of levels when all are shown ("32 levels checked"), the level's number when one is
  // ("level 3 checked").
  const std::string what =
      level_ < 0 ? plural(levels_, "level") : "level " + std::to_string(level_ + 1);
  out += what + " checked: " + plural(counts[0], "error") + ", " + plural(counts[1], "warning") +
         ", " + plural(counts[2], "note") + "\n";
  return out;
}

std::string TCheckReport::Json() const {
  std::string findings;
  int counts[3] = {0, 0, 0};
  for (const TMazeFinding& f : report_.Findings) {
    if (!Shown(f)) continue;
    ++counts[static_cast<int>(f.Severity)];
    std::string cells;
    // A cell is one index counted row by row: kLevelColumns - 1 ends row 0 and kLevelColumns is
    // col 0, row 1. Both are written from 0, unlike the level.
    for (int c : f.Cells) {
      if (!cells.empty()) cells += ", ";
      cells += "{\"col\": " + std::to_string(c % kLevelColumns) +
               ", \"row\": " + std::to_string(c / kLevelColumns) + "}";
    }
    if (!findings.empty()) findings += ",";
    findings += "\n    {\"level\": " + std::to_string(f.Level + 1) +
                ", \"severity\": " + JsonString(SeverityName(f.Severity)) +
                ", \"check\": " + JsonString(FindingKindName(f.Kind)) +
                ", \"text\": " + JsonString(f.Text) + ", \"cells\": [" + cells + "]}";
  }
  std::string notRun;
  for (const TSkippedCheck& s : report_.NotRun) {
    if (!Shown(s)) continue;
    if (!notRun.empty()) notRun += ",";
    notRun +=
        "\n    {\"level\": " + (s.Level < 0 ? std::string("null") : std::to_string(s.Level + 1)) +
        ", \"check\": " + JsonString(FindingKindName(s.Kind)) +
        ", \"reason\": " + JsonString(s.Reason) + "}";
  }
  // The figures of the levels shown.
  std::string figures;
  // Figures carry no level of their own: the position in the list is the level's index, so the
  // list must stay in level order.
  const int count = static_cast<int>(report_.Figures.size());
  for (int i = 0; i < count; ++i) {
    if (level_ >= 0 && i != level_) continue;
    const TMazeFigures& f = report_.Figures[i];
    // Values that come from walking the maze are null when it was not walked, so that a reader can
    // tell "unknown" from a real 0.
    auto walked = [&](int value) { return f.Walked ? std::to_string(value) : std::string("null"); };
    if (!figures.empty()) figures += ",";
    figures += "\n    {\"level\": " + std::to_string(i + 1) +
               ", \"pellets\": " + std::to_string(f.Pellets) +
               ", \"powerPellets\": " + std::to_string(f.PowerPellets) +
               ", \"junctions3\": " + walked(f.Junctions3) +
               ", \"junctions4\": " + walked(f.Junctions4) +
               ", \"deadEnds\": " + walked(f.DeadEnds) +
               ", \"longestCorridor\": " + walked(f.LongestCorridor) + "}";
  }
  // An empty list is written as [] on one line; otherwise the closing bracket gets a line of its
  // own. The counts cover only the findings shown.
  std::string out =
      "{\n  \"file\": " + JsonString(romPath_) +
      ",\n  \"tileClasses\": " + JsonString(tileClasses_) +
      ",\n  \"levels\": " + std::to_string(levels_) +
      ",\n  \"level\": " + (level_ < 0 ? std::string("null") : std::to_string(level_ + 1)) +
      ",\n  \"errors\": " + std::to_string(counts[0]) +
      ",\n  \"warnings\": " + std::to_string(counts[1]) +
      ",\n  \"notes\": " + std::to_string(counts[2]) + ",\n  \"findings\": [" + findings +
      (findings.empty() ? "" : "\n  ") + "],\n  \"notRun\": [" + notRun +
      (notRun.empty() ? "" : "\n  ") + "],\n  \"figures\": [" + figures +
      (figures.empty() ? "" : "\n  ") + "]\n}\n";
  return out;
}

}  // namespace korvix::cli
