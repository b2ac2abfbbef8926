#pragma once

#include "tools/tool_description.h"

#include <QRect>
#include <optional>

#include "document/edit_step.h"
#include "model/cell_block.h"
#include "tools/edit_tool.h"

namespace korvix {

// A rectangle of cells to move, delete, copy or paste (the selection).
//
// A left drag outside the selection selects the rectangle between press and
// release; a left drag inside it moves its cells, the cells it leaves becoming the
// blank tile (0, what Erase Level (Blank) writes), as one undo step. A paste floats
// with its top-left cell under the pointer until a left click places it (one step);
// Escape drops a floating paste, then a drag, then the selection. Cells that would
// fall outside the maze are clipped. The right button picks. Mirror painting
// mirrors every write.
class TSelectTool final : public TEditTool {
  Q_OBJECT
 public:
  static constexpr uint8_t kBlankTile = 0;

  TSelectTool(TToolContext& context, QObject* parent);
  // The command, key, icon and undo caption of the tool.
  static TToolDescription Describe();

  void Deactivated() override;
  void MousePressed(const TToolEvent& event) override;
  void MouseMoved(const TToolEvent& event) override;
  void MouseReleased(const TToolEvent& event) override;
  bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) override;
  TToolPreview Preview() const override;

  // The selected cells (empty: none), always inside the maze.
  QRect Selection() const { return selection_; }
  void SetSelection(const QRect& cells);
  void SelectAll();
  // The selected cells of the shown level; an empty block without a selection.
  TCellBlock SelectedCells() const;
  // Blanks the selected cells as one step of kind step (Delete Selection, Cut).
  void BlankSelection(TEditStep step);
  // block floats with its top-left cell at `at` until a click places it.
  void StartPaste(const TCellBlock& block, TCellPos at);
  bool Floating() const { return floating_.has_value(); }
  // Drops a floating paste; true when there was one.
  bool DropPaste();

 private:
  enum class TDrag : uint8_t { None, Selecting, Moving };

  // block's cells with its top-left cell at (column, row), clipped to the maze.
  std::vector<TCellWrite> Placed(const TCellBlock& block, int column, int row) const;
  // The writes of a move of the selection by the pointer's way since the press.
  std::vector<TCellWrite> MoveWrites() const;
  QRect Moved() const;
  // writes as one step of kind step, keeping the selection through the undo stack's
  // change that the write makes.
  void Write(TEditStep step, const std::vector<TCellWrite>& writes);

  QRect selection_;
  TDrag drag_ = TDrag::None;
  TCellPos anchor_;    // where the drag began
  TCellPos pointer_;   // the cell under the pointer at its latest event
  TCellBlock lifted_;  // the cells a move carries
  std::optional<TCellBlock> floating_;
  bool writing_ = false;
};

}  // namespace korvix
