#include "tools/brush_tool.h"

#include <vector>

#include "model/maze_geometry.h"
#include "model/rom_data.h"

namespace korvix {
namespace {}  // namespace

TToolDescription TBrushTool::Describe() {
  return {QStringLiteral("actBrushTool"),
          QStringLiteral("Brush"),
          QStringLiteral("Paints the cells under the pointer."),
          QKeySequence(QStringLiteral("B")),
          QStringLiteral("brush"),
          QStringLiteral("Brush tool"),
          QStringLiteral("Paint")};
}

TBrushTool::TBrushTool(TToolContext& context, QObject* parent)
    : TEditTool(Describe().Caption, context, parent) {}

void TBrushTool::Paint(int column, int row, uint8_t tile, bool writeCell) {
  const TCellPos cell{column, row};
  std::vector<TCellWrite> writes = Painted(std::span(&cell, 1), tile);
  // The cell's own write comes after its partner's.
  if (!writeCell) writes.pop_back();
  // A pick with Shift and the middle button without mirror painting writes nothing,
  // yet the maze is drawn again as after any middle press.
  Context().Document.WriteCells(TEditStep::Paint, writes);
}

uint8_t TBrushTool::Pick(const TToolEvent& event) {
  return Context().Document.ROM()->GetTile(event.Column, event.Row) & kTileMask;
}

void TBrushTool::Act(Qt::MouseButton button, const TToolEvent& event, bool press) {
  TTilesAtHand& tiles = Context().Tiles;
  if (PaintsClass()) {
    // A class at hand: the left and middle buttons paint it, the right one picks one.
    const TCellPos cell = CellOf(event);
    if (button == Qt::RightButton) {
      PickClass(event.Column, event.Row);
    } else if (button == Qt::LeftButton || button == Qt::MiddleButton) {
      Context().Document.WriteCells(TEditStep::PaintWalls, Painted(std::span(&cell, 1), 0));
    }
    return;
  }
  const bool shift = event.Modifiers.testFlag(Qt::ShiftModifier);
  switch (button) {
    case Qt::LeftButton:
      Paint(event.Column, event.Row, shift ? tiles.Middle : tiles.Left);
      break;
    case Qt::RightButton:
      (shift ? tiles.Middle : tiles.Left) = Pick(event);
      // A click shows the new frame at once; a drag leaves the tile sheet as it is
      // until its next redraw.
      emit TilesAtHandChanged(press);
      break;
    case Qt::MiddleButton:
      if (shift) {
        tiles.Middle = Pick(event);
        Paint(event.Column, event.Row, tiles.Middle, false);
      } else {
        Paint(event.Column, event.Row, tiles.Middle);
      }
      break;
    default:
      break;
  }
}

void TBrushTool::MousePressed(const TToolEvent& event) {
  last_ = CellOf(event);
  Act(event.Button, event, true);
}

void TBrushTool::Deactivated() {
  last_.reset();
}

void TBrushTool::MouseMoved(const TToolEvent& event) {
  // Off the maze the stroke pauses: back on it, it goes on from the cell it comes in
  // at, not along a line through cells the pointer never crossed.
  if (!event.Inside) {
    last_.reset();
    return;
  }
  // The first held button in this order decides.
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    if (!event.Buttons.testFlag(button)) continue;
    const TCellPos to = CellOf(event);
    std::vector<TCellPos> path = TCellShapes::Line(last_.value_or(to), to);
    last_ = to;
    // The path's first cell got its paint from the event before; a move within one
    // cell paints it again, as every move does.
    if (path.size() > 1) path.erase(path.begin());
    const bool shift = event.Modifiers.testFlag(Qt::ShiftModifier);
    if (button == Qt::RightButton || (button == Qt::MiddleButton && shift && !PaintsClass())) {
      // Picks (with the middle button's partner write) follow the path cell by cell.
      for (const TCellPos cell : path) {
        TToolEvent at = event;
        at.Column = cell.Column;
        at.Row = cell.Row;
        Act(button, at, false);
      }
    } else {
      const TTilesAtHand& tiles = Context().Tiles;
      const uint8_t tile = button == Qt::LeftButton && !shift ? tiles.Left : tiles.Middle;
      // The whole path is one write, so the maze redraws once per move.
      Context().Document.WriteCells(PaintStep(), Painted(path, tile));
    }
    return;
  }
}

void TBrushTool::MouseReleased(const TToolEvent&) {
  last_.reset();
}

}  // namespace korvix
