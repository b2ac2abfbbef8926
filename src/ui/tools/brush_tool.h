#pragma once

#include "tools/tool_description.h"

#include "tools/edit_tool.h"

namespace korvix {

// Painting and picking tiles one cell at a time (map editing mode).
//
// Left button: paints the left tile (the middle tile with Shift). Right button:
// picks the tile under the pointer into the left tile (the middle tile with Shift).
// Middle button: paints the middle tile; with Shift it picks into the middle tile
// and still makes the mirror write. With mirror painting on, every painted cell
// also writes its partner cell (the mirror column of the data file, 21 - c unless it
// says otherwise) with the partner tile of
// the mirror table. A press and the moves until the release are one undo step. A
// move paints every cell on the straight path from the cell of the event before it,
// so that a fast stroke leaves no gaps.
class TBrushTool final : public TEditTool {
  Q_OBJECT
 public:
  TBrushTool(TToolContext& context, QObject* parent);
  // The command, key, icon and undo caption of the tool.
  static TToolDescription Describe();

  // A stroke of another tool that the brush takes over goes on from where it is.
  void Deactivated() override;
  void MousePressed(const TToolEvent& event) override;
  void MouseMoved(const TToolEvent& event) override;
  void MouseReleased(const TToolEvent& event) override;

 private:
  // Cell (column, row) gets tile, and with mirror painting on its partner cell the
  // partner tile; writeCell false writes only the partner.
  void Paint(int column, int row, uint8_t tile, bool writeCell = true);
  uint8_t Pick(const TToolEvent& event);
  // What a held button does at the cell under the pointer (a press, or a move).
  void Act(Qt::MouseButton button, const TToolEvent& event, bool press);

  // The cell of the stroke's latest event; none before the first press.
  std::optional<TCellPos> last_;
};

}  // namespace korvix
