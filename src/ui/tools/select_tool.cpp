/*
 * Runs the selection as a small state machine over mouse events: at rest, selecting, moving, or
 * carrying a floating paste. A floating paste and a drag exclude each other, since StartPaste ends
 * a drag and a press with a paste floating places it instead of starting one. The anchor and the
 * pointer cell give both the preview and the final writes, so what is shown during a move is what
 * the release writes. Changes go through Write, which keeps the selection while the undo stack
 * moves.
 */
#include "tools/select_tool.h"

#include <QScopeGuard>
#include <QUndoStack>

#include <algorithm>

#include "model/level.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

const QRect kMaze(0, 0, kLevelColumns, kLevelRows);

// Both corners belong to the result, whichever way the drag went: (5, 2) and (3, 4) give the
// corners (3, 2) and (5, 4), 3 cells wide and 3 high.
QRect Spanned(TCellPos a, TCellPos b) {
  return QRect(QPoint(std::min(a.Column, b.Column), std::min(a.Row, b.Row)),
               QPoint(std::max(a.Column, b.Column), std::max(a.Row, b.Row)));
}

}  // namespace

TToolDescription TSelectTool::Describe() {
  return {QStringLiteral("actSelectTool"),
          QStringLiteral("Select"),
          QStringLiteral("Selects cells to move, delete, copy or cut."),
          QKeySequence(QStringLiteral("S")),
          QStringLiteral("select"),
          QStringLiteral("Select tool"),
          QStringLiteral("Move Selection")};
}

TSelectTool::TSelectTool(TToolContext& context, QObject* parent)
    : TEditTool(Describe().Caption, context, parent) {
  // An undo or redo puts cells back where the selection may no longer be: the
  // selection goes, so that nothing acts on cells it never held. The tool's own
  // steps keep it.
  connect(context.Document.UndoStack(), &QUndoStack::indexChanged, this, [this] {
    if (writing_ || selection_.isEmpty() || drag_ != TDrag::None) return;
    SetSelection(QRect());
  });
}

// The flag tells the indexChanged handler that this change is the tool's own; the guard clears it
// on every way out.
void TSelectTool::Write(TEditStep step, const std::vector<TCellWrite>& writes) {
  writing_ = true;
  const auto done = qScopeGuard([this] { writing_ = false; });
  Context().Document.WriteCells(step, writes);
}

void TSelectTool::Deactivated() {
  selection_ = QRect();
  drag_ = TDrag::None;
  floating_.reset();
  emit PreviewChanged();
}

void TSelectTool::SetSelection(const QRect& cells) {
  // A paste that hangs over the edge is cut here: a block 4 cells wide placed with 2 columns left
  // selects only those 2.
  selection_ = cells.normalized() & kMaze;
  emit PreviewChanged();
}

void TSelectTool::SelectAll() {
  SetSelection(kMaze);
}

TCellBlock TSelectTool::SelectedCells() const {
  const TROMData* rom = Context().Document.ROM();
  if (selection_.isEmpty() || !rom || !rom->SelectedLevel()) return {};
  return TCellBlock::Copy(rom->SelectedLevel()->Tiles, selection_.x(), selection_.y(),
                          selection_.width(), selection_.height());
}

std::vector<TCellWrite> TSelectTool::Placed(const TCellBlock& block, int column, int row) const {
  std::vector<TCellWrite> writes;
  for (int y = 0; y < block.Height(); ++y) {
    for (int x = 0; x < block.Width(); ++x) {
      const TCellPos cell{column + x, row + y};
      if (TCellShapes::InMaze(cell)) writes.push_back({cell.Column, cell.Row, block.At(x, y)});
    }
  }
  return writes;
}

void TSelectTool::BlankSelection(TEditStep step) {
  if (selection_.isEmpty()) return;
  const TCellBlock blank(selection_.width(), selection_.height(), kBlankTile);
  Write(step, Mirrored(Placed(blank, selection_.x(), selection_.y())));
}

void TSelectTool::StartPaste(const TCellBlock& block, TCellPos at) {
  if (block.IsEmpty()) return;
  drag_ = TDrag::None;
  floating_ = block;
  // Sets the pointer cell at once, so the preview appears at the given place before the mouse
  // moves.
  pointer_ = at;
  emit PreviewChanged();
}

