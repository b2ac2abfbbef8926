/*
 * Builds the texts in layers, Cell into Cells, Cells into Sentence and Sentence into Line, so a
 * change to the cell format shows in all of them.
 */
#include "check/finding_text.h"

#include "model/maze_geometry.h"

namespace korvix {

std::string TFindingText::Cell(int cell) {
  // Cells run row by row: with 22 columns, cell 268 is column 4 of row 12.
  return "col " + std::to_string(cell % kLevelColumns) + " row " +
         std::to_string(cell / kLevelColumns);
}

std::string TFindingText::Cells(const std::vector<int>& cells, size_t max) {
  std::string text;
  for (size_t i = 0; i < cells.size() && i < max; ++i) {
    if (i) text += ", ";
    text += Cell(cells[i]);
  }
  // 17 cells with a max of 12 end in " and 5 more".
  if (cells.size() > max) text += " and " + std::to_string(cells.size() - max) + " more";
  return text;
}

std::string TFindingText::Sentence(const TMazeFinding& finding) {
  if (finding.Cells.empty()) return finding.Text;
  return finding.Text + " (" + Cells(finding.Cells) + ")";
}

std::string TFindingText::Line(const TMazeFinding& finding) {
  return "level " + std::to_string(finding.Level + 1) + ": " + SeverityName(finding.Severity) +
         ": " + Sentence(finding);
}

}  // namespace korvix
