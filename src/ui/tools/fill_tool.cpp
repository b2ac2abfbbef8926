/*
 * A press does the whole job: it finds the region around the clicked cell and writes it as one
 * step, so nothing is kept between events. The region is measured in the terms it is painted in,
 * by tile or by class.
 */
#include "tools/fill_tool.h"

#include <array>

#include "model/level.h"
#include "model/rom_data.h"

namespace korvix {

TToolDescription TFillTool::Describe() {
  return {QStringLiteral("actFillTool"),
          QStringLiteral("Fill"),
          QStringLiteral("Fills a region of equal tiles."),
          QKeySequence(QStringLiteral("F")),
          QStringLiteral("fill"),
          QStringLiteral("Fill tool"),
          QStringLiteral("Fill")};
}

TFillTool::TFillTool(TToolContext& context, QObject* parent)
    : TEditTool(Describe().Caption, context, parent) {}

void TFillTool::MousePressed(const TToolEvent& event) {
  if (PickWithRight(event)) return;
  const std::optional<uint8_t> tile = TileFor(event.Button);
  const TLevel* level = Context().Document.ROM()->SelectedLevel();
  // The event's cell is clamped to the maze, so without the Inside test a press beside it would
  // fill from an edge cell.
  if (!tile || !level || !event.Inside) return;
  if (PaintsClass()) {
    // A class fills the region of cells of one class, whatever their tiles.
    const TWallTiler& tiler = *Context().Document.Tiler();
    // Two different tiles of one class become equal bytes here, so Fill joins them into one
    // region.
    std::array<uint8_t, kLevelCells> classes{};
    for (int pos = 0; pos < kLevelCells; ++pos) {
      classes[pos] = static_cast<uint8_t>(tiler.ClassTable()[level->Tiles[pos]]);
    }
    Context().Document.WriteCells(TEditStep::Fill,
                                  Painted(TCellShapes::Fill(classes, CellOf(event)), *tile));
    return;
  }
  Context().Document.WriteCells(TEditStep::Fill,
                                Painted(TCellShapes::Fill(level->Tiles, CellOf(event)), *tile));
}

}  // namespace korvix
