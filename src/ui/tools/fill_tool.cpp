/*
 * Turns a press into one document write: the region found in the selected level's tiles, painted
 * with the button's tile and mirrored.
 */
#include "tools/fill_tool.h"

#include "model/level.h"
#include "model/rom_data.h"

namespace korvix {

TFillTool::TFillTool(TToolContext& Context, QObject* Parent)
    : TEditTool(QStringLiteral("Fill"), Context, Parent) {}

void TFillTool::MousePressed(const TToolEvent& Event) {
  if (PickWithRight(Event)) return;
  const std::optional<uint8_t> tile = TileFor(Event.Button);
  const TLevel* level = Context().Document.ROM()->SelectedLevel();
  // The event's cell is clamped to the maze, so without the Inside test a press outside would fill
  // from a border cell.
  if (!tile || !level || !Event.Inside) return;
  Context().Document.WriteCells(TEditStep::Fill,
                                Painted(TCellShapes::Fill(level->Tiles, CellOf(Event)), *tile));
}

}  // namespace korvix
