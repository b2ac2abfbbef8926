/*
 * Keeps one shape alive between press and release, with button_ doubling as the flag that one is
 * being drawn. The press fixes the tile and the start cell; moves and Shift update the end cell
 * and the modifiers. Writes recomputes the cells from that state for the preview and the final
 * write alike, and the derived class supplies the geometry through Shape.
 */
#include "tools/shape_tool.h"

namespace korvix {

TShapeTool::TShapeTool(const QString& Name, TEditStep Step, TToolContext& Context, QObject* Parent)
    : TEditTool(Name, Context, Parent), step_(Step) {}

void TShapeTool::Drop() {
  if (!Drawing()) return;
  button_ = Qt::NoButton;
  emit PreviewChanged();
}

void TShapeTool::Deactivated() {
  Drop();
}

void TShapeTool::MousePressed(const TToolEvent& Event) {
  if (Drawing()) return;  // a second button while drawing plays no part
  if (PickWithRight(Event)) return;
  const std::optional<uint8_t> tile = TileFor(Event.Button);
  if (!tile) return;
  button_ = Event.Button;
  tile_ = *tile;
  from_ = to_ = CellOf(Event);
  modifiers_ = Event.Modifiers;
  emit PreviewChanged();
}

void TShapeTool::MouseMoved(const TToolEvent& Event) {
  if (!Drawing()) return;
  const TCellPos to = CellOf(Event);
  if (to == to_ && Event.Modifiers == modifiers_) return;
  to_ = to;
  modifiers_ = Event.Modifiers;
  emit PreviewChanged();
}

void TShapeTool::MouseReleased(const TToolEvent& Event) {
  // Letting go of another button leaves the shape being drawn.
  if (!Drawing() || Event.Button != button_) return;
  to_ = CellOf(Event);
  modifiers_ = Event.Modifiers;
  const std::vector<TCellWrite> writes = Writes();
  // Drawing ends before the write, so a preview asked for while the document changes is already
  // empty.
  button_ = Qt::NoButton;
  Context().Document.WriteCells(step_, writes);
  emit PreviewChanged();
}

bool TShapeTool::KeyPressed(int Key, Qt::KeyboardModifiers Modifiers) {
  if (!Drawing()) return false;
  // Shift is set by hand, so the result is the same whether or not Modifiers already counts the
  // key; returning false leaves the key unclaimed.
  if (Key == Qt::Key_Shift) {
    // The preview follows Shift at once, as the release will.
    Follow(Modifiers | Qt::ShiftModifier);
    return false;
  }
  if (Key != Qt::Key_Escape) return false;
  Drop();
  return true;
}

bool TShapeTool::KeyReleased(int Key, Qt::KeyboardModifiers Modifiers) {
  if (Drawing() && Key == Qt::Key_Shift) Follow(Modifiers & ~Qt::ShiftModifier);
  return false;
}

void TShapeTool::Follow(Qt::KeyboardModifiers Modifiers) {
  // A repeated Shift press changes nothing and causes no redraw.
  if (Modifiers == modifiers_) return;
  modifiers_ = Modifiers;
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
