/*
 * Carries a shape from press to release: the press fixes the button, the tile and the first cell,
 * moves and Shift update the far end and the modifiers, and the release writes the result. The
 * held button doubles as the state, with NoButton meaning that nothing is drawn. Preview and
 * release both go through Writes, so they agree.
 */
#include "tools/shape_tool.h"

namespace korvix {

TShapeTool::TShapeTool(const QString& name, TEditStep step, TToolContext& context, QObject* parent)
    : TEditTool(name, context, parent), step_(step) {}

void TShapeTool::Drop() {
  if (!Drawing()) return;
  button_ = Qt::NoButton;
  emit PreviewChanged();
}

void TShapeTool::Deactivated() {
  Drop();
}

void TShapeTool::MousePressed(const TToolEvent& event) {
  if (Drawing()) return;  // a second button while drawing plays no part
  if (PickWithRight(event)) return;
  const std::optional<uint8_t> tile = TileFor(event.Button);
  if (!tile) return;
  button_ = event.Button;
  tile_ = *tile;
  // Both ends start on the pressed cell, so a click without a drag still draws a shape.
  from_ = to_ = CellOf(event);
  modifiers_ = event.Modifiers;
  emit PreviewChanged();
}

void TShapeTool::MouseMoved(const TToolEvent& event) {
  if (!Drawing()) return;
  const TCellPos to = CellOf(event);
  if (to == to_ && event.Modifiers == modifiers_) return;
  to_ = to;
  modifiers_ = event.Modifiers;
  emit PreviewChanged();
}

void TShapeTool::MouseReleased(const TToolEvent& event) {
  if (!Drawing() || event.Button != button_) return;
  to_ = CellOf(event);
  modifiers_ = event.Modifiers;
  const std::vector<TCellWrite> writes = Writes();
  // Cleared before the write, so that a redraw during it finds no preview left.
  button_ = Qt::NoButton;
  Context().Document.WriteCells(step_, writes);
  emit PreviewChanged();
}

bool TShapeTool::KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
  if (!Drawing()) return false;
  if (key == Qt::Key_Shift) {
    // The preview follows Shift at once, as the release will.
    Follow(modifiers | Qt::ShiftModifier);
    // Shift is reported as unused even though the preview followed it; only Escape is claimed.
    return false;
  }
  if (key != Qt::Key_Escape) return false;
  Drop();
  return true;
}

bool TShapeTool::KeyReleased(int key, Qt::KeyboardModifiers modifiers) {
  // Shift is taken out by hand, whatever the event's modifiers still say.
  if (Drawing() && key == Qt::Key_Shift) Follow(modifiers & ~Qt::ShiftModifier);
  return false;
}

void TShapeTool::Follow(Qt::KeyboardModifiers modifiers) {
  if (modifiers == modifiers_) return;
  modifiers_ = modifiers;
  emit PreviewChanged();
}

std::vector<TCellWrite> TShapeTool::Writes() const {
  return Painted(Shape(from_, to_, modifiers_), tile_);
}

TToolPreview TShapeTool::Preview() const {
  TToolPreview preview;
  if (Drawing()) preview.Cells = Writes();
  return preview;
}

}  // namespace korvix