bool TSelectTool::DropPaste() {
  if (!floating_) return false;
  floating_.reset();
  emit PreviewChanged();
  return true;
}

// A press at (5, 5) with the pointer now at (8, 4) shifts the selection by 3 columns and -1 row.
// The result may reach outside the maze; callers clip it.
QRect TSelectTool::Moved() const {
  return selection_.translated(pointer_.Column - anchor_.Column, pointer_.Row - anchor_.Row);
}

std::vector<TCellWrite> TSelectTool::MoveWrites() const {
  // The blanks first, so that the moved cells win where the two overlap.
  const TCellBlock blank(selection_.width(), selection_.height(), kBlankTile);
  // Blanks and moved cells are mirrored apart, so that all blanks, partners included, precede all
  // moved cells. Mirrored as one list, a blank could follow a moved cell's partner and erase it.
  std::vector<TCellWrite> writes = Mirrored(Placed(blank, selection_.x(), selection_.y()));
  const QRect to = Moved();
  const std::vector<TCellWrite> moved = Mirrored(Placed(lifted_, to.x(), to.y()));
  writes.insert(writes.end(), moved.begin(), moved.end());
  return writes;
}

void TSelectTool::MousePressed(const TToolEvent& event) {
  if (drag_ != TDrag::None) return;
  if (PickWithRight(event)) return;
  if (event.Button != Qt::LeftButton) return;
  pointer_ = CellOf(event);
  if (floating_) {
    const TCellBlock block = *floating_;
    floating_.reset();
    Write(TEditStep::Paste, Mirrored(Placed(block, pointer_.Column, pointer_.Row)));
    SetSelection(QRect(pointer_.Column, pointer_.Row, block.Width(), block.Height()));
    return;
  }
  anchor_ = pointer_;
  if (selection_.contains(pointer_.Column, pointer_.Row)) {
    drag_ = TDrag::Moving;
    // The cells are copied at the press, and the whole drag works from that copy.
    lifted_ = SelectedCells();
  } else {
    drag_ = TDrag::Selecting;
  }
  emit PreviewChanged();
}

void TSelectTool::MouseMoved(const TToolEvent& event) {
  const TCellPos cell = CellOf(event);
  if (cell == pointer_) return;
  pointer_ = cell;
  if (drag_ != TDrag::None || floating_) emit PreviewChanged();
}

void TSelectTool::MouseReleased(const TToolEvent& event) {
  if (event.Button != Qt::LeftButton || drag_ == TDrag::None) return;
  pointer_ = CellOf(event);
  const TDrag drag = drag_;
  // The drag ends before anything is emitted or written, so a preview asked for from here on shows
  // the resting selection.
  drag_ = TDrag::None;
  if (drag == TDrag::Selecting) {
    SetSelection(Spanned(anchor_, pointer_));
    return;
  }
  // A click inside the selection without a move to another cell writes nothing and keeps the
  // selection.
  if (pointer_ != anchor_) {
    Write(TEditStep::MoveSelection, MoveWrites());
    // Never empty: the pointer cell is clamped to the maze, and the cell grabbed at the press
    // lands on it.
    selection_ = Moved() & kMaze;
  }
  emit PreviewChanged();
}

bool TSelectTool::KeyPressed(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_Escape) return false;
  if (DropPaste()) return true;
  if (drag_ != TDrag::None) {
    drag_ = TDrag::None;
    emit PreviewChanged();
    return true;
  }
  if (selection_.isEmpty()) return false;
  SetSelection(QRect());
  return true;
}

TToolPreview TSelectTool::Preview() const {
  TToolPreview preview;
  if (floating_) {
    preview.Cells = Mirrored(Placed(*floating_, pointer_.Column, pointer_.Row));
    preview.Frame =
        QRect(pointer_.Column, pointer_.Row, floating_->Width(), floating_->Height()) & kMaze;
  } else if (drag_ == TDrag::Selecting) {
    preview.Frame = Spanned(anchor_, pointer_);
  } else if (drag_ == TDrag::Moving) {
    preview.Cells = MoveWrites();
    preview.Frame = Moved() & kMaze;
  } else {
    preview.Frame = selection_;
  }
  return preview;
}

}  // namespace korvix
