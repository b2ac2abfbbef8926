#include "tools/edit_tool.h"

#include <array>
#include "config/editor_config.h"
#include "model/level.h"
#include "model/maze_classes.h"
#include "model/maze_geometry.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"
#include "model/wall_tiler.h"

namespace korvix {

TEditTool::TEditTool(const QString& Name, TToolContext& Context, QObject* Parent)
    : QObject(Parent), name_(Name), context_(Context) {
  setObjectName(Name);
}

bool TEditTool::KeyPressed(int, Qt::KeyboardModifiers) {
  return false;
}

bool TEditTool::KeyReleased(int, Qt::KeyboardModifiers) {
  return false;
}

std::optional<uint8_t> TEditTool::TileFor(Qt::MouseButton Button) const {
  if (Button == Qt::LeftButton) return context_.Tiles.Left;
  if (Button == Qt::MiddleButton) return context_.Tiles.Middle;
  return std::nullopt;
}

bool TEditTool::PaintsClass() const {
  return context_.Class.has_value() && context_.Document.Tiler() != nullptr;
}

void TEditTool::PickClass(int Column, int Row) {
  const TWallTiler* tiler = context_.Document.Tiler();
  if (!tiler) return;
  const TTileClass cls =
      tiler->ClassTable()[context_.Document.ROM()->GetTile(Column, Row) & kTileMask];
  if (cls == TTileClass::Tunnel) return;
  context_.Class = cls;
  emit TilesAtHandChanged(true);
}

bool TEditTool::PickWithRight(const TToolEvent& Event) {
  if (Event.Button != Qt::RightButton) return false;
  if (PaintsClass()) {
    PickClass(Event.Column, Event.Row);
    return true;
  }
  const uint8_t tile = context_.Document.ROM()->GetTile(Event.Column, Event.Row) & kTileMask;
  (Event.Modifiers.testFlag(Qt::ShiftModifier) ? context_.Tiles.Middle : context_.Tiles.Left) =
      tile;
  emit TilesAtHandChanged(true);
  return true;
}

std::vector<TCellWrite> TEditTool::Mirrored(std::span<const TCellWrite> Writes) const {
  const TROMData* rom = context_.Document.ROM();
  if (!rom || !context_.Config.MirrorLevels()) return {Writes.begin(), Writes.end()};
  // The partners go first, so that where a shape crosses the mirror line its own
  // cells win over the partners of its other half.
  std::vector<TCellWrite> out;
  out.reserve(Writes.size() * 2);
  for (const TCellWrite& write : Writes) {
    // A partner column outside the maze (or the column itself) is not written.
    if (const int partner = rom->MirrorColumn(write.Column); partner >= 0) {
      out.push_back({partner, write.Row, context_.Mirror.PartnerOf(write.Tile)});
    }
  }
  out.insert(out.end(), Writes.begin(), Writes.end());
  return out;
}

std::vector<TCellWrite> TEditTool::Painted(std::span<const TCellPos> Cells, uint8_t Tile) const {
  const TROMData* rom = context_.Document.ROM();
  const TLevel* level = rom ? rom->SelectedLevel() : nullptr;
  if (PaintsClass() && level) {
    const TWallTiler& tiler = *context_.Document.Tiler();
    const TTileClass cls = *context_.Class;
    TMazeClasses classes = tiler.ClassesOf(level->Tiles);
    std::vector<int> changed;
    changed.reserve(Cells.size() * 2);
    for (const TCellPos cell : Cells) {
      if (!TMazeClasses::Inside(cell.Column, cell.Row)) continue;
      classes.Set(cell.Column, cell.Row, cls);
      changed.push_back(cell.Row * kLevelColumns + cell.Column);
      // The mirrored cell takes the same class and its own tile.
      if (!context_.Config.MirrorLevels()) continue;
      if (const int partner = rom->MirrorColumn(cell.Column); partner >= 0) {
        classes.Set(partner, cell.Row, cls);
        changed.push_back(cell.Row * kLevelColumns + partner);
      }
    }
    std::array<uint8_t, kLevelCells> cells = level->Tiles;
    tiler.RetileAround(cells, classes, changed);
    // The painted cells are written even where their tile stays, as every paint
    // marks the ROM changed; around them only the walls whose tile changes.
    std::vector<bool> painted(kLevelCells, false);
    for (int pos : changed) painted[pos] = true;
    std::vector<TCellWrite> writes;
    for (int pos = 0; pos < kLevelCells; ++pos) {
      if (painted[pos] || cells[pos] != level->Tiles[pos]) {
        writes.push_back({pos % kLevelColumns, pos / kLevelColumns, cells[pos]});
      }
    }
    return writes;
  }
  std::vector<TCellWrite> writes;
  writes.reserve(Cells.size());
  for (const TCellPos cell : Cells) writes.push_back({cell.Column, cell.Row, Tile});
  return Mirrored(writes);
}

}  // namespace korvix
